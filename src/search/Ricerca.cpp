/*
 * Drives the search window, where eight tabs of filter boxes and one result list take turns in the
 * same place. Apply reads the current tab into its filter structure, has the query builders turn
 * that into a statement and leaves it in the globals. It then either calls an open menu editor or
 * keeps its own copy and fills the list from it. The entity code that comes with the statement
 * picks the columns, the row reader and the messages. New search brings the filters back as they
 * were left, and an event filter judges keys, amounts and dates in the boxes.
 */
#include "search/Ricerca.h"
#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/ComboArchivio.h"
#include "services/Lingua.h"

#include "search/QueryRicerca.h"
#include "search/RegoleInput.h"

#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "costing/PrezzoPorzione.h"
#include "printing/StampaReport.h"
#include "services/Formato.h"
#include "services/Input.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/StatoMessaggio.h"
#include "services/Passo.h"
#include "services/RicaricaSilenziosa.h"
#include "shell/LettureFinestre.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

#include <QApplication>
#include <QHash>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <bit>

namespace search {

namespace {

using widgets::CodedCombo;

// The properties by which a lookup list keeps its "all" entry's caption row
// and Italian text.
constexpr const char* kChiaveTutti = "chiaveTutti";
constexpr const char* kTestoTutti = "testoTutti";

// The pages' builder: captioned boxes on a grid of two columns.
class Pagina {
public:
    // Boxes close together, so the tallest page shows whole in the frame's
    // work area instead of scrolling.
    Pagina(QFrame* frame) : m_griglia(new QGridLayout(frame)) { m_griglia->setVerticalSpacing(2); }

