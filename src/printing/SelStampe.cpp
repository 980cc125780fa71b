/*
 * Runs the list print dialog from lookup tables to report. The constructor fills the filter
 * combos; on print, Filtri() gathers the controls into one structure, which becomes the selection
 * formula handed to StampaReport with the template of the chosen list. Which list is printed and
 * which filters are cleared depends on G().TipoStampa and G().SottoTipoStampa as they stand at the
 * click, not on the visible frame, so callers must keep those globals and the frame passed to
 * Mostra() in step. The date boxes are checked through m_date both on leaving them and before a
 * print.
 */
#include "printing/SelStampe.h"

#include "printing/CifreElenchi.h"
#include "printing/ControlloReport.h"
#include "printing/CostiStampati.h"
#include "printing/InputElenchi.h"
#include "printing/StampaReport.h"

#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// Menu entries that closeEvent enables again.
const QStringList kVociProdotti = {QStringLiteral("Menu_03_01_01"), QStringLiteral("Menu_03_01_02"),
                                   QStringLiteral("Menu_03_01_03")};

} // namespace

SelStampe::SelStampe(QWidget* parent)
    : FinestraLavoro(QStringLiteral("SelStampe"), QString(), parent)
{
    setupUi(this);
    connect(cmbStampa, &QPushButton::clicked, this, &SelStampe::cmbStampa_Click);
    connect(cmbAnnulla, &QPushButton::clicked, this, &SelStampe::cmbAnnulla_Click);
    connect(cmbImposta, &QPushButton::clicked, this, &SelStampe::cmbImposta_Click);
    // Cucina and Pasticceria exclude each other, and both may be off.
    connect(optBase_1, &QRadioButton::toggled, this, [this](bool on) { if (on) optBase_2->setChecked(false); });
    connect(optBase_2, &QRadioButton::toggled, this, [this](bool on) { if (on) optBase_1->setChecked(false); });

    installaMeccanicaInput();
    // Accettato goes back to the colour of its frame.
    MeccanicaInput::impostaColoreNormale(ChkAccettato, Frame1_2->palette().color(QPalette::Window));
    // eventFilter relies on this registration for the Backspace clearing and the date check on
    // focus loss, so a new filter control belongs in this list too.
    for (QWidget* w : std::initializer_list<QWidget*>{cboCategoria, cboPortata, cboRegione, cboStagione, CboTipoM,
                                                      cboTipoMenuPrev, Text1_0, Text1_1, optBase_1, optBase_2,
                                                      ChkAccettato})
        w->installEventFilter(this);
    // Comes last because it translates and fills the controls that setupUi has created.
    Form_Load();
}

SelStampe::~SelStampe() = default;

void SelStampe::Form_Load()
{
    ClsMultilingua().CambiaLingua(this);
    CaricaComboCategorie();
    CaricaComboPortate();
    CaricaComboStagioni();
    CaricaComboRegioni();
    CaricaComboTipoMenu();
    CaricaComboTipoMenuPrev();
}

void SelStampe::CaricaComboCategorie()
{
    RiempiComboElenco(cboCategoria, QStringLiteral("SELECT * FROM T_Categorie ORDER BY Id_Categoria"),
                      QStringLiteral("Id_Categoria"));
}

void SelStampe::CaricaComboPortate()
{
    RiempiComboElenco(cboPortata, QStringLiteral("SELECT * FROM T_Portate ORDER BY Id_Portata"),
                      QStringLiteral("Id_Portata"));
}

void SelStampe::CaricaComboStagioni()
{
    RiempiComboElenco(cboStagione, QStringLiteral("SELECT * FROM T_Stagioni ORDER BY Id_Stagione"),
                      QStringLiteral("Id_Stagione"));
}

// Sorted by description, unlike the other lookups, which follow their id; the selected code is
// still Id_Regione.
void SelStampe::CaricaComboRegioni()
{
    RiempiComboElenco(cboRegione, QStringLiteral("SELECT * FROM T_Regioni ORDER BY Descrizione"),
                      QStringLiteral("Id_Regione"));
}

void SelStampe::CaricaComboTipoMenu()
{
    RiempiComboElenco(CboTipoM, QStringLiteral("SELECT * FROM T_TipoMenu ORDER BY Id_TipoMenu"),
                      QStringLiteral("Id_TipoMenu"));
}

// Reads the same table as CaricaComboTipoMenu into a separate combo, so the menu and quote frames
// keep independent selections.
void SelStampe::CaricaComboTipoMenuPrev()
{
    RiempiComboElenco(cboTipoMenuPrev, QStringLiteral("SELECT * FROM T_TipoMenu ORDER BY Id_TipoMenu"),
                      QStringLiteral("Id_TipoMenu"));
}

