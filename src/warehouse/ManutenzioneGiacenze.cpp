/*
 * Builds the dialog shared by both maintenance jobs, keeps its two lists in step and starts the
 * job on confirmation. Picking a type refills the subtype list and enables cmdApplica; after a
 * Yes, cmdApplica_Click hands over to the virtual Esegui, where the subclass calls the stock
 * routine. The "every" entry must stay first in both lists, because the chosen codes are read by
 * position.
 */
#include "warehouse/ManutenzioneGiacenze.h"
#include "ui_ManutenzioneGiacenze.h"

#include "warehouse/Giacenze.h"

#include "services/ComboArchivio.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"

#include <QKeyEvent>

using widgets::CodedCombo;

namespace {

// The first entry of each list, "every type" and "every subtype": shown in
// the current language (a caption row of the dialog), its code "*" never
// compared as a type.
const QString kTutti = QStringLiteral("*");
struct VoceTutti {
    const char* chiave;     // after the dialog's name
    const char* italiano;
};
constexpr VoceTutti kTuttiTipi{".TuttiTipi.C", "Tutti i tipi"};
constexpr VoceTutti kTuttiSottotipi{".TuttiSottotipi.C", "Tutti i sottotipi"};
// The key starts with the object name, so each dialog has its own caption row, such as
// "AggiornaGiacenze.TuttiTipi.C". The name must therefore be set before the lists are filled.
QString Chiave(const QObject* w, const VoceTutti& v)
{
    return w->objectName() + QLatin1String(v.chiave);
}
QString Testo(const QObject* w, const VoceTutti& v)
{
    return TestoLingua(Chiave(w, v), QString::fromUtf8(v.italiano));
}

} // namespace

ManutenzioneGiacenze::ManutenzioneGiacenze(const QString& nome, const QString& titolo, bool opzioni,
                                           QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ManutenzioneGiacenze>())
{
    ui->setupUi(this);
    // The window's name is the one its captions and the registry know.
    setObjectName(nome);
    setWindowTitle(titolo);
    setModal(true);
    m_registrazione = std::make_unique<RegistraFinestra>(this, nome);
    ui->pnlOpzioni->setVisible(opzioni);
    // The filter sees the keys before the lists do, which lets eventFilter turn Backspace and "."
    // into "no choice".
    for (CodedCombo* c : {ui->cboTipo, ui->cboStipo})
        c->installEventFilter(this);
    connect(ui->cboTipo, &CodedCombo::Click, this, [this] {
        CaricaSottoTipiProdotto();
        if (m_caricato)
            ui->cmdApplica->setEnabled(true);
    });
    connect(ui->cboStipo, &CodedCombo::Click, this, [this] {
        if (m_caricato)
            ui->cmdApplica->setEnabled(true);
    });
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    MeccanicaInput::installa(this);
    for (QRadioButton* o : {ui->Option1_0, ui->Option1_1, ui->Option1_2})
        MeccanicaInput::impostaColoreNormale(o, QColor(192, 192, 192));

    ClsMultilingua().CambiaLingua(this);
    // Until this is set, a Click on either list cannot enable cmdApplica.
    m_caricato = true;
    Passo([&] { CaricaTipiProdotto(); });
    ui->cmdApplica->setEnabled(false);
}

ManutenzioneGiacenze::~ManutenzioneGiacenze()
{
    m_caricato = false;
}

void ManutenzioneGiacenze::CaricaTipiProdotto()
{
    // Blocked signals keep the refill from running the Click handler, which would reload the
    // subtypes and enable cmdApplica without a choice.
    const QSignalBlocker b(ui->cboTipo);
    ui->cboTipo->Clear();
    ui->cboTipo->AddItem(Testo(this, kTuttiTipi), kTutti);
    AggiungiTipiProdotto(ui->cboTipo);
    // A QComboBox may select the first item put into an empty list; -1 makes the dialog open with
    // nothing chosen.
    ui->cboTipo->setCurrentIndex(-1);
}

