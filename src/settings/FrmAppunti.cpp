#include "settings/FrmAppunti.h"
#include "ui_FrmAppunti.h"

#include "platform/widgets/GuardedDialog.h"
#include "services/Globali.h"
#include "services/LimiteColonna.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>

namespace settings {

namespace {

constexpr int kAltezzaToolbar = 28;   // 420 twips
constexpr int kMargineLargo = 10;     // 150 twips
constexpr int kMargineAlto = 33;      // 500 twips

// Sets a flag of the window for the life of a command and puts it back
// however it ends; a window closed (and deleted) under a box the command
// showed is left alone.
struct Imposta {
    QPointer<QObject> finestra;
    bool& flag;
    bool fine;
    Imposta(QObject* f, bool& b, bool durante, bool alla) : finestra(f), flag(b), fine(alla) { flag = durante; }
    ~Imposta()
    {
        if (finestra)
            flag = fine;
    }
};

} // namespace

FrmAppunti::FrmAppunti(QWidget* parent)
    : FinestraLavoro(QStringLiteral("FrmAppunti"), QStringLiteral("BLOCCONOTE"), parent)
    , ui(std::make_unique<Ui::FrmAppunti>())
{
    ui->setupUi(this);

    // The toolbar's buttons, numbered from 1 with the separators counted:
    // 1 separator, 2 Indietro, 3 Avanti, 4 separator, 5 Nuovo, 6 Salva,
    // 7 Elimina. The translation looks tooltips up by that number.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setGeometry(0, 0, width(), kAltezzaToolbar);
    m_toolbar->addSeparator();
    m_toolbar->addAction(ui->Indietro);
    m_toolbar->addAction(ui->Avanti);
    m_toolbar->addSeparator();
    m_toolbar->addAction(ui->Nuovo);
    m_toolbar->addAction(ui->Salva);
    m_toolbar->addAction(ui->Elimina);
    ui->Indietro->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ui->Avanti->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ui->Nuovo->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    ui->Salva->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->Elimina->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    for (QAction* a : {ui->Indietro, ui->Avanti, ui->Nuovo, ui->Salva, ui->Elimina}) {
        const QString chiave = a->objectName();
        connect(a, &QAction::triggered, this, [this, chiave] { Toolbar1_ButtonClick(chiave); });
    }
    // A note holds what any long text holds, typed or pasted.
    limite::LegaMemo(ui->TxtTesto, 1003);
    connect(ui->TxtTesto, &QPlainTextEdit::textChanged, this, &FrmAppunti::TxtTesto_Change);
    connect(this, &FinestraLavoro::attivata, this, &FrmAppunti::Form_Activate);

    // The exit command asks about unsaved text for every window at once.
    procedura(proc::ModificheInSospeso, [this] { return ModificheInSospeso(); });
    procedura(proc::Applica, [this] {
        Imposta c(this, m_appuntoCaricato, false, true);
        return Salva();
    });
    procedura(proc::ImpostaChanged, [this](const QVariantList& a) {
        if (!a.value(0).toBool())
            ui->Salva->setEnabled(false);
    });

    Form_Load();
}

FrmAppunti::~FrmAppunti()
{
    m_archivio.Chiudi();
}

QAction* FrmAppunti::pulsante(const QString& chiave) const
{
    for (QAction* a : {ui->Indietro, ui->Avanti, ui->Nuovo, ui->Salva, ui->Elimina})
        if (a->objectName() == chiave)
            return a;
    return nullptr;
}

QPlainTextEdit* FrmAppunti::TxtTesto() const { return ui->TxtTesto; }

bool FrmAppunti::ModificheInSospeso() const { return ui->Salva->isEnabled(); }

// ---------------------------------------------------------------- window

void FrmAppunti::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    m_appuntoCaricato = false;
    Protetto(QString(), [this] {
        m_archivio.Apri(G().DB);
        if (std::optional<Appunto> primo = m_archivio.Primo()) {
            MostraAppunto(*primo);
            ui->Elimina->setEnabled(true);
            if (m_archivio.Conta() >= 2)
                ui->Avanti->setEnabled(true);
        }
    });
    // Without the table the pad cannot store anything: it stays read-only.
    if (m_archivio.Aperto()) {
        ui->Nuovo->setEnabled(true);
        ui->TxtTesto->setEnabled(true);
        QPalette p = ui->TxtTesto->palette();
        p.setColor(QPalette::Base, Qt::white);
        ui->TxtTesto->setPalette(p);
        m_toolbar->setEnabled(true);
    }
    m_appuntoCaricato = true;
}

void FrmAppunti::Form_Activate()
{
    for (int c : {2, 4, 8})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
    G().FormAttivo = QStringLiteral("BLOCCONOTE");
}

QSize FrmAppunti::sizeHint() const
{
    const QFontMetrics fm = ui->TxtTesto->fontMetrics();
    const int cornice = 2 * ui->TxtTesto->frameWidth() + 2 * int(ui->TxtTesto->document()->documentMargin());
    return {80 * fm.averageCharWidth() + cornice + kMargineLargo + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
            25 * fm.lineSpacing() + cornice + kAltezzaToolbar + kMargineAlto};
}

void FrmAppunti::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    m_toolbar->resize(width(), kAltezzaToolbar);
    QPlainTextEdit* t = ui->TxtTesto;
    const int h = height() - kAltezzaToolbar - kMargineAlto;
    t->resize(width() - kMargineLargo, h > 0 ? h : t->height());
}

