#include "settings/Configurazione.h"
#include "ui_Configurazione.h"

#include "settings/ConversioneValuta.h"

#include "costing/Costi.h"
#include "costing/DecimaliValuta.h"
#include "costing/RicalcoloFermato.h"
#include "platform/widgets/CodedItems.h"
#include "services/LimiteColonna.h"
#include "services/CasellaNumero.h"
#include "services/Colori.h"
#include "services/DoruVazePredefinito.h"
#include "services/FiguraCalcolata.h"
#include "services/FileShell.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "platform/dao/jetvalues.h"
#include "platform/ini/ProfileFile.h"
#include "services/Lingua.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/SupportoRimovibile.h"
#include "shell/Main.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QToolButton>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolBar>
#include <stdexcept>

namespace {

// A folder given not whole (relative): refused with the field and the text.
constexpr int kMessaggioCartellaNonIntera = 1114;

// The import/export folder may name a diskette drive's root, which stands
// for the removable media: in either case, as the exchange reads it (a
// lower-case one tested as a folder would be made where the program was
// started).
bool RadiceUnita(int indice, const QString& testo)
{
    return indice == 3 && CartellaSupportoRimovibile(testo);
}

// The waste option left as it was, because its recipes could not be
// recomputed.
constexpr int kScartoNonCambiato = 1009;
// a recipe figure beyond its box with the waste option as it was
constexpr int kFiguraGiaNeiDati = 1130;

// The flags of the languages, 26 x 17 pixels.
QPixmap DisegnaBandiera(const QString& nome)
{
    QPixmap p(26, 17);
    p.fill(Qt::white);
    QPainter g(&p);
    auto verticali = [&](const QColor& a, const QColor& b, const QColor& c) {
        g.fillRect(0, 0, 9, 17, a);
        g.fillRect(9, 0, 8, 17, b);
        g.fillRect(17, 0, 9, 17, c);
    };
    auto orizzontali = [&](const QColor& a, const QColor& b, const QColor& c, int alta, int media) {
        g.fillRect(0, 0, 26, alta, a);
        g.fillRect(0, alta, 26, media, b);
        g.fillRect(0, alta + media, 26, 17 - alta - media, c);
    };
    if (nome == QLatin1String("Inglese")) {
        g.fillRect(p.rect(), QColor(1, 33, 105));
        g.setPen(QPen(Qt::white, 3));
        g.drawLine(0, 0, 26, 17);
        g.drawLine(0, 17, 26, 0);
        g.setPen(QPen(QColor(200, 16, 46), 1));
        g.drawLine(0, 0, 26, 17);
        g.drawLine(0, 17, 26, 0);
        g.fillRect(10, 0, 6, 17, Qt::white);
        g.fillRect(0, 6, 26, 5, Qt::white);
        g.fillRect(11, 0, 4, 17, QColor(200, 16, 46));
        g.fillRect(0, 7, 26, 3, QColor(200, 16, 46));
    } else if (nome == QLatin1String("Francese")) {
        verticali(QColor(0, 35, 149), Qt::white, QColor(237, 41, 57));
    } else if (nome == QLatin1String("Tedesco")) {
        orizzontali(Qt::black, QColor(221, 0, 0), QColor(255, 206, 0), 6, 5);
    } else if (nome == QLatin1String("Spagnolo")) {
        orizzontali(QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27), 4, 9);
    } else {
        verticali(QColor(0, 146, 70), Qt::white, QColor(206, 43, 55));
    }
    return p;
}

// A currency's decimals that table "z valute" holds past the rule of their
// column (another tool wrote them): never carried into the settings, the
// money masks or the archive. Its words name the currency, the column and
// the figure, and where to mend it.
class DecimaliNonAmmessi : public std::runtime_error, public ErroreDetto {
public:
    DecimaliNonAmmessi(const QString& codice, const QVariant& valore)
        : std::runtime_error("currency decimals past what the program keeps"),
          ErroreDetto(TestoMessaggio(kMessaggioDecimaliValuta)
                          .arg(codice.trimmed().toUpper(),
                               figure::NomeDecimaliValuta(),
                               ValoreMostrato(dao::regionalText(valore)))
                          .arg(kMassimiDecimaliValuta))
    {
    }
    static constexpr int kMessaggioDecimaliValuta = 1128;
};

// The decimals of a currency of table "z valute", as the settings keep them:
// the figure's own rule, read once for every route that writes them. A code
// no currency has raises dao::DaoError; a figure the rule refuses raises
// DecimaliNonAmmessi.
QString DecimaliValuta(const QString& codice)
{
    const figure::DecimaliRegistrati d = figure::DecimaliValuta(codice);
    if (!d.decimali)
        throw DecimaliNonAmmessi(codice, d.valore);
    return QString::number(*d.decimali);
}