void ManutenzioneGiacenze::CaricaSottoTipiProdotto()
{
    const QSignalBlocker b(ui->cboStipo);
    ui->cboStipo->Clear();
    // Without a type the subtype list stays empty, and SottoTipoScelto then returns "".
    if (ui->cboTipo->ListIndex() < 0)
        return;
    ui->cboStipo->AddItem(Testo(this, kTuttiSottotipi), kTutti);
    const QString tipo = ui->cboTipo->SelectedCode();
    Passo([&] { AggiungiSottoTipiProdotto(ui->cboStipo, tipo); });
    ui->cboStipo->setCurrentIndex(-1);
}

QString ManutenzioneGiacenze::TipoScelto() const
{
    // Index -1 (nothing chosen) and 0 (the "every" entry) both give an empty code; from 1 on it is
    // the code of a real type.
    return ui->cboTipo->ListIndex() > 0 ? ui->cboTipo->SelectedCode() : QString();
}

QString ManutenzioneGiacenze::SottoTipoScelto() const
{
    return ui->cboStipo->ListIndex() > 0 ? ui->cboStipo->SelectedCode() : QString();
}

void ManutenzioneGiacenze::cmdApplica_Click()
{
    if (Messaggio(QStringLiteral("026"), true) != vbYes)
        return;
    MostraStato(QStringLiteral("174"), true);
    // A failure has shown its error box; the status goes either way.
    Esegui();
    MostraStato(QString(), false);
}

// Empties the choices and leaves the dialog open.
void ManutenzioneGiacenze::cmdAnnulla_Click()
{
    ui->cboTipo->setListIndex(-1);
    ui->cboStipo->setListIndex(-1);
    for (QRadioButton* o : {ui->Option1_0, ui->Option1_1, ui->Option1_2}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while each one is cleared.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // Comes after the list resets, so that a Click they might raise cannot leave the button
    // enabled.
    ui->cmdApplica->setEnabled(false);
    ui->cboTipo->setFocus();
}

bool ManutenzioneGiacenze::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == ui->cboTipo || o == ui->cboStipo)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace || k->text() == QLatin1String(".")) {
            static_cast<CodedCombo*>(o)->setListIndex(-1);
            // Only losing the type disables cmdApplica; without a subtype the run still has a
            // meaning, every subtype.
            if (o == ui->cboTipo)
                ui->cmdApplica->setEnabled(false);
            // The key is consumed here, so the list does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ManutenzioneGiacenze::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    TestoElementoLingua(ui->cboTipo, kTutti, Chiave(this, kTuttiTipi), QString::fromUtf8(kTuttiTipi.italiano));
    TestoElementoLingua(ui->cboStipo, kTutti, Chiave(this, kTuttiSottotipi),
                        QString::fromUtf8(kTuttiSottotipi.italiano));
}

AggiornaGiacenze::AggiornaGiacenze(QWidget* parent)
    : ManutenzioneGiacenze(QStringLiteral("AggiornaGiacenze"), QStringLiteral("Ricalcola giacenze prodotti"), false,
                           parent)
{
}

bool AggiornaGiacenze::Esegui()
{
    // The lists do not narrow the rebuild: every product with movements.
    return RicalcolaGiacenze();
}

AzzeramentoGiacenzaMov::AzzeramentoGiacenzaMov(QWidget* parent)
    : ManutenzioneGiacenze(QStringLiteral("AzzeramentoGiacenzaMov"), QStringLiteral("Azzeramento giacenza e movimenti"),
                           true, parent)
{
}

bool AzzeramentoGiacenzaMov::Esegui()
{
    // Option1_2 stands for both jobs: Option1_0 gives true/false, Option1_1 false/true, Option1_2
    // true/true, and no button checked false/false.
    const bool giacenze = ui->Option1_0->isChecked() || ui->Option1_2->isChecked();
    const bool movimenti = ui->Option1_1->isChecked() || ui->Option1_2->isChecked();
    return AzzeraGiacenzeMovimenti(giacenze, movimenti, TipoScelto(), SottoTipoScelto());
}
