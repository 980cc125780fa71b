/*
 * Gathers the choices for a price update and hands them to ApplicaAggiornamento as one
 * SceltaAggiornamento, built by Scelta, which CreaSql uses too. Choosing a type refills the
 * subtypes, and in both combos index 0 stands for no restriction. Changes in the combos and
 * figures enable Applica through abilitaApplica; cmdAnnulla_Click empties everything and disables
 * it again. Keys typed in the figures are judged by eventFilter, which writes the accepted digits
 * itself.
 */
#include "products/AggiornaPrezzo.h"
#include "ui_AggiornaPrezzo.h"

#include "services/CasellaNumero.h"
#include "services/ComboArchivio.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"

#include <QKeyEvent>
#include <QLabel>

using products::EsitoAggiornamento, products::SceltaAggiornamento, products::SqlAggiornamento;
using widgets::CodedCombo;

namespace {

// The first entry of each list, "every type" and "every subtype", in the
// current language; its code "*" is never a type (the choice goes by index).
const QString kTutti = QStringLiteral("*");
const QString kChiaveTuttiTipi = QStringLiteral("AggiornaPrezzo.TuttiTipi.C");
const QString kChiaveTuttiSottotipi = QStringLiteral("AggiornaPrezzo.TuttiSottotipi.C");
const QString kTuttiTipi = QStringLiteral("Tutti i tipi");
const QString kTuttiSottotipi = QStringLiteral("Tutti i sottotipi");

} // namespace

AggiornaPrezzo::AggiornaPrezzo(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AggiornaPrezzo>())
{
    ui->setupUi(this);
    m_registrazione = std::make_unique<RegistraFinestra>(this, QStringLiteral("AggiornaPrezzo"));
    // The four figures are number boxes, each named by the caption beside
    // it; the dialog's own key filter keeps its two decimals.
    for (int i = 0; i < 4; ++i) {
        m_txt1[i] = findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
        m_txt1[i]->installEventFilter(this);
        connect(m_txt1[i], &QLineEdit::textChanged, this, [this, i] { txt1_Change(i); });
        // The captions are numbered two higher than the boxes: txt1_0 goes with pnl1_2, txt1_3
        // with pnl1_5. The text is read each time it is asked for, so it follows a change of
        // language.
        auto* didascalia = findChild<QLabel*>(QStringLiteral("pnl1_%1").arg(i + 2));
        CasellaNumero::installa(m_txt1[i], products::RegolaAggiornamento(),
                                [didascalia] { return didascalia ? didascalia->text() : QString(); })
            ->tastiDellaFinestra();
    }
    for (CodedCombo* c : {ui->cboTipo, ui->cboStipo})
        c->installEventFilter(this);
    connect(ui->cboTipo, &CodedCombo::Click, this, [this] { CaricaSottoTipi(); abilitaApplica(); });
    connect(ui->cboStipo, &CodedCombo::Click, this, [this] { abilitaApplica(); });
    connect(ui->cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    MeccanicaInput::installa(this);
    MeccanicaInput::impostaColoreNormale(ui->Option1_0, QColor(192, 192, 192));
    MeccanicaInput::impostaColoreNormale(ui->Option1_1, QColor(192, 192, 192));

    ClsMultilingua().CambiaLingua(this);
    // Until this is set abilitaApplica does nothing, so signals raised while the dialog is being
    // built cannot enable Applica. The button is then disabled explicitly once the types are
    // loaded.
    m_caricato = true;
    Passo([&] { CaricaTipi(); });
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(true);
    ui->Option1_0->setChecked(true);
}

AggiornaPrezzo::~AggiornaPrezzo()
{
    // Turns abilitaApplica off before the members, `ui` among them, are destroyed.
    m_caricato = false;
}

void AggiornaPrezzo::CaricaTipi()
{
    // With the signals blocked, filling the list and dropping its selection do not run the Click
    // handler, which would reload the subtypes and enable Applica.
    ui->cboTipo->blockSignals(true);
    ui->cboTipo->Clear();
    ui->cboTipo->AddItem(TestoLingua(kChiaveTuttiTipi, kTuttiTipi), kTutti);
    AggiungiTipiProdotto(ui->cboTipo);
    ui->cboTipo->setCurrentIndex(-1);
    ui->cboTipo->blockSignals(false);
}

void AggiornaPrezzo::CaricaSottoTipi()
{
    // Emptied first, so that each return leaves a list fitting the type: nothing without a type,
    // "every subtype" alone for index 0, and that entry followed by the type's own subtypes
    // otherwise.
    ui->cboStipo->Clear();
    if (ui->cboTipo->ListIndex() < 0)
        return;
    ui->cboStipo->AddItem(TestoLingua(kChiaveTuttiSottotipi, kTuttiSottotipi), kTutti);
    // "Every type" has no subtypes of its own to list.
    if (ui->cboTipo->ListIndex() == 0)
        return;
    const QString tipo = ui->cboTipo->SelectedCode();
    if (tipo.isEmpty())
        return;
    Passo([&] { AggiungiSottoTipiProdotto(ui->cboStipo, tipo); });
}

SceltaAggiornamento AggiornaPrezzo::Scelta() const
{
    SceltaAggiornamento s;
    // Index 0 (every type) and -1 (nothing chosen) both leave the type unset. The subtype counts
    // only under a real type, and its own index 0 leaves it unset too.
    if (ui->cboTipo->ListIndex() > 0) {
        s.tipo = ui->cboTipo->SelectedCode();
        if (ui->cboStipo->ListIndex() > 0)
            s.sottoTipo = ui->cboStipo->SelectedCode();
    }
    s.percentuale = m_txt1[0]->text();
    s.valore = m_txt1[1]->text();
    s.da = m_txt1[2]->text();
    s.a = m_txt1[3]->text();
    for (int i = 0; i < 4; ++i)
        s.nomi[i] = CasellaNumero::NomeCasella(m_txt1[i]);
    // 0 means that neither option is checked, as after cmdAnnulla_Click.
    s.direzione = ui->Option1_0->isChecked() ? 1 : ui->Option1_1->isChecked() ? -1 : 0;
    return s;
}

SqlAggiornamento AggiornaPrezzo::CreaSql() const
{
    return products::CreaSql(Scelta());
}

void AggiornaPrezzo::abilitaApplica()
{
    if (m_caricato)
        ui->cmdApplica->setEnabled(true);
}

void AggiornaPrezzo::txt1_Change(int indice)
{
    // Percentage and value exclude each other: typing 5 in txt1_0 empties a "2,50" in txt1_1. That
    // clear calls this method again for the other box, but its text is then empty and the exchange
    // stops there. The two limits clear nothing.
    if (!m_txt1[indice]->text().trimmed().isEmpty()) {
        if (indice == 0)
            m_txt1[1]->clear();
        else if (indice == 1)
            m_txt1[0]->clear();
    }
    abilitaApplica();
}

void AggiornaPrezzo::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    // Both entries are found by their code "*" and use the same keys and Italian texts as when
    // they were added.
    TestoElementoLingua(ui->cboTipo, kTutti, kChiaveTuttiTipi, kTuttiTipi);
    TestoElementoLingua(ui->cboStipo, kTutti, kChiaveTuttiSottotipi, kTuttiSottotipi);
}