// A frame number outside 0 to 2 hides all three frames. The focus is set after the frames are
// switched, when the frame holding the control is already showing.
void SelStampe::Mostra(int entrataTitolo, int frame, QWidget* fuoco)
{
    setWindowTitle(TestoMessaggio(entrataTitolo));
    Frame1_0->setVisible(frame == 0);
    Frame1_1->setVisible(frame == 1);
    Frame1_2->setVisible(frame == 2);
    if (fuoco)
        fuoco->setFocus(Qt::OtherFocusReason);
}

// Reads hidden frames as well, so values left from another family are included; FormulaSelStampe
// receives the family alongside them.
elenchi::FiltriSelStampe SelStampe::Filtri() const
{
    elenchi::FiltriSelStampe f;
    f.categoria = cboCategoria->SelectedCode();
    f.portata = cboPortata->SelectedCode();
    f.stagione = cboStagione->SelectedCode();
    f.regione = cboRegione->SelectedCode();
    // 0 means neither button is checked: with only optBase_2 on, the result is 2.
    f.base = optBase_1->isChecked() ? 1 : optBase_2->isChecked() ? 2 : 0;
    f.tipoMenu = CboTipoM->SelectedCode();
    f.tipoMenuPrev = cboTipoMenuPrev->SelectedCode();
    f.dataDa = Text1_0->text();
    f.dataA = Text1_1->text();
    f.accettato = ChkAccettato->isChecked();
    return f;
}

void SelStampe::cmbStampa_Click()
{
    const QString tipo = G().TipoStampa;
    // A date not yet checked (typed and printed at once, pasted) is checked
    // now as leaving its box would: a wrong one prints nothing.
    if (tipo == QLatin1String("PREV"))
        for (QLineEdit* box : {Text1_0, Text1_1})
            if (!m_date.primaDiStampare(box))
                return;
    // A subtype with no list ends the command here, before any parameters are computed.
    const std::optional<elenchi::Elenco> elenco = elenchi::ElencoSelStampe(G().SottoTipoStampa);
    if (!elenco)
        return;
    std::optional<costing::ProdottoEscluso> escluso;
    const QVariantMap parametri = elenchi::ParametriSelStampe(G().SottoTipoStampa, G().DB, &escluso);
    // Folder and template name are joined as they are, so the separator must already be in one of
    // them.
    StampaReport(G().Impostazioni.PercorsoArchivi + elenco->modello, elenco->titolo,
                 elenchi::FormulaSelStampe(tipo, Filtri()), parametri);
    // StampaReport returns no result, so this also runs after a print that failed and showed its
    // own box.
    stampe::NominaEscluso(escluso);
}

// Resets the current family's filters only; selections of the other families survive in the
// window.
void SelStampe::cmbAnnulla_Click()
{
    const QString tipo = G().TipoStampa;
    if (tipo == QLatin1String("RIC")) {
        for (widgets::CodedCombo* c : {cboCategoria, cboPortata, cboStagione, cboRegione})
            c->setListIndex(-1);
        optBase_1->setChecked(false);
        optBase_2->setChecked(false);
    } else if (tipo == QLatin1String("MENU")) {
        CboTipoM->setListIndex(-1);
    } else if (tipo == QLatin1String("PREV")) {
        cboTipoMenuPrev->setListIndex(-1);
        Text1_0->clear();
        Text1_1->clear();
        ChkAccettato->setChecked(false);
    }
}

void SelStampe::cmbImposta_Click()
{
    ImpostaStampante(this);
}

bool SelStampe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        // Backspace clears the filter control.
        if (auto* c = qobject_cast<widgets::CodedCombo*>(o))
            c->setListIndex(-1);
        else if (auto* t = qobject_cast<QLineEdit*>(o))
            t->clear();
        else if (auto* r = qobject_cast<QRadioButton*>(o))
            r->setChecked(false);
        else if (auto* k = qobject_cast<QCheckBox*>(o))
            k->setChecked(false);
        else
            return FinestraLavoro::eventFilter(o, e);
        // Consuming the key keeps the control from handling it as well: Backspace in a box holding
        // 12/03 empties it instead of leaving 12/0.
        return true;
    }
    // The event still goes on to the base class, so the box completes its normal loss of focus
    // after the check.
    if ((o == Text1_0 || o == Text1_1) && e->type() == QEvent::FocusOut)
        m_date.uscita(static_cast<QLineEdit*>(o));
    return FinestraLavoro::eventFilter(o, e);
}

void SelStampe::closeEvent(QCloseEvent* e)
{
    for (const QString& v : kVociProdotti)
        shell::AbilitaVoceMenu(v, true);
    FinestraLavoro::closeEvent(e);
}