    // Puts a titled group box in the next free cell of the two-column grid. The number becomes
    // part of the object name (Frame2_9); Option1_Click() finds the frames it shows and hides by
    // that name, so a number cannot be changed here alone.
    QGroupBox* box(int indice, const QString& titolo, bool intera = false)
    {
        auto* g = new QGroupBox(titolo);
        g->setObjectName(QStringLiteral("Frame2_%1").arg(indice));
        (new QHBoxLayout(g))->setContentsMargins(6, 2, 6, 2);
        // A full-width box needs both columns. If the left one is already taken, the row is closed
        // first and its right cell stays empty.
        if (intera && m_colonna == 1)
            a_capo();
        m_griglia->addWidget(g, m_riga, m_colonna, 1, intera ? 2 : 1);
        // A full-width box ends its row at once, a narrow one only when it has filled the second
        // column. From column 0 the counter goes to 1 and the row stays open; from column 1 it
        // reaches 2 and wraps.
        if (intera || ++m_colonna == 2)
            a_capo();
        return g;
    }
    QLineEdit* testo(int box, const QString& titolo, const QString& nome, int limite, bool destra = false,
                     bool intera = false)
    {
        QGroupBox* g = this->box(box, titolo, intera);
        return dentro(g, nome, limite, destra);
    }
    static QLineEdit* dentro(QGroupBox* g, const QString& nome, int limite, bool destra)
    {
        auto* t = new QLineEdit(g);
        t->setObjectName(nome);
        // A limit of 0 leaves Qt's own default length. The limit matters again when the focus
        // leaves an amount box, where a formatted figure longer than it is not written back.
        if (limite > 0)
            t->setMaxLength(limite);
        if (destra)
            t->setAlignment(Qt::AlignRight);
        g->layout()->addWidget(t);
        return t;
    }
    // A range: one box, two boxes with their small labels "Da" and "a".
    std::pair<QLineEdit*, QLineEdit*> intervallo(int box, const QString& titolo, int etichettaDa,
                                                  const QString& da, const QString& nomeDa, int etichettaA,
                                                  const QString& a, const QString& nomeA, int limite)
    {
        QGroupBox* g = this->box(box, titolo);
        auto etichetta = [&](int n, const QString& t) {
            auto* l = new QLabel(t, g);
            l->setObjectName(QStringLiteral("Label1_%1").arg(n));
            g->layout()->addWidget(l);
        };
        if (etichettaDa >= 0)
            etichetta(etichettaDa, da);
        QLineEdit* e1 = dentro(g, nomeDa, limite, true);
        if (etichettaA >= 0)
            etichetta(etichettaA, a);
        QLineEdit* e2 = dentro(g, nomeA, limite, true);
        return {e1, e2};
    }
    CodedCombo* lista(int box, const QString& titolo, const QString& nome, bool modificabile = false)
    {
        QGroupBox* g = this->box(box, titolo);
        auto* c = new CodedCombo(g);
        c->setObjectName(nome);
        if (modificabile)
            ElencoDigitabile(c);
        g->layout()->addWidget(c);
        return c;
    }
    QCheckBox* spunta(const QString& nome, const QString& titolo)
    {
        auto* c = new QCheckBox(titolo);
        c->setObjectName(nome);
        m_griglia->addWidget(c, m_riga, m_colonna);
        if (++m_colonna == 2)
            a_capo();
        return c;
    }
    // Gives the spare height to a row below the last box, so the boxes stay packed at the top. It
    // must be called after the last box, since it goes by the row reached so far.
    void fine() { m_griglia->setRowStretch(m_riga + 1, 1); }

private:
    void a_capo() { ++m_riga; m_colonna = 0; }
    QGridLayout* m_griglia;
    int m_riga = 0;
    int m_colonna = 0;
};

const char* const kMesi[12] = {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                               "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};

// Control groups of the key rules.
const QStringList kImporti = {"txtCostoDa", "txtCostoA", "txtKcalR", "txtRicarico", "txtPrezzoVDA",
                              "txtPrezzoVA", "TxtCostoCopDa", "TxtCostoCopA", "TxtPrezzoCopDa", "TxtPrezzoCopA"};
const QStringList kSeparatore = {"Text1_2", "Text1_3"};
// Shown as "###,##0.00" when the focus leaves them. testo() applies the same format when it reads
// them, so adding a name here changes the searched figure as well as the look.
const QStringList kFormatoImporto = {"Text1_2", "Text1_3", "Text1_5", "Text1_6"};
const QStringList kDate = {"Data", "txtDataR"};
// One name for each tab, in tab order, because fuocoPrimoCampo() takes the tab index straight as
// the position here.
const QStringList kPrimoCampo = {"txtDescrizione", "txtDescrizioneR", "TxtDescrizioneM", "TxtDescrizioneP",
                                 "txtCodice", "NrDocumento", "txtNRettifica", "txtRagSoc"};
const QStringList kMenuScheda = {"mnuProdotti", "MnuRicette", "MnuMenu", "MnuPreventivi",
                                 "MnuFornitore", "MnuCarico", "MnuRettifica", "MnuRubrica"};

// Reads a list's choice as position and code. With no list or nothing chosen the code keeps its
// default. The "all" entry is handed on with its code "*", and telling it from a real code is left
// to the query builders.
Scelta scelta(const CodedCombo* c)
{
    Scelta s;
    if (!c)
        return s;
    s.indice = c->ListIndex();
    if (s.indice >= 0)
        s.codice = c->Code(s.indice);
    return s;
}

// A box's text; a number box's figure as the box reads it, written plainly
// ("1.234,50" is 1234,5), so that the criterion is the figure the cook sees.
// An amount shown with two decimals once left is searched as it shows.
QString testo(const QObject* w, const char* nome)
{
    const auto* t = w->findChild<QLineEdit*>(QLatin1String(nome));
    if (!t)
        return QString();
    const CasellaNumero* c = CasellaNumero::di(t);
    // The format is applied here too, so a box that still has the focus gives the same criterion
    // as one already left and reformatted.
    if (c && c->cifra() && kFormatoImporto.contains(QLatin1String(nome))) {
        if (const std::optional<double> mostrato = NumeroDigitato(FormatoImporto(t->text()))) {
            // The shortest form that reads back to the same number, without exponent: 12.10
            // becomes "12.1", then "12,1" with the comma as the only separator.
            QString s = QString::number(*mostrato, 'f', QLocale::FloatingPointShortest);
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
    }
    return TestoLetto(t);
}

bool spuntato(const QObject* w, const QString& nome)
{
    const auto* c = w->findChild<QCheckBox*>(nome);
    return c && c->isChecked();
}

// Width in pixels of a width given in twips (a negative one shows nothing).
int px(int twips) { return qMax(0, twips / TwipsPerPixel); }

} // namespace

// ---------------------------------------------------------------- building

Ricerca::Ricerca(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"), parent)
{
    setObjectName(QStringLiteral("Ricerca"));
    setWindowTitle(QStringLiteral(" Ricerca avanzata"));
    costruisci();

    // Entries that can be called by name from outside, in the way cmdApplica_Click() calls the
    // menu window's CaricaLista. A reload that carries the Silenziosa argument runs the same query
    // again but writes neither the count nor the nothing-found message.
    procedura(proc::CaricaLista, [this](const QVariantList& a) {
        CaricaLista(!a.contains(QVariant(proc::Silenziosa)));
    });
    procedura(proc::ChiaviRicerca, [this] {
        QStringList chiavi;
        for (const widgets::ListItem& i : lstRicette->Items())
            chiavi << i.Key();
        return chiavi;
    });
    // The selected row as key, text and then the further columns. Column 0 is the text itself, so
    // the loop starts at 1: a product row with its three columns gives four strings. Nothing
    // selected gives an empty list.
    procedura(proc::RigaRicerca, [this] {
        QStringList riga;
        const widgets::ListItem i = lstRicette->SelectedItem();
        if (!i)
            return riga;
        riga << i.Key() << i.Text();
        for (int c = 1; c < lstRicette->ColumnCount(); ++c)
            riga << i.SubItem(c);
        return riga;
    });
    procedura(proc::SchedaRicerca, [this] { return SSTab1->currentIndex(); });
    procedura(proc::FuocoRicerca, [this] { fuocoPrimoCampo(SSTab1->currentIndex()); });
    procedura(proc::RicettaSelezionata, [this] { return RicettaSelezionata(); });

    ClsMultilingua().CambiaLingua(this);
    installaMeccanicaInput();

    // The lookup lists, in the designed order.
    const std::pair<const char*, const char*> liste[] = {
        {"cboResp", "T_Responsabile"}, {"cboForn", "Fornitori"}, {"cboCategoria", "T_Categorie"},
        {"cboPortata", "T_Portate"}, {"cboRegione", "T_Regioni"}, {"cboStagione", "T_Stagioni"},
        {"cboTipo", "T_TipoProdotto"}, {"cboStipo", "T_SottoTipoProdotto"}, {"CboTipoM", "T_TipoMenu"},
        {"CboTipoMPr", "T_TipoMenu"}, {"cboFornitore", "Fornitori"}, {"cboResponsabile", "T_Responsabile"},
        {"cboTipoDocumento", "T_Documenti"}};
    // Held false for the whole load. CaricaCombo() puts back the value it found, so the flag stays
    // false between two lists and turns true only after the last one.
    G().DatiCaricati = false;
    // cboStipo comes out empty here, because its entries depend on a type and none is chosen yet.
    // The two product lists are absent because they are filled each time they drop down.
    for (const auto& [lista, tabella] : liste) {
        // A list that cannot be read stays empty; the window still opens.
        Passo([&] { CaricaCombo(QLatin1String(tabella), campo<CodedCombo>(QLatin1String(lista))); });
    }
    G().DatiCaricati = true;
    SSTab1->setCurrentIndex(0);
    // The first tab is already current, so setting index 0 emits no signal. This call by hand
    // enables page 0, disables the other seven and places the focus.
    SSTab1_Click(0);

    connect(this, &FinestraLavoro::attivata, this, &Ricerca::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, &Ricerca::Form_Deactivate);
}

Ricerca::~Ricerca()
{
    // Code 8 is the state this window also asks for when no recipe rows are listed. Passo is there
    // to keep a failure from leaving the destructor.
    Passo([] { shell::ConfiguraTasti_Menu(8); });
}

// Builds the pages, then the result view and the buttons, and at the end installs event filters
// and number boxes. Those last steps walk the finished controls or find them by name, so a box
// added after them would be left without key rules.
void Ricerca::costruisci()
{
    auto* principale = new QVBoxLayout(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0xC0, 0xC0));
    setPalette(pal);

    // Two pages in one place: the tabs with the filters and the panel with the results.
    // cmdApplica_Click() and CmdNuovaRic_Click() switch between them.
    m_vista = new QStackedWidget(this);
    principale->addWidget(m_vista, 1);

    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Every archive's tab in sight, never behind scroll arrows: the window
    // is at least as wide as its tabs in either language.
    SSTab1->setUsesScrollButtons(false);
    m_vista->addWidget(SSTab1);
    const char* const schede[8] = {"Prodotti", "Ricette", " Menu", "Preventivi", "Fornitori",
                                   "Carico/Scarico", "Rettifiche", "Rubrica"};
    for (int i = 0; i < 8; ++i) {
        Frame1[i] = new QFrame;
        Frame1[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        // A page taller than the frame scrolls instead of clipping its boxes.
        auto* scorri = new QScrollArea;
        scorri->setObjectName(QStringLiteral("scorriFrame1_%1").arg(i));
        scorri->setFrameShape(QFrame::NoFrame);
        scorri->setWidgetResizable(true);
        scorri->setFocusPolicy(Qt::NoFocus);   // Tab goes to the boxes, not to the panel around them
        scorri->setWidget(Frame1[i]);
        SSTab1->addTab(scorri, QString::fromUtf8(schede[i]));
    }

    // Page 0, products.
    {
        Pagina p(Frame1[0]);
        p.testo(9, QStringLiteral("Descrizione"), QStringLiteral("txtDescrizione"), 255, false, true);
        p.lista(13, QStringLiteral("Tipo"), QStringLiteral("cboTipo"));
        p.lista(14, QStringLiteral("Sottotipo"), QStringLiteral("cboStipo"));
        p.lista(22, QStringLiteral("Fornitore"), QStringLiteral("cboForn"));
        p.testo(23, QStringLiteral("Codice a Barre"), QStringLiteral("txtCodiceBarre"), 255);
        p.testo(24, QStringLiteral("Scorta Minima"), QStringLiteral("Text1_0"), 10, true);
        p.testo(25, QStringLiteral("Giacenza"), QStringLiteral("Text1_1"), 10, true);
        p.spunta(QStringLiteral("chkCongelato"), QStringLiteral("Congelato"));
        p.spunta(QStringLiteral("chkDeperibile"), QStringLiteral("Deperibile"));
        p.testo(26, QStringLiteral("Costo DA"), QStringLiteral("Text1_2"), 10, true);
        p.testo(27, QStringLiteral("A"), QStringLiteral("Text1_3"), 10, true);
        p.testo(53, QStringLiteral("% Ricarico"), QStringLiteral("Text1_4"), 5, true);
        p.testo(54, QStringLiteral("Prezzo Vendita DA"), QStringLiteral("Text1_5"), 10, true);
        p.testo(55, QStringLiteral("A"), QStringLiteral("Text1_6"), 10, true);
        p.fine();
    }
    // Page 1, recipes.
    {
        Pagina p(Frame1[1]);
        p.testo(10, QStringLiteral("Descrizione"), QStringLiteral("txtDescrizioneR"), 255, false, true);
        p.lista(0, QStringLiteral("Categoria"), QStringLiteral("cboCategoria"));
        p.lista(5, QStringLiteral("Regione"), QStringLiteral("cboRegione"));
        p.lista(2, QStringLiteral("Portata"), QStringLiteral("cboPortata"));
        p.testo(6, QStringLiteral("Territorio"), QStringLiteral("txtTerritorio"), 255);
        p.lista(3, QStringLiteral("Stagione"), QStringLiteral("cboStagione"));
        // Filled by hand because two check boxes share one frame. Their numbers start at 1, and
        // both filtriRicette() and riempiRiga() look them up by these names.
        QGroupBox* base = p.box(1, QStringLiteral("Ricetta Base"));
        for (int i = 1; i <= 2; ++i) {
            auto* c = new QCheckBox(i == 1 ? QStringLiteral("Cucina") : QStringLiteral("Pasticceria"), base);
            c->setObjectName(QStringLiteral("chkBase_%1").arg(i));
            base->layout()->addWidget(c);
        }
        QGroupBox* mesi = p.box(7, QStringLiteral("Mesi"), true);
        // box() has already given the frame a row layout, and a widget holds only one. The old one
        // must go before the grid can be installed.
        delete mesi->layout();
        auto* gm = new QGridLayout(mesi);
        gm->setContentsMargins(6, 2, 6, 2);
        gm->setVerticalSpacing(0);
        for (int i = 1; i <= 12; ++i) {
            auto* c = new QCheckBox(QString::fromLatin1(kMesi[i - 1]), mesi);
            c->setObjectName(QStringLiteral("chkMesi_%1").arg(i));
            c->setProperty("Tag", QString::fromLatin1(kMesi[i - 1]));
            // Two rows of six: January to June fill row 0, then July (i = 7) gives 6 / 6 = 1 and 6
            // % 6 = 0, the start of row 1.
            gm->addWidget(c, (i - 1) / 6, (i - 1) % 6);
        }
        p.intervallo(4, QStringLiteral("Costo porzione"), 1, QStringLiteral("Da"), QStringLiteral("txtCostoDa"), 2,
                     QStringLiteral("a"), QStringLiteral("txtCostoA"), 7);
        p.testo(20, QStringLiteral("Kilocalorie porzione"), QStringLiteral("txtKcalR"), 10);
        p.spunta(QStringLiteral("chkVegetariana"), QStringLiteral("Vegetariana"));
        p.testo(57, QStringLiteral("% Ricarico"), QStringLiteral("txtRicarico"), 10, true);
        p.intervallo(56, QStringLiteral("Prezzo Vendita"), 0, QStringLiteral("Da"), QStringLiteral("txtPrezzoVDA"), 7,
                     QStringLiteral("a"), QStringLiteral("txtPrezzoVA"), 7);
        p.testo(8, QStringLiteral("Ingredienti - Inserire uno o più ingredienti separati da una virgola"),
                QStringLiteral("txtIngrediente"), 255, false, true);
        p.fine();
    }
    // Page 2, menus.
    {
        Pagina p(Frame1[2]);
        p.testo(15, QStringLiteral("Descrizione"), QStringLiteral("TxtDescrizioneM"), 255, false, true);
        p.lista(12, QStringLiteral("Tipo di menu"), QStringLiteral("CboTipoM"));
        p.testo(11, QStringLiteral("Numero coperti"), QStringLiteral("TxtCoperti"), 7, true);
        p.intervallo(16, QStringLiteral("Costo coperto"), 3, QStringLiteral("Da"), QStringLiteral("TxtCostoCopDa"), 4,
                     QStringLiteral("a"), QStringLiteral("TxtCostoCopA"), 10);
        p.fine();
    }
    // Page 3, quotes.
    {
        Pagina p(Frame1[3]);
        p.testo(18, QStringLiteral("Descrizione"), QStringLiteral("TxtDescrizioneP"), 255, false, true);
        p.lista(19, QStringLiteral("Tipo di menu"), QStringLiteral("CboTipoMPr"));
        p.intervallo(17, QStringLiteral("Prezzo finale del coperto"), 6, QStringLiteral("Da"),
                     QStringLiteral("TxtPrezzoCopDa"), 5, QStringLiteral("a"), QStringLiteral("TxtPrezzoCopA"), 10);
        p.spunta(QStringLiteral("ChkAccettato"), QStringLiteral("Accettato"));
        p.fine();
    }
    // Page 4, suppliers.
    {
        Pagina p(Frame1[4]);
        p.testo(31, QStringLiteral("Codice"), QStringLiteral("txtCodice"), 0);
        p.testo(32, QStringLiteral("Descrizione"), QStringLiteral("txtDesc"), 0);
        p.testo(30, QStringLiteral("Località"), QStringLiteral("txtLocalita"), 0);
        p.testo(29, QStringLiteral(" Partita IVA"), QStringLiteral("txtPartitaIVA"), 0);
        p.testo(28, QStringLiteral(" Persona"), QStringLiteral("txtPersona"), 0);
        p.fine();
    }
    // Page 5, stock receipts and issues.
    {
        Pagina p(Frame1[5]);
        QGroupBox* tipo = p.box(38, QStringLiteral("Tipo Operazione"));
        for (int i = 0; i < 2; ++i) {
            Option1[i] = new QRadioButton(i == 0 ? QStringLiteral("Carico") : QStringLiteral("Scarico"), tipo);
            Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
            tipo->layout()->addWidget(Option1[i]);
            // Switching the choice makes both buttons emit toggled, one going off and one coming
            // on. Reacting only to the one that comes on runs Option1_Click() once per change.
            connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
        }
        Option1[0]->setChecked(true);
        p.testo(36, QStringLiteral("Numero Documento"), QStringLiteral("NrDocumento"), 0);
        p.testo(35, QStringLiteral("Data "), QStringLiteral("Data"), 0, true);
        p.lista(37, QStringLiteral("Tipo Documento"), QStringLiteral("cboTipoDocumento"));
        p.lista(34, QStringLiteral("Fornitore"), QStringLiteral("cboFornitore"));
        p.lista(39, QStringLiteral("Responsabile"), QStringLiteral("cboResponsabile"), true);
        p.lista(33, QStringLiteral("Prodotto"), QStringLiteral("cboProdotto"), true);
        p.fine();
        // The call set off by setChecked above came before the supplier and responsible frames
        // existed and found nothing to hide. This one sets them for the default choice: supplier
        // shown, responsible person hidden.
        Option1_Click();
    }
    // Page 6, adjustments.
    {
        Pagina p(Frame1[6]);
        p.testo(40, QStringLiteral("Numero Rettifica"), QStringLiteral("txtNRettifica"), 0);
        p.testo(41, QStringLiteral("Data "), QStringLiteral("txtDataR"), 0);
        p.lista(42, QStringLiteral("Responsabile"), QStringLiteral("cboResp"));
        p.lista(43, QStringLiteral("Prodotto"), QStringLiteral("cboProd"), true);
        p.fine();
    }
    // Page 7, address book.
    {
        Pagina p(Frame1[7]);
        const std::tuple<int, const char*, const char*> campi[] = {
            {46, "Ragione Sociale ", "txtRagSoc"}, {45, "Cognome ", "txtCognome"}, {44, "Nome ", "txtNome"},
            {47, "Località ", "txtLocRubrica"}, {48, "Telefono ", "txtTelefono"}, {49, "Cellulare ", "txtCellulare"},
            {50, "E_Mail ", "txtEmail"}, {51, "Partita IVA ", "txtPIVA"}, {52, "Codice Fiscale ", "txtCodiceFiscale"}};
        for (const auto& [box, titolo, nome] : campi)
            p.testo(box, QString::fromUtf8(titolo), QLatin1String(nome), 255);
        p.fine();
    }

    // The result view, in the same place.
    pnlLista = new QFrame;
    pnlLista->setObjectName(QStringLiteral("pnlLista"));
    pnlLista->setFrameShape(QFrame::Panel);
    pnlLista->setFrameShadow(QFrame::Sunken);
    auto* ll = new QVBoxLayout(pnlLista);
    ll->setContentsMargins(4, 4, 4, 4);
    lstRicette = new widgets::KeyedList(pnlLista);
    lstRicette->setObjectName(QStringLiteral("lstRicette"));
    // Right click: the current tab's context menu, with or without rows.
    lstRicette->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the list's viewport, not of the list, so the
    // viewport does the mapping to the screen.
    connect(lstRicette, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        MenuPopUp::MostraPerRicerca(this, lstRicette->viewport()->mapToGlobal(p));
    });
    ll->addWidget(lstRicette);
    m_vista->addWidget(pnlLista);
    pnlLista->setEnabled(false);

    auto* piede = new QHBoxLayout;
    principale->addLayout(piede);
    lblInfo = new QLabel(QStringLiteral("Selezionare una o più condizioni di ricerca e confermare con Applica"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont f = lblInfo->font();
    f.setBold(true);
    lblInfo->setFont(f);
    // Black on the window's teal: white there reads at 2.3:1 only.
    QPalette lp = lblInfo->palette();
    lp.setColor(QPalette::WindowText, Qt::black);
    lblInfo->setPalette(lp);
    piede->addWidget(lblInfo, 1);
    cmdStampa = new QPushButton(QStringLiteral("Stam&pa"));
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdStampa->hide();
    piede->addWidget(cmdStampa);
    cmdApplica = new QPushButton(QStringLiteral("&Applica"));
    cmdApplica->setObjectName(QStringLiteral("cmdApplica"));
    piede->addWidget(cmdApplica);
    CmdNuovaRic = new QPushButton(QStringLiteral("Nuo&va ricerca"));
    CmdNuovaRic->setObjectName(QStringLiteral("CmdNuovaRic"));
    CmdNuovaRic->setEnabled(false);
    CmdNuovaRic->hide();
    piede->addWidget(CmdNuovaRic);

    connect(cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(CmdNuovaRic, &QPushButton::clicked, this, [this] { CmdNuovaRic_Click(); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { SSTab1_Click(i); });
    connect(lstRicette, &widgets::KeyedList::ItemClick, this, [this] { lstRicette_Click(); });
    connect(lstRicette, &widgets::KeyedList::DblClick, this, [this] { lstRicette_Click(); });

    // Key rules, formats and checks on the filter boxes.
    for (QLineEdit* t : findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(t->parentWidget()))
            continue;
        t->installEventFilter(this);
    }
    // The number criteria are number boxes like every other of the program:
    // one reading, chords never typed as letters, a paste judged as typing,
    // a figure no kitchen has refused by the box's name. The window's own
    // key rules keep judging the characters of the boxes that have them.
    for (const QString& nome : kImporti + kSeparatore + QStringList{QStringLiteral("TxtCoperti")}) {
        const bool intero = nome == QLatin1String("TxtCoperti");
        // the amounts take the two decimals the window's keys let in: a
        // third is refused in words, never dropped unseen
        CasellaNumero::installa(campo<QLineEdit>(nome), intero ? RegolaNumero::Intero() : RegolaNumero::Importo(2))
            ->tastiDellaFinestra();
    }
    for (const char* nome : {"Text1_0", "Text1_4", "Text1_5", "Text1_6"})
        CasellaNumero::installa(campo<QLineEdit>(QLatin1String(nome)), RegolaNumero::Importo());
    // stock on hand goes below zero when more is issued than was received
    CasellaNumero::installa(campo<QLineEdit>(QStringLiteral("Text1_1")), RegolaNumero::ConSegno());
    // The two boxes of a range are told apart by their names. A range in
    // one frame: the frame's criterion and the small caption before each box
    // ("Costo porzione Da", "Costo porzione a"). A product's upper bound, in
    // a frame of its own titled only "A": the lower bound's criterion first
    // ("Costo DA … A").
    {
        // Captions are worked out when asked for, not stored, so after a change of language they
        // follow the titles and labels then on screen.
        auto titolo = [](const QLineEdit* e) {
            auto* g = e ? qobject_cast<QGroupBox*>(e->parentWidget()) : nullptr;
            return g ? g->title().trimmed() : QString();
        };
        const std::pair<const char*, const char*> estremi[] = {
            {"txtCostoDa", "Label1_1"},     {"txtCostoA", "Label1_2"},     {"txtPrezzoVDA", "Label1_0"},
            {"txtPrezzoVA", "Label1_7"},    {"TxtCostoCopDa", "Label1_3"}, {"TxtCostoCopA", "Label1_4"},
            {"TxtPrezzoCopDa", "Label1_6"}, {"TxtPrezzoCopA", "Label1_5"}};
        for (const auto& [nome, etichetta] : estremi) {
            auto* e = campo<QLineEdit>(QLatin1String(nome));
            QPointer<QLabel> l = findChild<QLabel*>(QLatin1String(etichetta));
            if (CasellaNumero* c = CasellaNumero::di(e))
                c->impostaDidascalia([titolo, e, l] { return titolo(e) + QLatin1Char(' ') + (l ? l->text().trimmed() : QString()); });
        }
        const std::pair<const char*, const char*> superiori[] = {{"Text1_3", "Text1_2"}, {"Text1_6", "Text1_5"}};
        for (const auto& [nome, prima] : superiori) {
            auto* e = campo<QLineEdit>(QLatin1String(nome));
            auto* p = campo<QLineEdit>(QLatin1String(prima));
            if (CasellaNumero* c = CasellaNumero::di(e))
                c->impostaDidascalia([titolo, e, p] { return titolo(p) + QStringLiteral(" … ") + titolo(e); });
        }
    }
    for (CodedCombo* c : findChildren<CodedCombo*>()) {
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    auto* tipo = campo<CodedCombo>(QStringLiteral("cboTipo"));
    connect(tipo, &CodedCombo::Click, this, [this] {
        Passo([&] { CaricaCombo(QStringLiteral("T_SottoTipoProdotto"), campo<CodedCombo>(QStringLiteral("cboStipo"))); });
    });
    for (const char* nome : {"cboProd", "cboProdotto"}) {
        auto* l = campo<CodedCombo>(QLatin1String(nome));
        connect(l, &CodedCombo::DropDown, this, [this, l] { apriListaProdotti(l); });
    }
    setMinimumSize(445, 437);
}

// Asks for room for the largest page, not just the one showing. With the current page at 460 x 300
// and the widest and tallest pages at 500 and 420, the hint grows by 40 and 120.
QSize Ricerca::sizeHint() const
{
    QSize voluta = FinestraLavoro::sizeHint();
    const QWidget* pagina = SSTab1->currentWidget();
    if (!pagina)
        return voluta;
    QSize pagine;
    for (const QFrame* f : Frame1)
        pagine = pagine.expandedTo(f->sizeHint());
    // the pages' extra over the page shown, the window around it as it is
    const QSize attuale = pagina->sizeHint();
    return voluta + QSize(qMax(0, pagine.width() - attuale.width()), qMax(0, pagine.height() - attuale.height()));
}

// ---------------------------------------------------------------- lookup lists

void Ricerca::CaricaCombo(const QString& tabella, widgets::CodedCombo* lista)
{
    if (!lista)
        return;
    // What differs between the lookup tables. Order and code can be different columns: T_Documenti
    // sorts by Id_Documento but hands out Codice, and T_Regioni sorts by name.
    struct Tabella {
        const char* select;
        const char* ordine;
        const char* codice;
        const char* tutti;      // the "all" entry, in Italian
        const char* chiave;     // its caption row
    };
    // The document types carry Codice, the column stock documents store.
    static const QHash<QString, Tabella> tabelle = {
        {"T_Responsabile", {"Descrizione, Codice", "Codice", "Codice", "Tutti i responsabili", "TuttiResponsabili"}},
        {"Fornitori", {"Descrizione, Codice", "IdFornitore", "Codice", "Tutti i fornitori", "TuttiFornitori"}},
        {"T_Categorie", {"Descrizione, Id_Categoria", "Id_Categoria", "Id_Categoria", "Tutte le categorie",
                         "TutteCategorie"}},
        {"T_Portate", {"Descrizione, Id_Portata", "Id_Portata", "Id_Portata", "Tutte le portate", "TuttePortate"}},
        {"T_Regioni", {"Descrizione, Id_Regione", "Descrizione", "Id_Regione", "Tutte le regioni", "TutteRegioni"}},
        {"T_Stagioni", {"Descrizione, Id_Stagione", "Id_Stagione", "Id_Stagione", "Tutte le stagioni",
                        "TutteStagioni"}},
        {"T_TipoProdotto", {"Descrizione, Id_Tipo", "Id_Tipo", "Id_Tipo", "Tutti i tipi", "TuttiTipi"}},
        {"T_SottoTipoProdotto", {"Descrizione, Id_SottoTipo", "Id_SottoTipo", "Id_SottoTipo", "Tutti i sottotipi",
                                 "TuttiSottotipi"}},
        {"T_TipoMenu", {"Descrizione, Id_TipoMenu", "Id_TipoMenu", "Id_TipoMenu", "Tutti i tipi", "TuttiTipi"}},
        {"T_Documenti", {"Descrizione, Codice", "Id_Documento", "Codice", "Tutti i tipi", "TuttiTipi"}},
    };
    const auto it = tabelle.constFind(tabella);
    if (it == tabelle.cend())
        return;
    // The flag goes back to the value found here on every way out, the early return and an
    // exception included, because a destructor does it.
    const bool prima = G().DatiCaricati;
    G().DatiCaricati = false;
    struct Ripristina {
        bool v;
        ~Ripristina() { G().DatiCaricati = v; }
    } ripristina{prima};
    // Clearing must not look like a choice by the user: on cboTipo a Click would set off a reload
    // of the subtypes.
    lista->blockSignals(true);
    lista->Clear();
    if (lista->isEditable())
        lista->setEditText(QString());
    // Signals come back before the query, so the early return or a query that fails to open leaves
    // an empty list that still answers.
    lista->blockSignals(false);
    QString where;
    QVariantList parametri;
    if (tabella == QLatin1String("T_TipoProdotto")) {
        where = QStringLiteral(" WHERE Id_Tipo <> '300'");
    } else if (tabella == QLatin1String("T_SottoTipoProdotto")) {
        auto* tipo = campo<CodedCombo>(QStringLiteral("cboTipo"));
        if (!tipo || tipo->ListIndex() < 0)
            return;   // no type chosen: no entries at all
        where = QStringLiteral(" WHERE Id_Tipo <> '300' AND Id_Tipo = ?");
        // With "Tutti i tipi" chosen the code is "*", which = compares as a plain character and
        // not as a pattern. No type matches it unless one is coded that way, and the list then
        // holds just its own "all" entry.
        parametri << tipo->Code(tipo->ListIndex());
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(QLatin1String(it->select), tabella, where, QLatin1String(it->ordine));
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    lista->blockSignals(true);
    // The "all" entry in the current language; the list keeps its row so a
    // switch of language finds it.
    const QString chiave = QStringLiteral("Ricerca.%1.C").arg(QLatin1String(it->chiave));
    const QString tutti = QString::fromUtf8(it->tutti);
    lista->setProperty(kChiaveTutti, chiave);
    lista->setProperty(kTestoTutti, tutti);
    // Goes in ahead of the query's rows. The code "*" is also what changeEvent() looks for when it
    // translates the entry.
    lista->AddItem(TestoLingua(chiave, tutti), QStringLiteral("*"));
    const dao::Field descrizione = rs.Fields(QStringLiteral("Descrizione"));
    const dao::Field codice = rs.Fields(QLatin1String(it->codice));
    while (!rs.Eof()) {
        const QString c = ValoreCampo(codice);
        // Code 200 of T_Portate is kept out of the list, as type 300 is by the queries above.
        if (!(tabella == QLatin1String("T_Portate") && c == QLatin1String("200")))
            lista->AddItem(ValoreCampo(descrizione), c);
        rs.MoveNext();
    }
    rs.Close();
    // Nothing is chosen after a load, not even the "all" entry, so scelta() reports no choice
    // until the user makes one.
    lista->setListIndex(-1);
    if (lista->isEditable())
        lista->setEditText(QString());
    lista->blockSignals(false);
}

// Fills a product list for the text typed in it: "Pan" searches for "Pan*", and an empty text
// leaves the list empty without a query. The entries carry no code, so the movement and adjustment
// filters pass on the description, which the query builders turn into an id.
void Ricerca::apriListaProdotti(widgets::CodedCombo* lista)
{
    // Only the products whose name begins with the typed text, and that
    // text taken literally: the archive is never loaded whole.
    const QString t = lista->currentText().trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lista->blockSignals(true);
    lista->Clear();
    lista->setEditText(t);
    try {
        if (!t.isEmpty()) {
            dao::Recordset rs = G().DB.OpenRecordset(
                QStringLiteral("SELECT Descrizione, Id_Prodotto FROM Prodotti WHERE Descrizione LIKE ? "
                               "ORDER BY Descrizione"),
                {TestoLike(t) + QStringLiteral("*")}, dao::dbOpenSnapshot);
            const dao::Field d = rs.Fields(0);
            while (!rs.Eof()) {
                lista->addItem(ValoreCampo(d));
                rs.MoveNext();
            }
            rs.Close();
            // Qt makes the first entry current when it enters an empty list. The index goes back
            // to -1 so that no product is chosen unasked; that wipes the text again, hence the
            // second setEditText.
            lista->setCurrentIndex(-1);
            lista->setEditText(t);
        }
    } catch (const std::exception& e) {
        // Caught here so that the two lines below run after a failed query as well. Override
        // cursors are stacked, and a missed restore would leave the wait cursor on for the whole
        // program.
        ErroreCritico(QString(), e);
    }
    lista->blockSignals(false);
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- filters

FiltriProdotti Ricerca::filtriProdotti() const
{
    // Gathers the page as it stands and judges nothing. The search and the printed list both start
    // from this, so a filter added here reaches both builders.
    FiltriProdotti f;
    f.descrizione = testo(this, "txtDescrizione");
    f.tipo = scelta(campo<CodedCombo>(QStringLiteral("cboTipo")));
    f.sottotipo = scelta(campo<CodedCombo>(QStringLiteral("cboStipo")));
    f.fornitore = scelta(campo<CodedCombo>(QStringLiteral("cboForn")));
    f.codiceBarre = testo(this, "txtCodiceBarre");
    f.scortaMinima = testo(this, "Text1_0");
    f.giacenza = testo(this, "Text1_1");
    f.costoDa = testo(this, "Text1_2");
    f.costoA = testo(this, "Text1_3");
    f.congelato = spuntato(this, QStringLiteral("chkCongelato"));
    f.deperibile = spuntato(this, QStringLiteral("chkDeperibile"));
    f.ricarico = testo(this, "Text1_4");
    f.prezzoVDa = testo(this, "Text1_5");
    f.prezzoVA = testo(this, "Text1_6");
    return f;
}

FiltriRicette Ricerca::filtriRicette() const
{
    FiltriRicette f;
    f.descrizione = testo(this, "txtDescrizioneR");
    f.territorio = testo(this, "txtTerritorio");
    f.costoDa = testo(this, "txtCostoDa");
    f.costoA = testo(this, "txtCostoA");
    f.ingredienti = testo(this, "txtIngrediente");
    f.categoria = scelta(campo<CodedCombo>(QStringLiteral("cboCategoria")));
    f.portata = scelta(campo<CodedCombo>(QStringLiteral("cboPortata")));
    f.regione = scelta(campo<CodedCombo>(QStringLiteral("cboRegione")));
    f.stagione = scelta(campo<CodedCombo>(QStringLiteral("cboStagione")));
    for (int i = 1; i <= 12; ++i)
        f.mesi[size_t(i - 1)] = spuntato(this, QStringLiteral("chkMesi_%1").arg(i));
    f.vegetariana = spuntato(this, QStringLiteral("chkVegetariana"));
    f.baseCucina = spuntato(this, QStringLiteral("chkBase_1"));
    f.basePasticceria = spuntato(this, QStringLiteral("chkBase_2"));
    f.kcal = testo(this, "txtKcalR");
    f.ricarico = testo(this, "txtRicarico");
    f.prezzoVDa = testo(this, "txtPrezzoVDA");
    f.prezzoVA = testo(this, "txtPrezzoVA");
    return f;
}

FiltriMenu Ricerca::filtriMenu() const
{
    // The values fill the structure by position, so their order must follow the order of its
    // fields. The quotes below have the price bounds before the menu type, here the type comes
    // first.
    return {testo(this, "TxtDescrizioneM"), scelta(campo<CodedCombo>(QStringLiteral("CboTipoM"))),
            testo(this, "TxtCoperti"), testo(this, "TxtCostoCopDa"), testo(this, "TxtCostoCopA")};
}

FiltriPreventivi Ricerca::filtriPreventivi() const
{
    return {testo(this, "TxtDescrizioneP"), testo(this, "TxtPrezzoCopDa"), testo(this, "TxtPrezzoCopA"),
            scelta(campo<CodedCombo>(QStringLiteral("CboTipoMPr"))), spuntato(this, QStringLiteral("ChkAccettato"))};
}

FiltriFornitori Ricerca::filtriFornitori() const
{
    return {testo(this, "txtCodice"), testo(this, "txtDesc"), testo(this, "txtLocalita"),
            testo(this, "txtPartitaIVA"), testo(this, "txtPersona")};
}

FiltriMovimenti Ricerca::filtriMovimenti() const
{
    FiltriMovimenti f;
    f.scarico = !Option1[0]->isChecked();
    f.numero = testo(this, "NrDocumento");
    f.data = testo(this, "Data");
    const auto* p = campo<CodedCombo>(QStringLiteral("cboProdotto"));
    // The current entry counts, not the text in the box. A name typed without an entry being
    // current gives -1 and leaves prodotto empty.
    f.prodottoIndice = p->currentIndex();
    if (f.prodottoIndice >= 0)
        f.prodotto = p->itemText(f.prodottoIndice);
    f.tipoDocumento = scelta(campo<CodedCombo>(QStringLiteral("cboTipoDocumento")));
    f.fornitore = scelta(campo<CodedCombo>(QStringLiteral("cboFornitore")));
    f.responsabile = scelta(campo<CodedCombo>(QStringLiteral("cboResponsabile")));
    return f;
}

FiltriRettifiche Ricerca::filtriRettifiche() const
{
    FiltriRettifiche f;
    f.numero = testo(this, "txtNRettifica");
    f.data = testo(this, "txtDataR");
    const auto* p = campo<CodedCombo>(QStringLiteral("cboProd"));
    f.prodottoIndice = p->currentIndex();
    if (f.prodottoIndice >= 0)
        f.prodotto = p->itemText(f.prodottoIndice);
    f.responsabile = scelta(campo<CodedCombo>(QStringLiteral("cboResp")));
    return f;
}

FiltriRubrica Ricerca::filtriRubrica() const
{
    // Nine texts of the same type by position: two of them swapped would still compile and search
    // the wrong field.
    return {testo(this, "txtRagSoc"), testo(this, "txtCognome"), testo(this, "txtNome"),
            testo(this, "txtLocRubrica"), testo(this, "txtTelefono"), testo(this, "txtCellulare"),
            testo(this, "txtEmail"), testo(this, "txtPIVA"), testo(this, "txtCodiceFiscale")};
}

// ---------------------------------------------------------------- commands

void Ricerca::mostraRifiuto(const ErroreFiltro& e)
{
    QWidget* w = findChild<QWidget*>(e.controllo());
    if (e.messaggio() == kMsgData) {
        Messaggio(QStringLiteral("16"));
    } else {
        // a number box by its own name (the two bounds of a range apart)
        QString nome = CasellaNumero::di(w) ? CasellaNumero::di(w)->nome() : QString();
        // A box that is no number box, or has no name of its own, takes the title of a group box
        // around it. The climb stops at the first one that gives a title.
        for (QWidget* p = w ? w->parentWidget() : nullptr; p && nome.isEmpty(); p = p->parentWidget())
            if (auto* g = qobject_cast<QGroupBox*>(p))
                nome = g->title().trimmed();
        MostraBox(TestoMessaggio(e.messaggio()) + QLatin1Char('\n') + nome, 48);
    }
    if (w) {
        if (auto* scorri = qobject_cast<QScrollArea*>(SSTab1->currentWidget()))
            scorri->ensureWidgetVisible(w);
        w->setFocus();
    }
}

bool Ricerca::consegnaAlMenu() const
{
    // Only while the menu editor is open, not minimised and its pick list
    // takes entries: a caller remembered from earlier is not enough.
    QWidget* menu = nullptr;
    if (!FormAperta(QStringLiteral("Menu"), &menu) || !menu)
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(menu->parentWidget());
    if ((sub && (sub->isMinimized() || !sub->isVisible())) || (!sub && (menu->isMinimized() || !menu->isVisible())))
        return false;
    return shell::ListaScelteAttiva(menu);
}

// Runs the search of the current tab. The statement is built first, then the destination is
// chosen: the menu editor when it is the caller and can take the entries, this window's own list
// otherwise.
void Ricerca::cmdApplica_Click()
{
    const int scheda = SSTab1->currentIndex();
    if (!CasellaNumero::ControllaCaselle(SSTab1->currentWidget()))
        return;
    // A copy, so that the menu tab can set it to "Main" and keep its result in this window without
    // touching the global value.
    QString chiamante = G().ChiamanteRicerca;
    Query q;
    try {
        switch (scheda) {
        case 0: q = RicercaProdotti(filtriProdotti()); break;
        case 1: q = RicercaRicette(filtriRicette()); break;
        case 2: q = RicercaMenu(filtriMenu()); chiamante = QStringLiteral("Main"); break;
        case 3: q = RicercaPreventivi(filtriPreventivi()); break;
        case 4: q = RicercaFornitori(filtriFornitori()); break;
        case 5: q = RicercaMovimenti(filtriMovimenti(), G().DB); break;
        case 6: q = RicercaRettifiche(filtriRettifiche(), G().DB); break;
        case 7: q = RicercaRubrica(filtriRubrica()); break;
        default: return;
        }
    } catch (const ErroreFiltro& e) {
        mostraRifiuto(e);
        return;
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
        return;
    }
    // Reached only with a finished statement, so a refusal leaves the previous search in place.
    // Written before the hand-over, because the menu window is called without arguments.
    G().SqlRicerca = q.sql;
    G().ParametriRicerca = q.parametri;
    G().EntitaRicerca = q.entita;

    // Products and recipes are the two entities handed over. The menu window is checked again now,
    // because it may have been closed or minimised since ChiamanteRicerca was set.
    if (chiamante == QLatin1String("Menu") && (scheda == 0 || scheda == 1) && consegnaAlMenu()) {
        QWidget* menu = Finestre().finestra(QStringLiteral("Menu"));
        // Each step stands in its own Passo, so trouble with hiding or focusing does not keep the
        // menu's list from being loaded at the end.
        Passo([&] {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->hide();
            else
                hide();
        });
        Passo([&] {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(menu->parentWidget()); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            menu->setFocus();
        });
        Passo([&] {
            if (auto* c = menu->findChild<QComboBox*>(QStringLiteral("cboRicette")))
                c->setCurrentIndex(-1);
        });
        Passo([&] { Finestre().chiama(menu, proc::CaricaLista); });
    } else {
        // The window's own copy: a later reload through CaricaLista() repeats this search even if
        // the globals have since been given another one.
        m_sql = q.sql;
        m_parametri = q.parametri;
        m_entita = q.entita;
        m_vista->setCurrentWidget(pnlLista);
        pnlLista->setEnabled(true);
        // With the filters locked while the results show, what cmdStampa_Click() and riempiRiga()
        // read from the page is still what was searched.
        SSTab1->setEnabled(false);
        lblInfo->hide();
        cmdApplica->hide();
        CmdNuovaRic->show();
        CmdNuovaRic->setEnabled(true);
        repaint();
        CaricaLista();
    }
    regolaStampaEsporta();
}

// Offers printing and the recipe menu keys by whether rows are listed. Tab 0 sets just the button,
// tab 1 also the keys (7 with rows, 8 without), and the other tabs touch neither.
void Ricerca::regolaStampaEsporta()
{
    const int scheda = SSTab1->currentIndex();
    const bool righe = lstRicette->Count() > 0;
    if (scheda == 0) {
        cmdStampa->setVisible(righe);
    } else if (scheda == 1) {
        cmdStampa->setVisible(righe);
        shell::ConfiguraTasti_Menu(righe ? 7 : 8);
    }
}

// Brings the filters back with everything typed in them, ready to be changed. The rows and the
// last statement are not cleared, they only go out of sight.
void Ricerca::CmdNuovaRic_Click()
{
    shell::ConfiguraTasti_Menu(8);
    SSTab1->setEnabled(true);
    m_vista->setCurrentWidget(SSTab1);
    lblInfo->show();
    pnlLista->setEnabled(false);
    CmdNuovaRic->setEnabled(false);
    CmdNuovaRic->hide();
    cmdApplica->show();
    cmdApplica->setEnabled(true);
    Passo([&] {
        // Unlike kPrimoCampo this starts recipes at the category. Tabs 4 to 7 have no entry and
        // leave the focus alone.
        static const char* const fuoco[4] = {"txtDescrizione", "cboCategoria", "TxtDescrizioneM", "TxtDescrizioneP"};
        const int s = SSTab1->currentIndex();
        if (s >= 0 && s < 4)
            if (auto* w = findChild<QWidget*>(QLatin1String(fuoco[s])))
                w->setFocus();
    });
    cmdStampa->hide();
}

void Ricerca::cmdStampa_Click()
{
    const int scheda = SSTab1->currentIndex();
    if (!CasellaNumero::ControllaCaselle(SSTab1->currentWidget()))
        return;
    // Prints from the filters, not from the rows on screen: the report gets a selection formula
    // built anew from the same page the search read.
    QString formula;
    try {
        if (scheda == 0)
            formula = FormulaProdotti(filtriProdotti());
        else if (scheda == 1)
            formula = FormulaRicette(filtriRicette());
        else
            return;
    } catch (const ErroreFiltro& e) {
        mostraRifiuto(e);
        return;
    }
    const QString archivio = G().Impostazioni.PercorsoArchivi;
    if (scheda == 0)
        StampaReport(archivio + QStringLiteral("ElencoProdArchivio.rpt"), QStringLiteral("Elenco Prodotti in Archivio"),
                     formula);
    else
        StampaReport(archivio + QStringLiteral("ElencoRicetteR.rpt"), QStringLiteral("Elenco Ricette"), formula);
}

void Ricerca::SSTab1_Click(int scheda)
{
    // Goes before the focus call: fuocoPrimoCampo() skips a disabled box, and a box inside a
    // disabled frame counts as one.
    for (int i = 0; i < 8; ++i)
        Frame1[i]->setEnabled(i == scheda);
    Passo([&] { fuocoPrimoCampo(scheda); });
}

// Does nothing while results are shown, because the tabs are disabled then; activating the window
// does not pull the focus out of the list.
void Ricerca::fuocoPrimoCampo(int scheda)
{
    if (scheda < 0 || scheda >= kPrimoCampo.size())
        return;
    if (auto* w = findChild<QWidget*>(kPrimoCampo[scheda]); w && w->isEnabled() && SSTab1->isEnabled())
        w->setFocus();
}

void Ricerca::Option1_Click()
{
    // Receipts are searched by supplier and issues by the person responsible, so just one of the
    // two frames shows. Both are found by name and may not exist yet during the build, hence the
    // checks.
    const bool carico = Option1[0] && Option1[0]->isChecked();
    if (auto* f = findChild<QGroupBox*>(QStringLiteral("Frame2_34")))
        f->setVisible(carico);
    if (auto* f = findChild<QGroupBox*>(QStringLiteral("Frame2_39")))
        f->setVisible(!carico);
}

QString Ricerca::RicettaSelezionata() const
{
    // The entity is asked first because adjustments carry the same "R" prefix on their keys. In a
    // recipe list "R125" gives "125"; another entity or no selection gives "-1", which
    // lstRicette_Click() takes as nothing to show.
    if (m_entita != QLatin1String("R"))
        return QStringLiteral("-1");
    const widgets::ListItem i = lstRicette->SelectedItem();
    return i ? i.Key().mid(1) : QStringLiteral("-1");
}

void Ricerca::lstRicette_Click()
{
    // The viewer shows the recipe chosen here only when it is open; this
    // window never opens it.
    if (SSTab1->currentIndex() != 1 || lstRicette->Count() == 0 || m_entita != QLatin1String("R"))
        return;
    const QString id = RicettaSelezionata();
    if (id == QLatin1String("-1") || !FormAperta(QStringLiteral("VisualRicetta")))
        return;
    Passo([&] { Finestre().chiama(QStringLiteral("VisualRicetta"), QStringLiteral("IdRicetta"), {id}); });
}

// ---------------------------------------------------------------- the result list

void Ricerca::RimuoviColonne()
{
    // Columns and remembered Italian headings are cleared together, as changeEvent() pairs them by
    // position.
    lstRicette->ClearColumns();
    m_titoliColonne.clear();
}


namespace {
// A heading of the result list in the current language: the Lingue row
// Ricerca.Colonne.<heading without blanks and points>.X.
QString intestazione(const QString& titolo)
{
    if (titolo.isEmpty())
        return titolo;
    // "Nr.Documento" is looked up as "Ricerca.Colonne.NrDocumento.X" and "Data Carico" as
    // "Ricerca.Colonne.DataCarico.X", each with its Italian heading passed along.
    QString chiave = titolo;
    chiave.remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
    return TestoLingua(QStringLiteral("Ricerca.Colonne.") + chiave + QStringLiteral(".X"), titolo);
}
// Adds the columns in order and remembers the Italian heading of each, which is what a later
// switch of language starts from. Widths come in twips, and a negative remainder ends as 0 pixels.
void colonne(widgets::KeyedList* l, QStringList& titoli,
             std::initializer_list<std::tuple<const char*, int, Qt::Alignment>> cc)
{
    for (const auto& [titolo, twips, allineamento] : cc) {
        const QString t = QString::fromUtf8(titolo);
        l->AddColumn(intestazione(t), px(twips), allineamento);
        titoli.append(t);
    }
}
int larghezza(const widgets::KeyedList* l) { return l->width() * TwipsPerPixel; }
}

void Ricerca::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    // The list's columns count from 1.
    for (int i = 0; i < m_titoliColonne.size() && i < lstRicette->ColumnCount(); ++i)
        lstRicette->setColumnText(i + 1, intestazione(m_titoliColonne.at(i)));
    for (CodedCombo* c : findChildren<CodedCombo*>())
        if (const QVariant chiave = c->property(kChiaveTutti); chiave.isValid())
            TestoElementoLingua(c, QStringLiteral("*"), chiave.toString(), c->property(kTestoTutti).toString());
    // Comes after the loop over the headings, which has just overwritten the second column's
    // caption.
    Passo([this] { DidascaliaImporti(); });
}

// riempiRiga() fills by position: cost in the second column, sale price in the third. A column
// moved here has to be moved there too.
void Ricerca::CreaColonneProdotti()
{
    // The description takes what the two amounts leave, less a margin: at 9000 twips it gets 5500,
    // the amounts 2000, and 1500 stay free.
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Descrizione", w - 3500, Qt::AlignLeft}, {"Acquisto", 1000, Qt::AlignRight},
                         {"Vendita", 1000, Qt::AlignRight}});
}

void Ricerca::CreaColonneRicette()
{
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Descrizione", w - 3500, Qt::AlignLeft}, {"Acquisto", 1000, Qt::AlignRight},
                         {"Vendita", 1000, Qt::AlignRight}});
}

void Ricerca::CreaColonneMenu()
{
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Descrizione", w - 2500, Qt::AlignLeft}, {"Costo", 1500, Qt::AlignRight}});
}

void Ricerca::CreaColonnePreventivi()
{
    // Quotes share their row code with the menus, so the two layouts must keep the same column
    // order.
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Descrizione", w - 2500, Qt::AlignLeft}, {"Costo", 1500, Qt::AlignRight}});
}

void Ricerca::CreaColonneFornitori()
{
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Descrizione", w - 5000, Qt::AlignLeft}, {"Località", 4000, Qt::AlignLeft}});
}

void Ricerca::CreaColonneCarico()
{
    // The last column has no heading and no width: it carries the document's id, which RigaRicerca
    // passes on with the row. The other fixed columns take 5600 twips, so 1900 stay free.
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Nr.Documento", 2000, Qt::AlignLeft}, {"Data Carico", 1500, Qt::AlignHCenter},
                         {"Tipo Documento", 2100, Qt::AlignLeft}, {"Fornitore", w - 7500, Qt::AlignLeft},
                         {"", 0, Qt::AlignLeft}});
}

void Ricerca::CreaColonneScarico()
{
    // Differs from the receipts in the date heading and in naming the person responsible.
    // riempiRiga() fills both from one branch, so the positions must match.
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Nr.Documento", 2000, Qt::AlignLeft}, {"Data Scarico", 1500, Qt::AlignHCenter},
                         {"Tipo Documento", 2100, Qt::AlignLeft}, {"Responsabile", w - 7500, Qt::AlignLeft},
                         {"", 0, Qt::AlignLeft}});
}