bool AggiornaPrezzo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == ui->cboTipo || o == ui->cboStipo) {
        // Both keys go to -1, nothing chosen, and not to the "every" entry at index 0.
        if (k->key() == Qt::Key_Backspace || k->text() == QLatin1String(".")) {
            static_cast<CodedCombo*>(o)->setListIndex(-1);
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    auto* box = qobject_cast<QLineEdit*>(o);
    const QString t = k->text();
    if (!box || t.size() != 1 || t.at(0).unicode() < 32)
        return QDialog::eventFilter(o, e);   // Enter, Backspace, moves: as usual
    const QChar c = t.at(0);
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        // the rule of every number box: the decimal comma, a separator
        // that would change the figure refused
        SeparatoreInCasella(box, c);
        return true;
    }
    // a key typed over the whole text replaces it, and is judged so
    if (!box->text().isEmpty() && box->selectedText() == box->text())
        box->clear();
    // Read after the possible clear, so that the decimals of a figure being replaced do not count
    // against the new key.
    const QString testo = box->text();
    // Only ASCII digits pass. With "12,3" the count below is 4 - 2 - 1 = 1 and one more digit
    // fits; with "12,34" it is 2 and a digit is refused, even before the comma.
    bool accetta = c.isDigit() && c.unicode() < 128;
    // At most two decimals, wherever the caret stands.
    if (accetta && testo.contains(QLatin1Char(',')) && testo.size() - testo.indexOf(QLatin1Char(',')) - 1 >= 2)
        accetta = false;
    if (accetta)
        box->insert(QString(c));
    // Swallowed whether accepted or not: an accepted digit is already in the box and would
    // otherwise be written twice.
    return true;
}

void AggiornaPrezzo::cmdApplica_Click()
{
    const EsitoAggiornamento e = ApplicaAggiornamento(Scelta());
    // A non-empty `campo` is the object name of the control that gets the focus.
    if (!e.campo.isEmpty()) {
        if (QWidget* w = findChild<QWidget*>(e.campo))
            w->setFocus();
    }
    // A count of 0 also brings the dialog back to the front; a negative one does not.
    if (e.aggiornati >= 0) {
        raise();
        activateWindow();
    }
}

void AggiornaPrezzo::cmdAnnulla_Click()
{
    ui->cboTipo->setListIndex(-1);
    ui->cboStipo->setListIndex(-1);
    for (QLineEdit* t : m_txt1)
        t->clear();
    for (QRadioButton* o : {ui->Option1_0, ui->Option1_1}) {
        // An auto-exclusive group does not let its checked button be unchecked, so the rule is
        // lifted for the moment of the change.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // Has to follow the clears above: emptying a filled box runs txt1_Change, which enables
    // Applica.
    ui->cmdApplica->setEnabled(false);
    ui->cboTipo->setFocus();
}