QString Tick(const QCheckBox* c)
{
    return c->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

StatoConfigurazione& StatoDialogoConfigurazione()
{
    static StatoConfigurazione stato;
    return stato;
}

// ---------------------------------------------------------------- window

Configurazione::Configurazione(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Configurazione>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_registrazione = std::make_unique<RegistraFinestra>(this, objectName());
    collegaControlli();
    // The default food cost is a number box: a share of the selling price,
    // read as one figure by the check, the settings and the archive; the
    // dialog's own filter places its separators and its own words refuse it.
    // Installed after the dialog's filter, so that it sees a chord first.
    CasellaNumero::installa(txt2(2), RegolaDoruVazePredefinito(), [this] {
        auto* l = findChild<QLabel*>(QStringLiteral("Label2_2"));
        return l ? l->text() : QString();
    })->tastiDellaFinestra();
    Form_Load();
}

Configurazione::~Configurazione() = default;

int Configurazione::Mostra(QWidget* parent)
{
    Configurazione dialogo(parent);
    dialogo.exec();
    return StatoDialogoConfigurazione().EsitoConfigurazione;
}

QLineEdit* Configurazione::txt1(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
}
QLineEdit* Configurazione::txt2(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt2_%1").arg(i));
}
QCheckBox* Configurazione::SSCheck1(int i) const
{
    return findChild<QCheckBox*>(QStringLiteral("SSCheck1_%1").arg(i));
}
QRadioButton* Configurazione::SSOption1(int i) const
{
    return findChild<QRadioButton*>(QStringLiteral("SSOption1_%1").arg(i));
}
QRadioButton* Configurazione::SSOption2(int i) const
{
    return findChild<QRadioButton*>(QStringLiteral("SSOption2_%1").arg(i));
}
QRadioButton* Configurazione::SSOption3(int i) const
{
    return findChild<QRadioButton*>(QStringLiteral("SSOption3_%1").arg(i));
}
widgets::CodedCombo* Configurazione::CmbBase() const { return ui->CmbBase; }
widgets::CodedCombo* Configurazione::CmbControvalore() const { return ui->CmbControvalore; }
QComboBox* Configurazione::CmbLingua() const { return ui->CmbLingua; }
QLabel* Configurazione::LblDivisa() const { return ui->LblDivisa_0; }
QPushButton* Configurazione::SSCommand1(int i) const
{
    return findChild<QPushButton*>(QStringLiteral("SSCommand1_%1").arg(i));
}
QTabWidget* Configurazione::TabStrip1() const { return ui->TabStrip1; }
QTabWidget* Configurazione::SSTab1() const { return ui->SSTab1; }

void Configurazione::collegaControlli()
{
    for (int i = 0; i <= 5; ++i)
        connect(txt1(i), &QLineEdit::textChanged, this, [this] { segnaModifica(); });
    for (int i = 0; i <= 3; ++i)
        connect(txt2(i), &QLineEdit::textChanged, this, [this] { segnaModifica(); });
    for (int i = 0; i <= 7; ++i)
        connect(SSCheck1(i), &QCheckBox::toggled, this, [this] { segnaModifica(); });
    for (int i = 0; i <= 1; ++i) {
        for (QRadioButton* o : {SSOption1(i), SSOption2(i), SSOption3(i)})
            connect(o, &QRadioButton::toggled, this, [this](bool acceso) {
                if (acceso)
                    segnaModifica();
            });
    }
    connect(ui->CmbBase, &widgets::CodedCombo::Click, this, [this] { segnaModifica(); });
    connect(ui->CmbControvalore, &widgets::CodedCombo::Click, this, [this] { segnaModifica(); });
    connect(ui->CmbLingua, &QComboBox::currentIndexChanged, this, [this] { CmbLingua_Click(); });
    connect(ui->TabStrip1, &QTabWidget::currentChanged, this, [this](int i) { TabStrip1_Click(i); });
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, [this](int i) { SSTab1_Click(i); });
    for (int i : {0, 1, 3})
        if (auto* b = findChild<QToolButton*>(QStringLiteral("cmdCartella_%1").arg(i)))
            connect(b, &QToolButton::clicked, this, [this, i] { ScegliCartella(i); });
    connect(SSCommand1(0), &QPushButton::clicked, this, [this] { SSCommand1_Click(0); });
    connect(SSCommand1(1), &QPushButton::clicked, this, [this] { SSCommand1_Click(1); });

    // The dialog sees every key first (Enter moves on, the company-data and
    // food-cost boxes filter what is typed) and colours the focused field.
    const QList<QWidget*> controlli = findChildren<QWidget*>();
    for (QWidget* w : controlli) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QTabBar*>(w))
            w->installEventFilter(this);
    }
}

// ---------------------------------------------------------------- loading

void Configurazione::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    m_dialogoAttivo = false;
    Passo([this] { CaricaCombo(); });
    CaricaConfigurazione();
    StatoDialogoConfigurazione().EsitoConfigurazione = -1;
    SegnaObbligatori();
}

// The boxes that must be filled say so while they are empty, before any
// refusal, in a grey a new user reads.
void Configurazione::SegnaObbligatori()
{
    const QString obbligatorio = TestoMessaggio(862);
    QList<QLineEdit*> caselle{txt2(0)};
    for (int i = 0; i <= 5; ++i)
        caselle << txt1(i);
    for (QLineEdit* t : caselle) {
        if (!t)
            continue;
        t->setPlaceholderText(obbligatorio);
        QPalette p = t->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::PlaceholderText, CampoRifiutato(t) ? ColoreSuggerimentoSuRosso : ColoreSuggerimento);
        t->setPalette(p);
    }
}

void Configurazione::CaricaCombo()
{
    ui->CmbBase->Clear();
    ui->CmbControvalore->Clear();
    ui->CmbLingua->clear();

    caricaValute();

    // The languages are the columns of Lingue from the third on.
    const dao::TableDef lingue = G().DB.TableDefs(QStringLiteral("Lingue"));
    const QString corrente = G().Impostazioni.Lingua.trimmed().toUpper();
    int scelta = 0;
    for (int i = 2; i < lingue.fields.size(); ++i) {
        const QString nome = lingue.fields[i].name.trimmed();
        ui->CmbLingua->addItem(nome);
        if (nome.toUpper() == corrente)
            scelta = i - 2;
    }
    if (ui->CmbLingua->count() > 0)
        ui->CmbLingua->setCurrentIndex(scelta);
}

void Configurazione::caricaValute()
{
    // A currency's name in the program's language (Lingue row
    // "Valute.<code>.C"), else as the currency table has it.
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("z valute"), dao::dbOpenTable);
    while (!rs.Eof()) {
        const QString codice = ValoreCampo(rs.Fields(QStringLiteral("Sigla_valuta")));
        const QString nome = TestoLingua(QStringLiteral("Valute.") + codice.trimmed() + QStringLiteral(".C"),
                                         ValoreCampo(rs.Fields(QStringLiteral("Descr_valuta"))));
        const QString testo = nome + QString(100, QLatin1Char(' ')) + codice;
        ui->CmbBase->AddItem(testo);
        ui->CmbControvalore->AddItem(testo);
        rs.MoveNext();
    }
    rs.Close();
}

void Configurazione::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    SegnaObbligatori();
    // The currency names follow the language; the choices and the edit
    // state stay as they were.
    Passo([this] {
        const bool attivo = m_dialogoAttivo;
        m_dialogoAttivo = false;
        const QString base = ui->CmbBase->ListIndex() >= 0 ? valuta::CodiceValuta(ui->CmbBase->Text()) : QString();
        const QString controvalore = ui->CmbControvalore->ListIndex() >= 0
                                         ? valuta::CodiceValuta(ui->CmbControvalore->Text())
                                         : QString();
        const QString attuale = valuta::CodiceValuta(m_testoDivisaAttuale);
        ui->CmbBase->Clear();
        ui->CmbControvalore->Clear();
        caricaValute();
        for (int i = 0; i < ui->CmbBase->ListCount(); ++i) {
            const QString codice = valuta::CodiceValuta(ui->CmbBase->List(i));
            if (!base.isEmpty() && codice == base)
                ui->CmbBase->setListIndex(i);
            if (!controvalore.isEmpty() && codice == controvalore)
                ui->CmbControvalore->setListIndex(i);
            if (!attuale.isEmpty() && codice == attuale)
                mostraDivisaAttuale(ui->CmbBase->List(i));
        }
        m_dialogoAttivo = attivo;
    });
}