void Ricerca::CreaColonneRettifiche()
{
    // Here too the unseen last column holds the id, this time as the fourth.
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Nr.Rettifica", 1700, Qt::AlignLeft}, {"Data Rettifica", 1700, Qt::AlignHCenter},
                         {"Responsabile", w - 4800, Qt::AlignLeft}, {"", 0, Qt::AlignLeft}});
}

void Ricerca::CreaColonneRubrica()
{
    const int w = larghezza(lstRicette);
    colonne(lstRicette, m_titoliColonne, {{"Ragione Sociale", w - 7600, Qt::AlignLeft}, {"Cognome", 2000, Qt::AlignLeft},
                         {"Nome", 2000, Qt::AlignLeft}, {"Località", 2000, Qt::AlignLeft}});
}

namespace {

// The messages of one entity's result: the nothing-found text, the count text, and how the number
// of rows is joined to it.
struct Layout {
    int nienteTrovato;
    int conteggio;
    bool spazio;          // a blank between the count text and the number
};

const QHash<QString, Layout>& layouts()
{
    // The keys are the entity codes the query builders return; an entity without a row here would
    // be listed without messages. With spazio true, 12 rows give the text, a blank and "12"; with
    // false the number follows the text directly.
    static const QHash<QString, Layout> l = {
        {"P", {224, 228, true}}, {"R", {223, 227, false}}, {"M", {225, 229, true}},
        {"PR", {226, 230, false}}, {"F", {377, 381, true}}, {"C", {378, 382, true}},
        {"S", {379, 383, true}}, {"RET", {380, 384, true}}, {"RUB", {413, 414, true}}};
    return l;
}

} // namespace

