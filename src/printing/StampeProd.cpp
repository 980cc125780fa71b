/*
 * Lets the user narrow a product list and sends it to StampaReport. The mode stored by setTestMenu
 * decides which filters show, which list is printed and which menu command stays enabled, so it
 * has to be set before printing. The type combo drives the subtype combo through its Click signal.
 * Filtri gathers the fields at the moment of printing, while eventFilter judges what is typed into
 * them.
 */
#include "printing/StampeProd.h"

#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"

#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

const QString kTipoRicetteBase = QStringLiteral("300");

} // namespace

StampeProd::StampeProd(QWidget* parent)
    : FinestraLavoro(QStringLiteral("StampeProd"), QString(), parent)
{
    setupUi(this);
    connect(cmbStampa, &QPushButton::clicked, this, &StampeProd::cmbStampa_Click);
    connect(cmbAnnulla, &QPushButton::clicked, this, &StampeProd::cmbAnnulla_Click);
    connect(cmbImposta, &QPushButton::clicked, this, &StampeProd::cmbImposta_Click);
    connect(cboTipo, &widgets::CodedCombo::Click, this, &StampeProd::CaricaComboSottoTipo);
    installaMeccanicaInput();
    // Qt calls the filter installed last first, so this one sees a key before any filter put on
    // these boxes earlier.
    for (QWidget* w : std::initializer_list<QWidget*>{cboTipo, cboStipo, Text1})
        w->installEventFilter(this);

    ClsMultilingua().CambiaLingua(this);
    CaricaComboTipo();
}

StampeProd::~StampeProd() = default;

void StampeProd::CaricaComboTipo()
{
    RiempiComboElenco(cboTipo, QStringLiteral("SELECT * FROM T_TipoProdotto WHERE Id_Tipo <> ? ORDER BY Id_Tipo"),
                      QStringLiteral("Id_Tipo"), {kTipoRicetteBase});
    // The subtypes listed so far may belong to a type no longer selected, so they are reloaded
    // with the types.
    CaricaComboSottoTipo();
}

void StampeProd::CaricaComboSottoTipo()
{
    const QString tipo = cboTipo->SelectedCode();
    if (cboTipo->ListIndex() < 0) {
        cboStipo->Clear();
        return;
    }
    // The values follow the order of the placeholders: the excluded type first, then the selected
    // one.
    RiempiComboElenco(cboStipo,
                      QStringLiteral("SELECT * FROM T_SottoTipoProdotto WHERE Id_Tipo <> ? AND Id_Tipo = ? "
                                     "ORDER BY Id_SottoTipo"),
                      QStringLiteral("Id_SottoTipo"), {kTipoRicetteBase, tipo});
}

void StampeProd::setTestMenu(const QString& modo)
{
    // Stored before the check below, so a mode without a caption entry replaces the old one while
    // the boxes, caption and menu commands stay as they were.
    m_modo = modo;
    const int entrata = elenchi::EntrataTitoloProd(modo);
    if (entrata == 0)
        return;
    const bool movimenti = modo == QLatin1String("M");
    Text1->setVisible(movimenti);
    pnl1_0->setVisible(movimenti);
    Check1->setVisible(movimenti);
    setWindowTitle(TestoMessaggio(entrata));
    const QString voce = elenchi::VoceProd(modo);
    for (const QString& v : {QStringLiteral("Menu_03_01_01"), QStringLiteral("Menu_03_01_02"),
                             QStringLiteral("Menu_03_01_03")})
        shell::AbilitaVoceMenu(v, v == voce);
}

elenchi::FiltriProdotti StampeProd::Filtri() const
{
    elenchi::FiltriProdotti f;
    // The date and the check are read even while hidden; the mode handed to FormulaStampeProd
    // beside them tells which list they are for.
    f.tipo = cboTipo->SelectedCode();
    f.sottotipo = cboStipo->SelectedCode();
    f.scadenza = Text1->text();
    f.sottoscorta = Check1->isChecked();
    return f;
}

void StampeProd::cmbStampa_Click()
{
    const std::optional<elenchi::Elenco> elenco = elenchi::ElencoStampeProd(m_modo);
    if (!elenco)
        return;
    // The expiry limit counts in "M" only; a date never checked (Alt+S, a
    // paste) is checked now, and a wrong one prints nothing.
    if (m_modo == QLatin1String("M") && !m_date.primaDiStampare(Text1))
        return;
    StampaReport(G().Impostazioni.PercorsoArchivi + elenco->modello, elenco->titolo,
                 elenchi::FormulaStampeProd(m_modo, Filtri()));
}

void StampeProd::cmbAnnulla_Click()
{
    // Empties the filters only: the window stays open and keeps its mode.
    cboTipo->setListIndex(-1);
    cboStipo->setListIndex(-1);
    Text1->clear();
    Check1->setChecked(false);
}

void StampeProd::cmbImposta_Click()
{
    ImpostaStampante(this);
}

bool StampeProd::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Backspace on a combo takes its selection away. On Text1 the cast fails and the key goes
        // on to delete a character.
        if (k->key() == Qt::Key_Backspace) {
            if (auto* c = qobject_cast<widgets::CodedCombo*>(o)) {
                c->setListIndex(-1);
                return true;
            }
        } else if (o == Text1) {
            // Digits and "/" only; the control keys (moves, Enter, Tab,
            // shortcuts) go on as usual.
            const QString t = k->text();
            // "5" and "/" pass, "a" and "-" are swallowed. The limit of 128 is needed because
            // isDigit also accepts the digits of other scripts.
            if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && !(t.at(0).isDigit() && t.at(0).unicode() < 128) && t.at(0) != QLatin1Char('/'))
                return true;
        }
    }
    // Leaving the box checks the date, but not when the focus goes because the window or the box
    // has been hidden. The event still goes on to the base class.
    if (o == Text1 && e->type() == QEvent::FocusOut && isVisible() && Text1->isVisible())
        m_date.uscita(Text1);
    return FinestraLavoro::eventFilter(o, e);
}

void StampeProd::closeEvent(QCloseEvent* e)
{
    for (const QString& v : {QStringLiteral("Menu_03_01_01"), QStringLiteral("Menu_03_01_02"),
                             QStringLiteral("Menu_03_01_03")})
        shell::AbilitaVoceMenu(v, true);
    FinestraLavoro::closeEvent(e);
}