void Configurazione::CaricaConfigurazione()
{
    const RecordImpostazioni& r = G().Impostazioni;
    Protetto(QStringLiteral("#025"), [&] {
        const QString utente[] = {r.RagioneSociale, r.CognomeNome, r.Indirizzo, r.Cap, r.Localita, r.Provincia};
        for (int i = 0; i <= 5; ++i)
            txt1(i)->setText(utente[i]);
        // The photos need a folder: without one the archive folder's
        // "Foto" is offered (created on confirming, after asking).
        txt2(0)->setText(r.PercorsoImmagini.trimmed().isEmpty() && !r.PercorsoArchivi.isEmpty()
                             ? r.PercorsoArchivi + QStringLiteral("Foto/")
                             : r.PercorsoImmagini);
        txt2(1)->setText(r.AltroBackup);
        txt2(3)->setText(r.ImportaEsporta);
        // A folder stored not whole (an older version's) is used by no one;
        // shown as stored, in red, for the cook to give it whole: Conferma
        // refuses it as it stands.
        const std::pair<int, const char*> cartelle[] = {
            {0, "PercorsoImmagini"}, {1, "AltroBackup"}, {3, "ImportaEsporta"}};
        for (const auto& [i, chiave] : cartelle) {
            const QString stored = CartellaNonIntera(QLatin1String(chiave));
            if (!stored.isEmpty()) {
                txt2(i)->setText(stored);
                coloraCampo(txt2(i), true);
            }
        }

        SSCheck1(1)->setChecked(r.BarraStrumenti != 0);
        SSCheck1(2)->setChecked(r.BarraStato != 0);
        SSCheck1(3)->setChecked(r.CaricaRicette != 0);
        SSCheck1(4)->setChecked(r.Tips != 0);
        SSCheck1(0)->setChecked(r.UsaScarto != 0);
        SSCheck1(6)->setChecked(r.Wizard != 0);
        SSCheck1(7)->setChecked(r.WizardMenu != 0);
        SSCheck1(5)->setChecked(r.Visualizza != 0);
        txt2(2)->setText(vb::CStr(r.DoruVaze));

        // Each option pair switches on the element whose index is the stored
        // value; a value with no element ends the filling.
        auto opzione = [](QRadioButton* a, QRadioButton* b, int valore, const char* nome) {
            if (valore != 0 && valore != 1)
                throw dao::DaoError(340, QStringLiteral("Control array element '%1' doesn't exist")
                                             .arg(QString::number(valore)).prepend(QLatin1String(nome)));
            (valore == 0 ? a : b)->setChecked(true);
        };
        opzione(SSOption1(0), SSOption1(1), r.UM, "SSOption1 ");
        opzione(SSOption2(0), SSOption2(1), r.Fisso, "SSOption2 ");
        opzione(SSOption3(0), SSOption3(1), r.ValoriNutri, "SSOption3 ");

        const QString attuale = r.DivisaAttuale.trimmed().toUpper();
        for (int i = 0; i < ui->CmbBase->ListCount(); ++i) {
            if (valuta::CodiceValuta(ui->CmbBase->List(i)) == attuale) {
                mostraDivisaAttuale(ui->CmbBase->List(i));
                break;
            }
        }
        auto seleziona = [](widgets::CodedCombo* combo, const QString& codice) {
            const QString cercato = codice.trimmed().toUpper();
            for (int i = 0; i < combo->ListCount(); ++i) {
                if (valuta::CodiceValuta(combo->List(i)) == cercato) {
                    combo->setListIndex(i);
                    return;
                }
            }
        };
        seleziona(ui->CmbBase, r.DivisaBase);
        seleziona(ui->CmbControvalore, r.DivisaControvalore);
    });
}

void Configurazione::Form_Activate()
{
    m_dialogoAttivo = true;
    StatoDialogoConfigurazione().DatiModificati = false;
}

void Configurazione::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_attivato) {
        m_attivato = true;
        Centra();
        Form_Activate();
        // The first box of the tab order takes what the user types first:
        // the company's name, not a button that a Space would press.
        MostraCampo(txt1(0));
    }
}

void Configurazione::Centra()
{
    // Over the main window when it is shown, else in the middle of the
    // screen (the layout's designed position would put it at the top left).
    QWidget* sopra = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (sopra && sopra->isVisible())
        area = sopra->frameGeometry();
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isEmpty())
        return;
    QRect g = frameGeometry();
    g.moveCenter(area.center());
    move(g.topLeft());
}

std::function<QString(QWidget*, const QString&, const QString&)>& Configurazione::SceltaCartella()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> scelta;
    return scelta;
}

void Configurazione::ScegliCartella(int indice)
{
    QLineEdit* casella = txt2(indice);
    auto* pulsante = findChild<QToolButton*>(QStringLiteral("cmdCartella_%1").arg(indice));
    const QString titolo = pulsante ? pulsante->toolTip() : QString();
    QString partenza = casella->text().trimmed();
    // The nearest folder that exists.
    while (!partenza.isEmpty() && !QFileInfo(partenza).isDir()) {
        const QString su = QFileInfo(QDir::cleanPath(partenza)).path();
        if (su == QDir::cleanPath(partenza))
            break;
        partenza = su;
    }
    if (partenza.isEmpty())
        partenza = G().Impostazioni.PercorsoArchivi;
    const QString scelta = SceltaCartella() ? SceltaCartella()(this, titolo, partenza)
                                            : QFileDialog::getExistingDirectory(this, titolo, partenza);
    if (scelta.isEmpty())
        return;
    casella->setText(scelta);
    regolaCartella(indice);
}

void Configurazione::MostraCampo(QWidget* campo)
{
    if (!campo)
        return;
    // The page that holds the field comes to the front, the field takes the focus.
    if (campo->objectName().startsWith(QLatin1String("txt1_"))) {
        ui->TabStrip1->setCurrentIndex(0);
    } else {
        ui->TabStrip1->setCurrentIndex(1);
        ui->SSTab1->setCurrentIndex(ui->SSFrame2_1->isAncestorOf(campo) ? 1 : 0);
    }
    campo->setFocus();
}

void Configurazione::mostraDivisaAttuale(const QString& testoLista)
{
    m_testoDivisaAttuale = testoLista;
    ui->LblDivisa_0->setText(widgets::itemDisplay(testoLista));
}