// Runs the kept statement and fills the list anew. It can be repeated because the statement and
// its parameters are members. With annuncia false the count and nothing-found messages are left
// out, but an error is still reported.
void Ricerca::CaricaLista(bool annuncia)
{
    // There is nothing to run before the first search. A call that arrives during a fill is
    // dropped, since both would work on the same list.
    if (m_sql.isEmpty() || m_inCarica)
        return;
    m_inCarica = true;
    MostraStato(QStringLiteral("183"), true);
    const auto it = layouts().constFind(m_entita);
    // The list fills in one pass with painting off and shows at once.
    lstRicette->setUpdatesEnabled(false);
    // Emptied before the query: if that fails, the list stays empty and does not show rows of
    // another search.
    lstRicette->Clear();
    // Belongs to one fill. riempiRiga() sets it at the first recipe or menu whose cost it has to
    // leave out.
    m_escluso.reset();
    try {
        dao::Recordset rs = G().DB.OpenRecordset(m_sql, m_parametri, dao::dbOpenSnapshot);
        if (annuncia && rs.Eof() && it != layouts().cend())
            ScriviStatoMessaggio(it->nienteTrovato);
        RimuoviColonne();
        const QString& e = m_entita;
        if (e == QLatin1String("P")) CreaColonneProdotti();
        else if (e == QLatin1String("R")) CreaColonneRicette();
        else if (e == QLatin1String("M")) CreaColonneMenu();
        else if (e == QLatin1String("PR")) CreaColonnePreventivi();
        else if (e == QLatin1String("F")) CreaColonneFornitori();
        else if (e == QLatin1String("C")) CreaColonneCarico();
        else if (e == QLatin1String("S")) CreaColonneScarico();
        else if (e == QLatin1String("RET")) CreaColonneRettifiche();
        else if (e == QLatin1String("RUB")) CreaColonneRubrica();
        if (!rs.Eof()) {
            // The rows join the list together when the fill ends, also when
            // it ends on an error, so what was read stays listed.
            widgets::KeyedList::Lotto lotto(*lstRicette);
            riempiRiga(rs);
        }
        rs.Close();
        // The batch above has closed with its block, so the rows are in the list and Count() sees
        // them.
        if (annuncia && lstRicette->Count() > 0 && it != layouts().cend())
            ScriviStatoMessaggio(it->conteggio, (it->spazio ? QStringLiteral(" ") : QString())
                                                    + QString::number(lstRicette->Count()));
        // A recipe listed without its cost is named, in the language spoken
        // while the line shows it.
        if (m_escluso)
            ScriviStatoDi(this, [e = *m_escluso] { return costing::TestoCostoNonMostrato(e); });
        else
            RitiraStato(this);
    } catch (const std::exception& ex) {
        // What was listed stays; the user learns that the list is not whole.
        lstRicette->setUpdatesEnabled(true);
        MostraStato(QString(), false);
        MostraBox(TestoMessaggio(752) + QLatin1Char('\n') + LeggiErrore(ex).descrizione, 48);
    }
    lstRicette->setUpdatesEnabled(true);
    MostraStato(QString(), false);
    // Reached with or without an error. Until the flag is cleared, every further call would be
    // turned away at the top.
    m_inCarica = false;
}