void FrmAppunti::closeEvent(QCloseEvent* e)
{
    // The exit command has asked already (and saved or dropped the text).
    if (!G().UscitaInCorso && ModificheInSospeso()) {
        Imposta c(this, m_appuntoCaricato, false, true);
        if (!GestisciModifiche()) {
            e->ignore();
            return;
        }
    }
    m_archivio.Chiudi();
    e->accept();
}

void FrmAppunti::TxtTesto_Change()
{
    if (m_appuntoCaricato)
        ui->Salva->setEnabled(true);
}

// ---------------------------------------------------------------- commands

void FrmAppunti::Toolbar1_ButtonClick(const QString& chiave)
{
    const QAction* a = pulsante(chiave);
    if (!a || !a->isEnabled())
        return;
    Imposta c(this, m_appuntoCaricato, false, true);
    if (chiave == QLatin1String("Indietro"))
        Indietro();
    else if (chiave == QLatin1String("Avanti"))
        Avanti();
    else if (chiave == QLatin1String("Nuovo"))
        Nuovo();
    else if (chiave == QLatin1String("Salva"))
        Salva();
    else if (chiave == QLatin1String("Elimina"))
        Elimina();
}

bool FrmAppunti::GestisciModifiche()
{
    if (!ModificheInSospeso())
        return true;
    int risposta = vbCancel;
    // closed while the question was open: the window and its text are gone
    if (!widgets::outlives(this, [&] { risposta = Messaggio(QStringLiteral("014"), vbTrue); }))
        return false;
    if (risposta == vbCancel)
        return false;
    if (risposta == vbYes)
        return Salva();
    ui->Salva->setEnabled(false);
    return true;
}

void FrmAppunti::Sfoglia(const QString& confronto)
{
    Protetto(QString(), [&] {
        if (m_codiceCorrente) {
            // Only a move that leaves the note asks about its text.
            if (ModificheInSospeso() && m_archivio.Cerca(confronto, *m_codiceCorrente)) {
                if (!GestisciModifiche())
                    return;
            }
            // A save may have given the note its code: seek from there.
            if (std::optional<Appunto> a = m_archivio.Cerca(confronto, *m_codiceCorrente))
                MostraAppunto(*a);
        }
        if (confronto == QLatin1String("<")) {
            AggiornaIndietro();
            AggiornaAvanti();
        } else {
            AggiornaAvanti();
            AggiornaIndietro();
        }
    });
}

void FrmAppunti::Indietro() { Sfoglia(QStringLiteral("<")); }

void FrmAppunti::Avanti() { Sfoglia(QStringLiteral(">")); }

void FrmAppunti::Nuovo()
{
    if (!GestisciModifiche())
        return;
    m_codiceCorrente = kNuovoAppunto;
    ImpostaTesto(QString());
    ui->TxtTesto->setFocus();
    ui->Avanti->setEnabled(false);
    ui->Indietro->setEnabled(true);
    ui->Elimina->setEnabled(false);
}

bool FrmAppunti::Salva()
{
    // A note an older file stored beyond the limit is not written cut.
    if (limite::Eccesso(ui->TxtTesto) > 0) {
        limite::SegnalaOltreLimite(ui->TxtTesto);
        return false;
    }
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    const QString testo = ui->TxtTesto->toPlainText();
    const bool salvato = Protetto(QString(), [&] {
        // A new note is added, even where another tool stored a note under
        // the marker's number.
        m_codiceCorrente = m_archivio.Salva(
            m_codiceCorrente == kNuovoAppunto ? std::nullopt : m_codiceCorrente, testo);
    });
    if (!salvato)
        return false;     // the text and the enabled Salva stay
    ui->Nuovo->setEnabled(true);
    ui->Salva->setEnabled(false);
    ui->Elimina->setEnabled(true);
    Protetto(QString(), [this] {
        AggiornaIndietro();
        AggiornaAvanti();
    });
    // the note is stored: a window closed under this box has nothing left to do
    return widgets::outlives(this, [] { Messaggio(QStringLiteral("103")); });
}

void FrmAppunti::Elimina()
{
    if (!m_codiceCorrente)
        return;
    int risposta = vbNo;
    if (!widgets::outlives(this, [&] { risposta = Messaggio(QStringLiteral("104"), vbTrue); }) || risposta == vbNo)
        return;
    const qint64 eliminato = *m_codiceCorrente;
    Protetto(QString(), [&] {
        m_archivio.Elimina(eliminato);
        std::optional<Appunto> vicino = m_archivio.Cerca(QStringLiteral("<="), eliminato);
        if (!vicino)
            vicino = m_archivio.Cerca(QStringLiteral(">="), eliminato);
        if (vicino)
            MostraAppunto(*vicino);
        if (m_archivio.Conta() == 0) {
            ui->Elimina->setEnabled(false);
            ImpostaTesto(QString());
            Messaggio(QStringLiteral("099"));
        } else {
            AggiornaIndietro();
            AggiornaAvanti();
        }
    });
}

// ---------------------------------------------------------------- helpers

void FrmAppunti::MostraAppunto(const Appunto& a)
{
    m_codiceCorrente = a.codice;
    ImpostaTesto(a.testo);
}

void FrmAppunti::ImpostaTesto(const QString& testo)
{
    limite::MostraTesto(ui->TxtTesto, testo);
}

void FrmAppunti::AggiornaIndietro()
{
    ui->Indietro->setEnabled(m_codiceCorrente && m_archivio.EsistePrima(*m_codiceCorrente));
}

void FrmAppunti::AggiornaAvanti()
{
    ui->Avanti->setEnabled(m_codiceCorrente && m_archivio.EsisteDopo(*m_codiceCorrente));
}

} // namespace settings