void Configurazione::segnaModifica()
{
    if (!m_dialogoAttivo)
        return;
    StatoDialogoConfigurazione().DatiModificati = true;
    SSCommand1(0)->setEnabled(true);
}

// ---------------------------------------------------------------- pages, flag, keys

void Configurazione::TabStrip1_Click(int mostrata)
{
    const int precedente = m_tabStrip1;
    m_tabStrip1 = mostrata;
    if (mostrata == precedente)
        return;
    if (mostrata == 0) {
        Passo([this] { ui->SSFrame1_0->setEnabled(true); });
        Passo([this] { ui->SSFrame2_0->setEnabled(false); });
        Passo([this] { ui->SSFrame2_1->setEnabled(false); });
        Passo([this] { ui->SSTab1->setEnabled(false); });
    } else {
        Passo([this] { ui->SSFrame1_0->setEnabled(false); });
        Passo([this] { ui->SSTab1->setEnabled(true); });
        Passo([this] { ui->SSTab1->setCurrentIndex(0); });
        Passo([this] { ui->SSFrame2_0->setEnabled(true); });
        Passo([this] { ui->SSFrame2_1->setEnabled(false); });
    }
    focusNextChild();
}

void Configurazione::SSTab1_Click(int mostrata)
{
    const int precedente = m_tabSSTab1;
    m_tabSSTab1 = mostrata;
    if (mostrata == precedente)
        return;
    QGroupBox* pagine[] = {ui->SSFrame2_0, ui->SSFrame2_1};
    if (mostrata >= 0 && mostrata <= 1)
        pagine[mostrata]->setEnabled(true);
    if (precedente >= 0 && precedente <= 1)
        pagine[precedente]->setEnabled(false);
    focusNextChild();
}

QString Configurazione::BandieraLingua(const QString& lingua)
{
    const QString l = lingua.trimmed().toUpper();
    if (l == QLatin1String("INGLESE") || l == QLatin1String("ENGLISH"))
        return QStringLiteral("Inglese");
    if (l == QLatin1String("TEDESCO") || l == QLatin1String("DEUTSCH") || l == QLatin1String("GERMAN"))
        return QStringLiteral("Tedesco");
    if (l == QLatin1String("FRANCESE") || l == QStringLiteral("FRAN\u00c7AIS") || l == QLatin1String("FRANCAIS")
        || l == QLatin1String("FRENCH"))
        return QStringLiteral("Francese");
    if (l == QLatin1String("SPAGNOLO") || l == QStringLiteral("ESPA\u00d1OL") || l == QLatin1String("ESPANOL")
        || l == QLatin1String("SPANISH"))
        return QStringLiteral("Spagnolo");
    return QStringLiteral("Italiano");
}

QString Configurazione::BandieraMostrata() const
{
    return ui->Picture1->property("bandiera").toString();
}

void Configurazione::CmbLingua_Click()
{
    const QString bandiera = BandieraLingua(ui->CmbLingua->currentText());
    ui->Picture1->setPixmap(DisegnaBandiera(bandiera));
    ui->Picture1->setProperty("bandiera", bandiera);
    segnaModifica();
}

bool Configurazione::InvioTab(QLineEdit* casella, QKeyEvent* e)
{
    // A key typed over the whole text (or into an empty box) empties it
    // first, also when the key itself is then refused.
    if (casella->selectedText().size() == casella->text().size())
        casella->clear();
    // The company name takes plain characters only.
    if (casella == txt1(0) && e->text().at(0).unicode() > 127)
        return true;
    return false;
}

void Configurazione::regolaCartella(int indice)
{
    // A folder ends with its separator, as every folder the program keeps.
    QLineEdit* casella = txt2(indice);
    const QString testo = casella->text();
    const QString pulito = testo.trimmed();
    if (!pulito.isEmpty() && !pulito.endsWith(QLatin1Char('/')) && !pulito.endsWith(QLatin1Char('\\')))
        casella->setText(testo + QLatin1Char('/'));
}