namespace {

// The texts of the figures written in one fill, by the exact value (its
// bits: 0 and -0 apart, as the writer may tell them apart).
class CifreScritte {
public:
    // Calls scrivi only for a value not met before in this fill. The function is handed over
    // unevaluated, so a repeated figure costs one lookup and no formatting.
    template <typename Scrivi>
    QString testo(double v, Scrivi scrivi)
    {
        const quint64 chiave = std::bit_cast<quint64>(v);
        auto it = m_testi.constFind(chiave);
        if (it == m_testi.constEnd())
            it = m_testi.insert(chiave, scrivi());
        return it.value();
    }

private:
    QHash<quint64, QString> m_testi;
};

} // namespace

// Expects the recordset on its first record and runs it to the end. One branch for each entity
// reads the fields of its statement and writes the cells of its layout by position, so statement,
// columns and branch have to change together.
void Ricerca::riempiRiga(dao::Recordset& rs)
{
    const QString& e = m_entita;
    auto f = [&](const char* nome) { return rs.Fields(QLatin1String(nome)); };
    const QString maschera = G().MascheraBase;
    // Money as the base currency shows it, a 0 with its decimals. A long
    // list repeats its figures (prices above all), and the text of a figure
    // hangs on nothing but the figure: each is written once a fill.
    CifreScritte costiScritti, prezziScritti;
    // Costs and sale prices have separate stores because the same figure is written differently:
    // by the base currency's mask here, as "###,##0.00" below.
    auto soldi = [&](double v) {
        return costiScritti.testo(v, [&] { return FormattaNumero(Valuta::daDouble(v), maschera); });
    };
    auto prezzo = [&](const QVariant& v) {
        const auto scrivi = [&] { return vb::Format(v, QStringLiteral("###,##0.00")); };
        return v.typeId() == QMetaType::Double ? prezziScritti.testo(v.toDouble(), scrivi) : scrivi();
    };

    if (e == QLatin1String("P")) {
        const dao::Field id = f("Id_Prodotto"), d = f("Descrizione"), p = f("Prezzo"), pi = f("PrezzoIntero"),
                         qc = f("QtaContenuta"), qp = f("QtaPorzione"), pv = f("PrezzoV");
        for (; !rs.Eof(); rs.MoveNext()) {
            widgets::ListItem i = lstRicette->Add(QStringLiteral("P") + ValoreCampo(id), ValoreCampo(d));
            // With Nascondi set the row keeps its description and both amount cells stay empty.
            if (G().Impostazioni.Nascondi == 0) {
                // The cost is worked out from the record's two prices and two quantities, not read
                // from a stored field.
                i.setSubItem(1, soldi(PrezzoPorzioneProdotto(p.Value(), pi.Value(), qc.Value(), qp.Value())));
                i.setSubItem(2, prezzo(pv.Value()));
            }
        }
    } else if (e == QLatin1String("R")) {
        // Each recipe once, however many of its lines matched; the serving
        // costs of all of them read together.
        const dao::Field id = f("Id_Ricetta"), d = f("Descrizione"), pv = f("PrezzoV");
        // Either box ticked makes the cost column mean the stored cost per kilogram; with neither
        // it is the cost of a serving.
        const bool base = spuntato(this, QStringLiteral("chkBase_1")) || spuntato(this, QStringLiteral("chkBase_2"));
        const bool importi = G().Impostazioni.Nascondi == 0;
        struct Riga {
            QString id, descrizione;
            QVariant prezzoV;
        };
        QVector<Riga> righe;
        QVector<qint64> ids;
        QSet<qint64> elencate;
        // A recipe with several matching lines comes back as several records. Ids 12, 12, 15 give
        // the rows 12 and 15, each as first met, in the order of the statement.
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString r = ValoreCampo(id);
            const qint64 n = r.toLongLong();
            if (elencate.contains(n))
                continue;
            elencate.insert(n);
            righe.append({r, ValoreCampo(d), pv.Value()});
            ids.append(n);
        }
        lstRicette->Reserve(int(righe.size()));
        QHash<qint64, double> costi;
        // A recipe whose cost would leave a product out shows none: a
        // dish's serving cost and a base recipe's stored cost a kilogram
        // alike.
        QHash<qint64, costing::ProdottoEscluso> esclusi;
        if (importi) {
            esclusi = costing::RicetteNonPrezzabili(ids);
            if (!base)
                costi = CostiRicetteGrammatura(ids, QStringLiteral("C"));
        }
        for (const Riga& r : righe) {
            widgets::ListItem i = lstRicette->Add(QStringLiteral("R") + r.id, r.descrizione);
            if (importi) {
                const auto escluso = esclusi.constFind(r.id.toLongLong());
                // The cost cell stays empty, but the sale price read from the record is still
                // shown. Only the first such recipe is kept, for the status line.
                if (escluso != esclusi.cend()) {
                    if (!m_escluso)
                        m_escluso = *escluso;
                    i.setSubItem(2, prezzo(r.prezzoV));
                    continue;
                }
                // An id that the serving costs do not contain gives 0 here and is shown as a zero
                // amount.
                const double costo = base ? LeggiCostoKg(r.id, QStringLiteral("C")) : costi.value(r.id.toLongLong());
                i.setSubItem(1, soldi(costo));
                i.setSubItem(2, prezzo(r.prezzoV));
            }
        }
    } else if (e == QLatin1String("M") || e == QLatin1String("PR")) {
        const bool menu = e == QLatin1String("M");
        const dao::Field id = f(menu ? "Id_Menu" : "Id_Preventivo"), d = f("Descrizione"),
                         c = f(menu ? "CostoMenu" : "CostoCoperto");
        struct Riga {
            QString id, descrizione;
            QVariant cifra;
        };
        QVector<Riga> righe;
        QVector<qint64> ids;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString k = ValoreCampo(id);
            if (k.isEmpty())
                continue;
            righe.append({k, ValoreCampo(d), c.Value()});
            ids.append(k.toLongLong());
        }
        // A menu's stored cost was worked out from its recipes: one that
        // would leave a product out shows none, and the first is named.
        const bool importi = G().Impostazioni.Nascondi == 0;
        // Asked for menus when amounts show. For quotes the table stays empty, so each row gets
        // its stored figure.
        const QHash<qint64, costing::ProdottoEscluso> esclusi =
            menu && importi ? costing::MenuNonPrezzabili(ids) : QHash<qint64, costing::ProdottoEscluso>();
        for (const Riga& r : std::as_const(righe)) {
            widgets::ListItem i = lstRicette->Add(e + r.id, r.descrizione);
            if (!importi)
                continue;
            if (const auto escluso = esclusi.constFind(r.id.toLongLong()); escluso != esclusi.cend()) {
                if (!m_escluso)
                    m_escluso = *escluso;
                continue;
            }
            i.setSubItem(1, FormattaNumero(r.cifra, maschera));
        }
    } else if (e == QLatin1String("F")) {
        const dao::Field k = f("Codice"), d = f("Descrizione"), l = f("Localita");
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString c = ValoreCampo(k);
            if (c.isEmpty())
                continue;
            lstRicette->Add(QStringLiteral("F") + c, ValoreCampo(d)).setSubItem(1, ValoreCampo(l));
        }
    } else if (e == QLatin1String("C") || e == QLatin1String("S")) {
        // The stock-document window's mode is left alone: a document being
        // typed there stays a new one.
        const dao::Field id = f("Id_Carico"), n = f("NrDocumento"), dt = f("DataCarico"),
                         td = f("T_Documenti.Descrizione"),
                         chi = f(e == QLatin1String("C") ? "Fornitori.Descrizione" : "T_Responsabile.Descrizione");
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString k = ValoreCampo(id);
            if (k.isEmpty())
                continue;
            // Receipts and issues share the prefix "CS", so the key alone does not tell which of
            // the two a row is.
            widgets::ListItem i = lstRicette->Add(QStringLiteral("CS") + k, ValoreCampo(n));
            i.setSubItem(1, ValoreCampo(dt));
            i.setSubItem(2, ValoreCampo(td));
            i.setSubItem(3, ValoreCampo(chi));
            i.setSubItem(4, k);
        }
    } else if (e == QLatin1String("RET")) {
        const dao::Field id = f("Id_Rettifica"), n = f("NrRettifica"), dt = f("DataRettifica"), r = f("Descrizione");
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString numero = ValoreCampo(n);
            if (numero.isEmpty())
                continue;
            const QString k = ValoreCampo(id);
            // The prefix "R" is also that of recipes, so whoever reads the key must look at the
            // entity first.
            widgets::ListItem i = lstRicette->Add(QStringLiteral("R") + k, numero);
            i.setSubItem(1, ValoreCampo(dt));
            i.setSubItem(2, ValoreCampo(r));
            i.setSubItem(3, k);
        }
    } else if (e == QLatin1String("RUB")) {
        const dao::Field id = f("Id_Rubrica"), rs1 = f("RagioneSociale"), c = f("Cognome"), n = f("Nome"),
                         l = f("Localita");
        for (; !rs.Eof(); rs.MoveNext()) {
            // Only the id is required: a contact whose company name is blank is still listed.
            const QString k = ValoreCampo(id);
            if (k.isEmpty())
                continue;
            widgets::ListItem i = lstRicette->Add(QStringLiteral("RUB") + k, ValoreCampo(rs1));
            i.setSubItem(1, ValoreCampo(c));
            i.setSubItem(2, ValoreCampo(n));
            i.setSubItem(3, ValoreCampo(l));
        }
    }
}