bool Configurazione::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QDialog::eventFilter(o, e);
    const QString nome = w->objectName();
    auto* casella = qobject_cast<QLineEdit*>(w);

    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // (no event run inside the key: a box waiting its turn would
            // run under it)
            focusNextChild();
            return true;
        }
        const QString testo = k->text();
        const bool carattere = !testo.isEmpty() && testo.at(0).unicode() >= 32 && testo.at(0).unicode() != 127;
        if (!casella || !carattere)
            break;
        if (nome.startsWith(QLatin1String("txt1_")))
            return InvioTab(casella, k);
        if (nome == QLatin1String("txt2_2")) {
            const QChar c = testo.at(0);
            // the food cost's separators follow the rule of every number
            // box: a point is the decimal comma, never dropped into a
            // figure ten times larger; a second comma is refused with a word
            if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
                SeparatoreInCasella(casella, c);
                return true;
            }
            return !(c.isDigit() && c.unicode() < 128);
        }
        break;
    }
    case QEvent::FocusIn:
        if (casella && (nome.startsWith(QLatin1String("txt1_")) || nome.startsWith(QLatin1String("txt2_")))) {
            EvidenziaCampo(w, true);
            SelezionaEntrando(w, e);
        } else if (nome == QLatin1String("CmbBase") || nome == QLatin1String("CmbControvalore")) {
            EvidenziaCampo(w, true);
        }
        break;
    case QEvent::FocusOut:
        if (casella)
            SegnaUscita(w, e);
        if (casella && nome.startsWith(QLatin1String("txt1_"))) {
            EvidenziaCampo(w, false);
        } else if (casella && nome.startsWith(QLatin1String("txt2_"))) {
            EvidenziaCampo(w, false);
            if (nome != QLatin1String("txt2_2"))
                regolaCartella(nome.mid(5).toInt());
        } else if (nome == QLatin1String("CmbBase") || nome == QLatin1String("CmbControvalore")) {
            EvidenziaCampo(w, false);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void Configurazione::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // Escape is the Uscita button.
        SSCommand1_Click(1);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void Configurazione::coloraCampo(QWidget* campo, bool errato)
{
    // The mark stays through the focus highlight until a check takes it off.
    SegnaCampoRifiutato(campo, errato);
}

void Configurazione::unload()
{
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- buttons

void Configurazione::SSCommand1_Click(int index)
{
    StatoConfigurazione& stato = StatoDialogoConfigurazione();
    bool chiudi = false;

    // The checks, the currency controls and the save, then the new base
    // currency made the current one. False when a check or the save stopped:
    // the dialog and its edits stay. With `rileggiSeErrati` wrong paths also
    // bring back the stored settings and user data.
    auto verificaESalva = [this](bool rileggiSeErrati) {
        if (!VerificaObbligatori()) {
            if (rileggiSeErrati) {
                LeggiConfigurazione();
                LeggiUtente();
            }
            return false;
        }
        const bool percorsi = VerificaPercorsi();
        const bool valori = VerificaValoriSalvataggio();
        if (!percorsi) {
            MostraCampo(m_primoCampoErrato);
            // A folder the user chose not to create has had its question.
            if (!m_soloCartelleRifiutate)
                Messaggio(QStringLiteral("013"));
            if (rileggiSeErrati) {
                LeggiConfigurazione();
                LeggiUtente();
            }
            return false;
        }
        if (!valori) {
            SpiegaValoriMancanti();
            return false;
        }
        if (!ControlloDecimaliValute())
            return false;
        if (!ControlloDivisaBase())
            return false;
        // A text the archive takes in no column (a NUL pasted from another
        // program) is named before anything is stored.
        if (!limite::TestiAmmessi(this))
            return false;
        ControlloControvalore();
        if (!SalvaConfigurazione())
            return false;
        mostraDivisaAttuale(ui->CmbBase->Text());
        SSCommand1(0)->setPalette(QPalette());
        SSCommand1(0)->setEnabled(false);
        return true;
    };

    Protetto(QStringLiteral("#022"), [&] {
        if (index == 0) {
            // A field still wanting is refused before the question: saving
            // could not go through anyway.
            if (!VerificaObbligatori())
                return;
            if (Messaggio(QStringLiteral("012"), vbTrue) != vbYes)
                return;
            MostraStato(QStringLiteral("174"), true);
            if (verificaESalva(false) && !G().AvvioCompletato)
                chiudi = true;
            return;
        }

        // Leaving the first configuration ends the program: ask first.
        if (!G().AvvioCompletato && MostraBox(TestoMessaggio(861), 4 + 32 + 256) != vbYes)
            return;
        if (G().AvvioCompletato && stato.DatiModificati) {
            const int risposta = Messaggio(QStringLiteral("014"), vbTrue);
            if (risposta == vbCancel)
                return;
            if (risposta == vbYes && !verificaESalva(true))
                return;
        }
        chiudi = true;
    });

    MostraStato(QString(), false);
    stato.EsitoConfigurazione = index;
    if (chiudi)
        unload();
}

QString Configurazione::NomeCampo(const QWidget* campo) const
{
    // The field as its label reads on screen, in the current language,
    // without the hints in brackets and the closing colon.
    QString etichetta;
    const QString nome = campo ? campo->objectName() : QString();
    if (nome.startsWith(QLatin1String("txt1_")))
        etichetta = QStringLiteral("Label1_") + nome.mid(5);
    else if (nome.startsWith(QLatin1String("txt2_")))
        etichetta = QStringLiteral("Label2_") + nome.mid(5);
    const auto* l = etichetta.isEmpty() ? nullptr : findChild<QLabel*>(etichetta);
    if (!l)
        return QString();
    QString testo = l->text();
    testo.remove(QLatin1Char('&'));
    static const QRegularExpression parentesi(QStringLiteral("\\([^)]*\\)"));
    testo.remove(parentesi);
    const int duepunti = testo.indexOf(QLatin1Char(':'));
    if (duepunti >= 0)
        testo.truncate(duepunti);
    return testo.simplified();
}

bool Configurazione::VerificaObbligatori()
{
    QWidget* mancante = nullptr;
    for (int i = 0; i <= 5; ++i) {
        const bool vuoto = txt1(i)->text().trimmed().isEmpty();
        coloraCampo(txt1(i), vuoto);
        if (vuoto && !mancante)
            mancante = txt1(i);
    }
    const QString foto = txt2(0)->text().trimmed();
    if (foto.isEmpty()) {
        coloraCampo(txt2(0), true);
        if (!mancante)
            mancante = txt2(0);
    } else if (QFileInfo(foto).isDir()) {
        // Filled with a folder that exists: no longer wanting. (One still to
        // be made stays as the folder check left it.)
        coloraCampo(txt2(0), false);
    }
    const bool valori = VerificaValoriSalvataggio();
    if (mancante) {
        m_primoCampoErrato = mancante;
        m_soloCartelleRifiutate = false;
        MostraCampo(mancante);
        Messaggio(QStringLiteral("002") + NomeCampo(mancante));
        mancante->setFocus();
        return false;
    }
    // Each of these is one line of the settings file: a line break or a
    // control character (a paste from a word processor) would end the line
    // early and start lines of its own. Refused, with the field named.
    for (QLineEdit* campo : {txt1(0), txt1(1), txt1(2), txt1(3), txt1(4), txt1(5), txt2(0), txt2(1), txt2(3), txt2(2)}) {
        if (ini::ValueFitsOneLine(campo->text().trimmed()))
            continue;
        coloraCampo(campo, true);
        MostraCampo(campo);
        Messaggio(QStringLiteral("980") + NomeCampo(campo));
        campo->setFocus();
        return false;
    }
    // A folder is a whole path: a relative one would be made, and the
    // packages, photos or copies put, wherever the program was started.
    // Refused with the field and the folder named, before anything is asked,
    // made or written.
    for (int i : {0, 1, 3}) {
        QLineEdit* campo = txt2(i);
        const QString testo = campo->text().trimmed();
        if (RadiceUnita(i, testo) || CartellaIntera(testo))
            continue;
        coloraCampo(campo, true);
        m_primoCampoErrato = campo;
        MostraCampo(campo);
        MostraBox(TestoMessaggio(kMessaggioCartellaNonIntera) + QLatin1Char('\n') + NomeCampo(campo)
                      + QStringLiteral(": ") + testo,
                  48);
        campo->setFocus();
        return false;
    }
    if (!valori) {
        SpiegaValoriMancanti();
        return false;
    }
    return true;
}

bool Configurazione::VerificaPercorsi()
{
    bool esito = true;
    m_primoCampoErrato = nullptr;
    m_soloCartelleRifiutate = false;
    auto errato = [&](QWidget* campo) {
        esito = false;
        if (!m_primoCampoErrato)
            m_primoCampoErrato = campo;
    };
    Protetto(QStringLiteral("#023"), [&] {
        for (int i = 0; i <= 5; ++i) {
            const bool vuoto = txt1(i)->text().trimmed().isEmpty();
            coloraCampo(txt1(i), vuoto);
            if (vuoto)
                errato(txt1(i));
        }
        // The folders are offered for creation only once the company data
        // are complete: one box at a time.
        const bool chiedi = esito;
        bool altriErrori = !esito;
        bool rifiutate = false;
        // A folder that does not exist is offered for creation; declined,
        // or not to be made, the field stays red.
        auto cartella = [&](int i, bool obbligatoria, bool accettaUnita) {
            const QString testo = txt2(i)->text().trimmed();
            bool valida;
            if (testo.isEmpty()) {
                valida = !obbligatoria;
                if (!valida)
                    altriErrori = true;
            } else if (accettaUnita && RadiceUnita(i, testo)) {
                valida = true;
            } else if (!CartellaIntera(testo)) {
                // never made, nor offered: it would land where the program
                // was started (said by VerificaObbligatori)
                valida = false;
                rifiutate = true;
            } else if (QFileInfo(testo).isDir()) {
                valida = true;
            } else if (!chiedi) {
                valida = false;
            } else if (Messaggio(QStringLiteral("675") + QDir::toNativeSeparators(testo), vbTrue) == vbYes) {
                valida = QDir().mkpath(testo);
                if (!valida) {
                    Messaggio(QStringLiteral("676") + QDir::toNativeSeparators(testo));
                    rifiutate = true;
                }
            } else {
                valida = false;
                rifiutate = true;
            }
            coloraCampo(txt2(i), !valida);
            if (!valida)
                errato(txt2(i));
        };
        cartella(0, true, false);
        cartella(1, false, false);
        cartella(3, false, true);
        m_soloCartelleRifiutate = rifiutate && !altriErrori;
    });
    return esito;
}

bool Configurazione::VerificaValoriSalvataggio()
{
    const bool base = ui->CmbBase->ListIndex() >= 0;
    const bool controvalore = ui->CmbControvalore->ListIndex() >= 0;
    coloraCampo(ui->CmbBase, !base);
    coloraCampo(ui->CmbControvalore, !controvalore);

    // a text that is no number, or a share beyond the whole price
    const StatoNumero statoFoodCost = CasellaNumero::di(txt2(2))->stato();
    const bool foodCostValido =
        statoFoodCost == StatoNumero::Vuota || statoFoodCost == StatoNumero::Valida;
    if (!foodCostValido)
        coloraCampo(txt2(2), true);

    return base && controvalore && foodCostValido;
}

void Configurazione::SpiegaValoriMancanti()
{
    // The page that holds the wanting value comes to the front, then the box
    // says what is wanted.
    const bool valute = ui->CmbBase->ListIndex() >= 0 && ui->CmbControvalore->ListIndex() >= 0;
    ui->TabStrip1->setCurrentIndex(1);
    ui->SSTab1->setCurrentIndex(valute ? 0 : 1);
    Messaggio(valute ? ui->lblFoodCostErrato->text() : ui->lblValutaMancante->text());
}

bool Configurazione::ControlloDivisaBase()
{
    StatoConfigurazione& stato = StatoDialogoConfigurazione();
    // The current base currency is the one shown; with none shown, the one
    // the settings name.
    QString attuale = valuta::CodiceValuta(m_testoDivisaAttuale);
    if (attuale.isEmpty())
        attuale = G().Impostazioni.DivisaAttuale.trimmed().toUpper();
    const QString nuova = valuta::CodiceValuta(ui->CmbBase->Text());
    if (nuova == attuale)
        return true;
    stato.FattoreConversione = 0;
    // Without any current currency no amount was ever kept in one: the new
    // currency is taken as it is.
    if (attuale.isEmpty())
        return true;
    const double cambio = LeggiCambio(attuale, nuova);
    if (cambio == 0) {
        Messaggio(QStringLiteral("105 ")
                  + TestoLingua(QStringLiteral("Configurazione.CambioMancante.C"),
                                QStringLiteral("Divisa base attuale (%1) a Nuova divisa base (%2)"))
                        .arg(descrizioneDivisaAttuale(attuale), valuta::DescrizioneValuta(ui->CmbBase->Text())));
        return false;
    }
    // A rate that would lose an amount (0 or below, or so small that an
    // amount rounds to nothing) or carry one out of range is refused before
    // anything is written. An archive already in the new currency (a change
    // the settings did not record) is not converted again: nothing to check.
    if (LeggiValutaArchivio(G().DB).codice.compare(nuova, Qt::CaseInsensitive) != 0) {
        QString decimali;
        try {
            decimali = DecimaliValuta(valuta::CodiceValutaImpostazioni(ui->CmbBase->Text()));
        } catch (const dao::DaoError&) {
            // a currency without its row: the save stops on it and says so
        }
        if (!decimali.isEmpty()) {
            try {
                valuta::ControllaFattore(G().DB, cambio, int(vb::Val(decimali)));
            } catch (const valuta::ImportoFuoriMisura& e) {
                MostraBox(valuta::TestoFuoriMisura(e), 48);
                return false;
            } catch (const valuta::ImportoPerduto& e) {
                conversioneRifiutata(cambio, e.tabella, e.colonna);
                return false;
            }
        }
    }
    Messaggio(QStringLiteral("106"));
    stato.FattoreConversione = cambio;
    return true;
}

bool Configurazione::ControlloDecimaliValute()
{
    for (widgets::CodedCombo* combo : {ui->CmbBase, ui->CmbControvalore}) {
        try {
            DecimaliValuta(valuta::CodiceValutaImpostazioni(combo->Text()));
        } catch (const DecimaliNonAmmessi& e) {
            coloraCampo(combo, true);
            MostraCampo(combo);
            MostraStato(QString(), false);   // no hourglass over the box
            MostraBox(e.testoBox(), e.stileBox());
            combo->setFocus();
            return false;
        } catch (const dao::DaoError&) {
            // a currency without its row: the save stops on it and says so
        }
        coloraCampo(combo, false);
    }
    return true;
}

QString Configurazione::descrizioneDivisaAttuale(const QString& codice) const
{
    return m_testoDivisaAttuale.isEmpty() ? codice : valuta::DescrizioneValuta(m_testoDivisaAttuale);
}

void Configurazione::conversioneRifiutata(double cambio, const QString& tabella, const QString& colonna)
{
    const QString attuale = descrizioneDivisaAttuale(G().Impostazioni.DivisaAttuale.trimmed().toUpper());
    MostraBox(TestoMessaggio(991).arg(attuale, valuta::DescrizioneValuta(ui->CmbBase->Text()),
                                      dao::fullNumberText(cambio), tabella,
                                      valuta::NomeColonnaImporto(tabella, colonna)),
              48);
}

void Configurazione::ControlloControvalore()
{
    const QString base = valuta::CodiceValuta(ui->CmbBase->Text());
    const QString controvalore = valuta::CodiceValuta(ui->CmbControvalore->Text());
    const RecordImpostazioni& r = G().Impostazioni;
    if (controvalore == r.DivisaControvalore && base == r.DivisaBase)
        return;
    G().FattoreCambio = 0;
    const double cambio = LeggiCambio(base, controvalore);
    if (cambio == 0) {
        Messaggio(QStringLiteral("107 ")
                  + TestoLingua(QStringLiteral("Configurazione.CambioControvalore.C"),
                                QStringLiteral("Divisa base (%1) a Controvalore (%2)"))
                        .arg(valuta::DescrizioneValuta(ui->CmbBase->Text()),
                             valuta::DescrizioneValuta(ui->CmbControvalore->Text())));
        return;
    }
    G().FattoreCambio = cambio;
}

bool Configurazione::SalvaConfigurazione()
{
    StatoConfigurazione& stato = StatoDialogoConfigurazione();
    RecordImpostazioni& r = G().Impostazioni;
    const QString file = FileIni();
    const QString sezPreferenze = QStringLiteral("PREFERENZE");
    auto passo = [&stato](PassoSalvataggio p) {
        if (stato.Interruzione)
            stato.Interruzione(p);
    };

    // The amounts and the currency the settings name must agree whatever
    // stops the save, a killed program included: the archive records its
    // base currency in the transaction that converts the amounts, and the
    // currency keys are written only once that is committed. Until then the
    // settings keep naming the currency the amounts are in; after it, a stop
    // before the keys are written is mended at the next start, where the
    // archive's currency wins.
    bool archivioAggiornato = false;
    bool scartoRifiutato = false;
    const double fattoreRifiutato = stato.FattoreConversione;
    QString codiceBase;
    QString decimaliBase;

    try {
        // The currencies' decimals first: a currency without its row stops
        // the save before anything is written.
        codiceBase = valuta::CodiceValutaImpostazioni(ui->CmbBase->Text());
        const QString codiceControvalore = valuta::CodiceValutaImpostazioni(ui->CmbControvalore->Text());
        decimaliBase = DecimaliValuta(codiceBase);
        const QString decimaliControvalore = DecimaliValuta(codiceControvalore);
        // the figure the box reads, written plainly for the settings file
        const QString testoFoodCost = TestoLetto(txt2(2));
        const double foodCost = CasellaNumero::di(txt2(2))->valoreOZero();
        // held to its rule where it is written, before anything is: the
        // figure the text reads, whoever put it in the box
        if (const std::optional<double> cifra = CasellaNumero::di(txt2(2))->cifra())
            if (const std::optional<QString> rifiuto = RifiutoDoruVazePredefinito(*cifra))
                throw std::invalid_argument(rifiuto->toStdString());

        // 1. company data, folders and preferences in the settings file, all
        //    at once (the file is never left half written); the base
        //    currency's keys come after the archive's commit.
        const char* chiaviUtente[] = {"RagioneSociale", "CognomeNome", "Indirizzo", "Cap", "Localita", "Provincia"};
        QList<VoceIni> voci;
        for (int i = 0; i <= 5; ++i)
            voci.append({QStringLiteral("UTENTE"), QLatin1String(chiaviUtente[i]), txt1(i)->text().trimmed()});
        voci.append({QStringLiteral("PERCORSI"), QStringLiteral("PercorsoImmagini"), txt2(0)->text().trimmed()});
        voci.append({QStringLiteral("PERCORSI"), QStringLiteral("AltroBackup"), txt2(1)->text().trimmed()});
        voci.append({QStringLiteral("PERCORSI"), QStringLiteral("ImportaEsporta"), txt2(3)->text().trimmed()});
        voci.append({sezPreferenze, QStringLiteral("BarraStrumenti"), Tick(SSCheck1(1))});
        voci.append({sezPreferenze, QStringLiteral("BarraStato"), Tick(SSCheck1(2))});
        voci.append({sezPreferenze, QStringLiteral("UM"),
                     SSOption1(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1")});
        voci.append({sezPreferenze, QStringLiteral("CaricaRicette"), Tick(SSCheck1(3))});
        voci.append({sezPreferenze, QStringLiteral("Tips"), Tick(SSCheck1(4))});
        voci.append({sezPreferenze, QStringLiteral("UsaScarto"), Tick(SSCheck1(0))});
        voci.append({sezPreferenze, QStringLiteral("DoruVaze"), testoFoodCost});
        voci.append({sezPreferenze, QStringLiteral("Wizard"), Tick(SSCheck1(6))});
        voci.append({sezPreferenze, QStringLiteral("WizardMenu"), Tick(SSCheck1(7))});
        voci.append({sezPreferenze, QStringLiteral("Lingua"), ui->CmbLingua->currentText().trimmed()});
        voci.append({sezPreferenze, QStringLiteral("Fisso"),
                     SSOption2(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1")});
        voci.append({sezPreferenze, QStringLiteral("ValoriNutri"),
                     SSOption3(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1")});
        voci.append({sezPreferenze, QStringLiteral("DivisaControvalore"), codiceControvalore});
        voci.append({sezPreferenze, QStringLiteral("DecControvalore"), decimaliControvalore});
        voci.append({QStringLiteral("SUGGERIMENTI"), QStringLiteral("Visualizza"),
                     SSCheck1(5)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
        ScriviIniChiavi(voci, file);
        passo(PassoSalvataggio::ImpostazioniScritte);

        // 2. the company data in table Utente, as typed
        {
            dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Utente"), dao::dbOpenTable);
            if (!rs.Eof())
                rs.Edit();
            else
                rs.AddNew();
            for (int i = 0; i <= 5; ++i)
                rs.Fields(QLatin1String(chiaviUtente[i])).setValue(txt1(i)->text());
            rs.Update();
            rs.Close();
        }
        passo(PassoSalvataggio::UtenteScritto);

        // 3.
        r.RagioneSociale = txt1(0)->text().trimmed();

        // 4. the default food cost of the report support table
        ScriviDoruVazeAppoggio(foodCost);

        // 5. an open recipe shows its quantities in the new unit
        if (FormAperta(QStringLiteral("Ricette"))) {
            if (r.UM == 0 && !SSOption1(0)->isChecked())
                Finestre().chiama(QStringLiteral("Ricette"), QStringLiteral("AggiornaRicettaVideo"), {QStringLiteral("D")});
            else if (r.UM == 1 && !SSOption1(1)->isChecked())
                Finestre().chiama(QStringLiteral("Ricette"), QStringLiteral("AggiornaRicettaVideo"), {QStringLiteral("M")});
        }

        // 6. the base currency: the amounts converted (when a change is
        //    pending) and the currency recorded in the archive, one
        //    transaction; then its keys in the settings file
        const double fattore = stato.FattoreConversione;
        stato.FattoreConversione = 0;
        valuta::CambiaValutaBase(G().WS, G().DB, fattore, codiceBase, int(vb::Val(decimaliBase)),
                                 [&passo](valuta::PassoCambio p) {
                                     passo(p == valuta::PassoCambio::ImportiConvertiti
                                               ? PassoSalvataggio::ImportiConvertiti
                                               : PassoSalvataggio::ValutaRegistrata);
                                 });
        archivioAggiornato = true;
        passo(PassoSalvataggio::ArchivioConfermato);
        ScriviIniChiavi({{sezPreferenze, QStringLiteral("DivisaAttuale"), codiceBase},
                         {sezPreferenze, QStringLiteral("DivisaBase"), codiceBase},
                         {sezPreferenze, QStringLiteral("DecBase"), decimaliBase}},
                        file);
        passo(PassoSalvataggio::ValutaScritta);

        // 7. the running program reads everything again; the money masks
        //    follow the (new) base currency before anything is recomputed
        const qint16 vecchioScarto = r.UsaScarto;
        const QString vecchiaLingua = r.Lingua;
        LeggiConfigurazione();
        LeggiUtente();
        // From here on the program speaks the language just chosen: a box
        // of the steps below reads its words (and its buttons) in it, not
        // in the one left behind.
        const bool nuovaLingua = r.Lingua.trimmed().toUpper() != vecchiaLingua.trimmed().toUpper();
        if (nuovaLingua) {
            CaricaMessaggi();
            ImpostaLingua();
        }
        G().MascheraBase = MascheraDecimali(r.DecBase);
        G().MascheraControvalore = MascheraDecimali(r.DecControvalore);

        // 8. the waste option counts in every recipe holding a product with
        //    a waste or weight-loss percentage: the recipes all recomputed
        //    in one piece of work, or the option kept as it was, so no
        //    stored figure belongs to the other option
        if (r.UsaScarto != vecchioScarto) {
            // the recalculation refused: the option as it was, on file and
            // in memory, before its box is shown
            const auto tieniScarto = [&] {
                ScriviIniChiavi({{sezPreferenze, QStringLiteral("UsaScarto"), QString::number(vecchioScarto)}}, file);
                r.UsaScarto = vecchioScarto;
                scartoRifiutato = true;
                MostraStato(QString(), false);
            };
            try {
                const QVector<qint64> circolo = RicalcolaPerScarto().circolo;
                if (!circolo.isEmpty()) {
                    MostraStato(QString(), false);   // no hourglass over the box
                    AvvisaCircolo(circolo);
                }
            } catch (const RicalcoloFallito& f) {
                tieniScarto();
                f.Mostra(TestoMessaggio(kScartoNonCambiato));
            } catch (const costing::RicalcoloFermato& f) {
                // a recipe the option's recalculation cannot cost (a row of
                // a product whose unit holds nothing, a row without a
                // quantity): named, with what was saved and what was not
                tieniScarto();
                MostraBox(f.motivo() + QStringLiteral("\n\n") + TestoMessaggio(kScartoNonCambiato), 48);
            } catch (const FiguraFuoriCasella& f) {
                // a recipe figure the option would carry beyond its box
                tieniScarto();
                // When the recipes, recalculated with the option as it was,
                // already carry a figure beyond its box, their own data take
                // it there, not the option (nor a product's waste): the
                // recipe is the one to correct.
                const std::optional<FiguraFuoriCasella> neiDati =
                    FiguraOltreNeiDati([] { RicalcolaPerScarto(); }, kFiguraGiaNeiDati);
                const FiguraFuoriCasella& rifiuto = neiDati ? *neiDati : f;
                MostraBox(rifiuto.testoBox() + QStringLiteral("\n\n") + TestoMessaggio(kScartoNonCambiato),
                          rifiuto.stileBox());
            }
        }
        passo(PassoSalvataggio::Ricalcolato);

        // 9. the main window's bars
        if (Main* principale = Main::Istanza()) {
            if (QToolBar* barra = principale->BarraStrumenti())
                barra->setVisible(r.BarraStrumenti != 0);
            if (QFrame* barra = principale->BarraStato())
                barra->setVisible(r.BarraStato != 0);
        }

        // 10. the report support row
        valuta::RiscriviAppoggioCambi(G().DB, r.DivisaBase, r.DivisaControvalore, G().FattoreCambio,
                                      r.DecBase, r.DecControvalore);

        // 11. every window in the language (read again above when it changed)
        AggiornaFinestre(QString(), nuovaLingua);

        // 12. (the waste option refused: the dialog keeps the cook's edit)
        if (scartoRifiutato)
            return false;
        if (G().AvvioCompletato)
            stato.DatiModificati = false;
        return true;
    } catch (const valuta::ImportoFuoriMisura& e) {
        // Nothing was converted nor saved: the dialog keeps its choices, and
        // confirming again once the amount is mended converts.
        stato.FattoreConversione = 0;
        MostraBox(valuta::TestoFuoriMisura(e), 48);
        return false;
    } catch (const valuta::ImportoPerduto& e) {
        // the same: nothing converted, nothing of the currency saved
        conversioneRifiutata(fattoreRifiutato, e.tabella, e.colonna);
        stato.FattoreConversione = 0;
        return false;
    } catch (const std::exception& e) {
        stato.FattoreConversione = 0;
        if (archivioAggiornato) {
            // The archive is in the new currency: so is the running program,
            // whatever the settings file could take (the next start mends
            // it from the archive), and the dialog shows it as the current
            // one, so that confirming again converts nothing.
            r.DivisaAttuale = codiceBase;
            r.DivisaBase = codiceBase;
            r.DecBase = decimaliBase;
            Passo([] { AggiornaCambioEMaschere(); });
            mostraDivisaAttuale(ui->CmbBase->Text());
        }
        ErroreCritico(QStringLiteral("#024"), e);
        return false;
    }
}