void Ricerca::DidascaliaImporti()
{
    // The four entities with a cost in the second column, counted from 1. With amounts hidden its
    // heading becomes a blank, otherwise the text of message 289. Before the first search there is
    // neither entity nor column, and nothing happens.
    static const QStringList conImporti = {"P", "R", "M", "PR"};
    if (!conImporti.contains(m_entita) || lstRicette->ColumnCount() < 2)
        return;
    lstRicette->setColumnText(2, G().Impostazioni.Nascondi != 0 ? QStringLiteral(" ") : TestoMessaggio(289));
}

// ---------------------------------------------------------------- window events

void Ricerca::Form_Activate()
{
    Passo([&] {
        QWidget* menu = nullptr;
        // Coming back here with the menu editor ready for entries makes it the receiver of the
        // next product or recipe search.
        if (FormAperta(QStringLiteral("Menu"), &menu) && menu && consegnaAlMenu())
            G().ChiamanteRicerca = QStringLiteral("Menu");
    });
    Passo([&] { DidascaliaImporti(); });
    G().DatiCaricati = true;
    Passo([&] {
        const int s = SSTab1->currentIndex();
        if (s < 4)
            fuocoPrimoCampo(s);
        // Same rule as in regolaStampaEsporta(): 7 with recipe rows listed, 8 otherwise. Repeated
        // here because another window may have set the keys in the meantime.
        shell::ConfiguraTasti_Menu(s == 1 && lstRicette->Count() > 0 ? 7 : 8);
    });
    Passo([&] {
        shell::ConfiguraTasti_Menu(2);
        shell::ConfiguraTasti_Menu(4);
    });
}

void Ricerca::Form_Deactivate()
{
    if (MenuPopUp::Caricata())
        MenuPopUp::Scarica();
}

void Ricerca::closeEvent(QCloseEvent* e)
{
    shell::ConfiguraTasti_Menu(8);
    if (!G().UscitaInCorso) {
        // Only hidden: filters, results and view stay for the next time.
        e->ignore();
        // The hiding waits for the next turn of the event loop, when the subwindow has finished
        // with its close event. Naming sub as the context drops the call if it is destroyed first.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QTimer::singleShot(0, sub, [sub] { sub->hide(); });
        else
            hide();
        return;
    }
    if (MenuPopUp::Caricata())
        MenuPopUp::Scarica();
    e->accept();
}

// Judges the keys and the leaving of the filter boxes. True swallows the event, false lets the box
// handle it as usual. The order matters: lists first, then the refusals that come with words, then
// the silent character rules.
bool Ricerca::eventFilter(QObject* o, QEvent* ev)
{
    const QString nome = o->objectName();
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        const QString t = k->text();
        // Backspace or "." clears a list's choice, then works as usual.
        auto* c = qobject_cast<CodedCombo*>(o);
        // An editable list gets its keys through its inner text box, whose parent is the list.
        if (!c && o->parent())
            c = qobject_cast<CodedCombo*>(o->parent());
        if (c) {
            if (k->key() == Qt::Key_Backspace || t == QLatin1String(".")) {
                // Both indexes are reset without signals, so clearing does not run the handlers of
                // a choice. The key itself still reaches the list, because false is returned.
                c->blockSignals(true);
                c->setListIndex(-1);
                c->setCurrentIndex(-1);
                c->blockSignals(false);
            }
            return false;
        }
        auto* le = qobject_cast<QLineEdit*>(o);
        if (!le)
            return false;
        QChar ch;
        // Backspace gets the character the rules know it by. Arrows, Enter and shortcuts such as
        // Ctrl+C give no single printable character and pass untouched.
        if (k->key() == Qt::Key_Backspace)
            ch = QChar(8);
        else if (t.size() == 1 && t[0].isPrint())
            ch = t[0];
        else
            return false;
        // a second separator in an amount follows the rule of every number
        // box: one decimal comma, thousands points already there kept, one
        // that would change the figure refused with a word
        if ((ch == QLatin1Char(',') || ch == QLatin1Char('.')) && (kImporti.contains(nome) || kSeparatore.contains(nome))
            && !le->isReadOnly()) {
            // The text as it would stand without the selection, which the key is about to replace.
            // With ",50" marked in "12,50" a new comma is therefore a first one.
            QString resto = le->text();
            if (le->hasSelectedText())
                resto.remove(le->selectionStart(), le->selectedText().size());
            if (resto.contains(QLatin1Char(',')) || resto.contains(QLatin1Char('.'))) {
                // In "12,5" or "1.234" a separator is already there, so the number box decides and
                // the key ends here.
                SeparatoreInCasella(le, ch);
                return true;
            }
        }
        // a count of covers takes no separator: refused in words, as in
        // every box of whole numbers, the keys typed on behind it dropped
        // ("12,5" is never 125 covers)
        if ((ch == QLatin1Char(',') || ch == QLatin1Char('.')) && nome == QLatin1String("TxtCoperti")
            && !le->isReadOnly()) {
            SeparatoreInCasella(le, ch, false);
            return true;
        }
        // a digit that would leave more decimals than an amount takes, or
        // more characters than its box holds, is refused in words
        if (kImporti.contains(nome) && ch.isDigit() && !le->isReadOnly()) {
            // Builds the text the digit would produce and has it judged before anything is
            // written: "12,34" with a 5 at the end would be "12,345", three decimals in a box that
            // takes two.
            QString risultato = le->text();
            const int da = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
            risultato.replace(da, le->hasSelectedText() ? le->selectedText().size() : 0, ch);
            if (CasellaNumero::RifiutaScrittura(le, risultato))
                return true;
        }
        // What is left is judged by character. Boxes in none of the groups, such as descriptions,
        // end at the last branch and take the key as typed.
        EsitoTasto esito;
        if (kImporti.contains(nome))
            esito = RegolaImporto(le->text(), int(le->selectedText().size()), ch);
        else if (nome == QLatin1String("TxtCoperti"))
            esito = RegolaCifre(ch);
        else if (kSeparatore.contains(nome)) {
            // judged on the text the key leaves: a comma typed over the
            // whole figure replaces it, the comma there included
            QString resto = le->text();
            if (le->hasSelectedText())
                resto.remove(le->selectionStart(), le->selectedText().size());
            esito = RegolaSeparatore(resto, ch);
        }
        else
            return false;
        // Comes before the check on accettato, so a fully marked text goes even when the key is
        // then refused.
        if (esito.svuota)
            le->clear();
        if (!esito.accettato)
            return true;
        // An unchanged character is left to the box itself. Only a full stop turned into a comma
        // is written here: "." after "12" makes "12,".
        if (ch == QChar(8) || esito.carattere == ch)
            return false;
        le->insert(QString(esito.carattere));
        return true;
    }
    if (ev->type() == QEvent::FocusOut) {
        auto* le = qobject_cast<QLineEdit*>(o);
        if (!le)
            return false;
        if (kFormatoImporto.contains(nome)) {
            // a figure whose format outgrows the box stays as typed: cut to
            // the box's length it would read as another figure
            const QString formattato = FormatoImporto(le->text());
            // In a box of ten characters "1234567,89" just fits; as "1.234.567,89" it would need
            // twelve, so it stays as typed.
            if (formattato.size() <= le->maxLength())
                le->setText(formattato);
        } else if (kDate.contains(nome) && !le->text().isEmpty()) {
            // The check works on a copy, and whatever form it leaves there becomes the text of the
            // box.
            QString d = le->text();
            if (ControllaData(d)) {
                le->setText(d);
            } else if (isVisible()) {
                // The focus comes back to the box until a date or nothing is
                // typed; told once the move that left the box is over.
                VerificaUscita(le, [le] {
                    // Read again, because the text may have changed between leaving the box and
                    // this check. Emptying the box is a valid way out.
                    QString data = le->text();
                    if (data.isEmpty() || ControllaData(data))
                        return true;
                    Messaggio(QStringLiteral("16"));
                    return false;
                });
            }
        }
    }
    return false;
}

} // namespace search
