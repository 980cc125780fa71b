#include "reference/TabelleInfo.h"
#include "ui_TabelleInfo.h"

#include "reference/Stampe.h"

#include "platform/dao/jetvalues.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "services/TestoColonna.h"
#include "services/BoxDopoEvento.h"
#include "services/CresciFinestra.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "settings/ConversioneValuta.h"
#include "shell/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QLineEdit>
#include <QHeaderView>
#include <QStyle>
#include <QPushButton>
#include <QScrollBar>

namespace reference {

namespace {

constexpr int kMargine = 4;                 // 60 twips
constexpr int kLarghezzaPredefinita = 1500; // twips, a column of a table without layout
constexpr int kColonneLayout = 20;           // more grid columns than any table has

// The margins a heading keeps inside its section.
int BordoTestata(const QHeaderView* testata)
{
    return 2 * testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata) + 4;
}

// A column's width: as stored, never under its heading's longest word (the
// heading breaks between its words).
int LarghezzaColonna(const QHeaderView* testata, const QString& titolo, int twips)
{
    int parola = 0;
    for (const QString& p : titolo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parola = qMax(parola, testata->fontMetrics().horizontalAdvance(p));
    return qMax(twips / TwipsPerPixel, parola + BordoTestata(testata));
}
const QColor kGialloChiaro(255, 255, 128);  // the grid of a table shown

} // namespace

TabelleInfo::TabelleInfo(QWidget* parent)
    : FinestraLavoro(QStringLiteral("TabelleInfo"), QStringLiteral("TABELLEI"), parent)
    , ui(std::make_unique<Ui::TabelleInfo>())
{
    ui->setupUi(this);
    widgets::DataGrid* g = ui->Grid1;
    connect(ui->Combo1, &widgets::CodedCombo::Click, this, [this] { Combo1_Click(); });
    connect(ui->cmdAddNew, &QPushButton::clicked, this, &TabelleInfo::cmdAddNew_Click);
    connect(g, &widgets::DataGrid::BeforeUpdate, this, &TabelleInfo::Grid1_BeforeUpdate);
    connect(g, &widgets::DataGrid::AfterUpdate, this, &TabelleInfo::Grid1_AfterUpdate);
    connect(g, &widgets::DataGrid::BeforeDelete, this, &TabelleInfo::Grid1_BeforeDelete);
    connect(g, &widgets::DataGrid::UpdateError, this, &TabelleInfo::Grid1_UpdateError);
    connect(g, &widgets::DataGrid::KeyPress, this, &TabelleInfo::Grid1_KeyPress);
    connect(g, &widgets::DataGrid::CheckCell, this, &TabelleInfo::Grid1_CheckCell);
    connect(g, &widgets::DataGrid::GotFocus, this, &TabelleInfo::Grid1_GotFocus);
    connect(this, &FinestraLavoro::attivata, this, &TabelleInfo::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::ModificheInSospeso, [this] { return ui->Grid1->DirtyRow() >= 0; });
    procedura(proc::Applica, [this] { return ui->Grid1->UpdateRow(); });

    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    CaricaTabelleInfo();
    MenuStampa(false);
}

TabelleInfo::~TabelleInfo() = default;

widgets::CodedCombo* TabelleInfo::Combo1() const { return ui->Combo1; }
widgets::DataGrid* TabelleInfo::Grid1() const { return ui->Grid1; }
QPushButton* TabelleInfo::cmdAddNew() const { return ui->cmdAddNew; }
QString TabelleInfo::ReportTabella() const { return ui->Combo1->property("Tag").toString(); }

QString TabelleInfo::TestoColonna(const QString& tabella, int colonna)
{
    return ArchivioTabelleInfo::TestoColonna(tabella, colonna);
}

// ---------------------------------------------------------------- window

void TabelleInfo::Form_Activate()
{
    m_primaAttivazione = false;
    for (int c : {2, 4, 8})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
    Passo([this] { MenuStampa(true); });
}

void TabelleInfo::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    widgets::DataGrid* g = ui->Grid1;
    const int w = width() - g->x() - kMargine;
    const int h = height() - g->y() - kMargine;
    g->resize(w > 0 ? w : g->width(), h > 0 ? h : g->height());
    ui->Label2->setGeometry(g->geometry());
}

void TabelleInfo::closeEvent(QCloseEvent* e)
{
    if (!m_tabellaCorrente.isEmpty()) {
        if (G().UscitaInCorso)
            ui->Grid1->CancelRow();   // the exit command stored or dropped the edits already
        else if (!ui->Grid1->UpdateRow()) {
            e->ignore();
            return;
        }
        Passo([this] { SalvaGriglia(); });
        ui->Grid1->setRecordset(dao::Recordset());
    }
    Passo([this] { MenuStampa(false); });
    e->accept();
}

// ---------------------------------------------------------------- tables

void TabelleInfo::CaricaTabelleInfo()
{
    ui->Combo1->Clear();
    Protetto(QString(), [this] {
        m_tabelle = m_archivio.ElencoTabelle();
        for (const TabellaInfo& t : m_tabelle)
            ui->Combo1->AddItem(t.nome, t.ordine);
    });
    m_colonneLarghe = 0;
    for (const TabellaInfo& t : m_tabelle)
        Protetto(QString(), [&] {
            if (const std::optional<LayoutGriglia> l = m_archivio.LeggiLayout(t.nome, kColonneLayout)) {
                int largo = 0;
                for (int i = 0; i < l->larghezze.size(); ++i)
                    if (l->larghezze.at(i) > 0)
                        largo += LarghezzaColonna(ui->Grid1->horizontalHeader(),
                                                  TestoColonna(QStringLiteral("z ") + t.nome, i + 1), l->larghezze.at(i));
                m_colonneLarghe = qMax(m_colonneLarghe, largo);
            }
        });
}

QSize TabelleInfo::sizeHint() const
{
    const QRect controlli = childrenRect();
    const widgets::DataGrid* g = ui->Grid1;
    // the grid keeps its designed margins to the window's edges
    // and its row headers room for the rows' numbers and the new-row mark
    const int righe = qMax(g->verticalHeader()->sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    const int griglia = width() - g->width() + 2 * g->frameWidth() + righe
                        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m_colonneLarghe;
    return {qMax(controlli.right() + 6, griglia), controlli.bottom() + 6};
}

bool TabelleInfo::Combo1_Click()
{
    const int indice = ui->Combo1->ListIndex();
    if (indice < 0 || indice == m_indiceCorrente)
        return indice >= 0;
    widgets::DataGrid* g = ui->Grid1;
    if (g->isVisible() && !m_tabellaCorrente.isEmpty()) {
        // The row shown is stored first; refused, the table shown stays.
        if (!g->UpdateRow()) {
            const QSignalBlocker b(ui->Combo1);
            ui->Combo1->setListIndex(m_indiceCorrente);
            return false;
        }
        Passo([this] { SalvaGriglia(); });
    }
    g->setRecordset(dao::Recordset());
    m_indiceCorrente = indice;
    m_tabellaCorrente = widgets::itemDisplay(ui->Combo1->List(indice)).trimmed();
    const TabellaInfo t{m_tabellaCorrente, widgets::itemCode(ui->Combo1->List(indice))};
    g->setEnabled(true);
    ColoreSfondo(g, kGialloChiaro);
    const bool aperta = Protetto(QString(), [&] {
        g->setRecordset(G().DB.OpenRecordset(ArchivioTabelleInfo::SqlTabella(t), dao::dbOpenDynaset));
    });
    ui->cmdAddNew->setEnabled(aperta);
    ImpostaGriglia();
    // the window grows, within the frame, to show the table's rows
    // without scrolling: headings, rows, frame and sideways scroll bar
    const int alto = g->horizontalHeader()->height() + g->verticalHeader()->length() + 2 * g->frameWidth()
                     + (g->horizontalScrollBar()->isVisible() ? g->horizontalScrollBar()->height() : 0);
    CresciFinestra(this, 0, alto - g->height());
    MenuStampa(true);
    ImpostaReport();
    return aperta;
}

void TabelleInfo::ImpostaGriglia()
{
    widgets::DataGrid* g = ui->Grid1;
    g->setVisible(true);
    const int colonne = g->Cols();
    std::optional<LayoutGriglia> l;
    Protetto(QString(), [&] { l = m_archivio.LeggiLayout(m_tabellaCorrente, colonne - 1); });
    m_haLayout = l.has_value();
    m_layoutLetto = l.value_or(LayoutGriglia());
    // A table without its layout row gets the default one: the key hidden,
    // every other column as wide as the usual ones.
    g->SetColumnWidth(0, 0);
    // Headings break between their words when the column is narrower than
    // they are; a column is never narrower than its longest word.
    g->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    QList<int> larghezze;
    for (int i = 1; i < colonne; ++i) {
        larghezze.append((l ? l->larghezze.value(i - 1) : kLarghezzaPredefinita) / TwipsPerPixel);
        g->setColumnVisible(i, true);
        g->setColumnWrap(i, true);
    }
    DidascalieGriglia(larghezze);
    const double riga = l && l->altezzaRiga > 0 ? l->altezzaRiga : 285;
    g->setRowHeight(qMax(int(riga / TwipsPerPixel + 0.5), AdattaCelle(g)));
    g->setColumnLocked(0, true);
}

// The headings of the table shown, in the current language (the messages'
// texts), each column as wide as `larghezze` gives it (pixels, from column
// 1), never under its heading's longest word; the heading row as tall as
// the heading that breaks onto most lines.
void TabelleInfo::DidascalieGriglia(const QList<int>& larghezze)
{
    widgets::DataGrid* g = ui->Grid1;
    QHeaderView* testata = g->horizontalHeader();
    const QFontMetrics fm = testata->fontMetrics();
    const int bordo = BordoTestata(testata);
    int altezza = fm.height();
    for (int i = 1; i < g->Cols(); ++i) {
        const QString titolo = TestoColonna(QStringLiteral("z ") + m_tabellaCorrente, i);
        if (!titolo.isEmpty())
            g->setColumnCaption(i, titolo);
        const QString intestazione = g->ColumnCaption(i);
        const int largo = LarghezzaColonna(testata, intestazione, larghezze.value(i - 1) * TwipsPerPixel);
        g->SetColumnWidth(i, largo);
        altezza = qMax(altezza, fm.boundingRect(QRect(0, 0, largo - bordo, 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                                intestazione).height());
    }
    testata->setFixedHeight(altezza + bordo);
}

void TabelleInfo::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange || m_tabellaCorrente.isEmpty())
        return;
    // The headings follow the language at once: a message about a cell names
    // its column as the boxes around it do. The widths the cook gave stay.
    QList<int> larghezze;
    for (int i = 1; i < ui->Grid1->Cols(); ++i)
        larghezze.append(ui->Grid1->ColumnWidth(i));
    DidascalieGriglia(larghezze);
}

// The table's texts whole: a column whose longest text is wider than the
// stored width takes what the grid leaves free, up to that text; what still
// does not fit breaks between its words, and the rows are as tall as the
// most lines a cell then needs. Returns that height.
int TabelleInfo::AdattaCelle(widgets::DataGrid* g) const
{
    const QAbstractItemModel* m = g->model();
    if (!m)
        return 0;
    const QFontMetrics fm = g->fontMetrics();
    const int margine = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    auto testo = [m](int r, int c) { return m->data(m->index(r, c)).toString(); };
    int occupato = 0;
    for (int c = 0; c < g->Cols(); ++c)
        occupato += g->isColumnHidden(c) ? 0 : g->ColumnWidth(c);
    // (the room of the scroll bar taller rows may bring kept)
    const int barra = g->verticalScrollBar()->isVisible() ? 0 : g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    int libero = g->viewport()->width() - barra - occupato;
    for (int c = 1; c < g->Cols() && libero > 0; ++c) {
        int serve = 0;
        for (int r = 0; r < m->rowCount(); ++r)
            serve = qMax(serve, fm.horizontalAdvance(testo(r, c)) + margine);
        const int dato = qBound(0, serve - g->ColumnWidth(c), libero);
        g->SetColumnWidth(c, g->ColumnWidth(c) + dato);
        libero -= dato;
    }
    int alto = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 1; c < g->Cols(); ++c)
            if (const QString t = testo(r, c); !t.isEmpty())
                alto = qMax(alto, fm.boundingRect(QRect(0, 0, g->ColumnWidth(c) - margine, 10000), Qt::TextWordWrap, t).height());
    // a row keeps the room around its text a one-line row has
    return alto > fm.height() ? alto + 285 / TwipsPerPixel - fm.height() : 0;
}

void TabelleInfo::SalvaGriglia()
{
    if (m_tabellaCorrente.isEmpty() || !m_haLayout)
        return;
    widgets::DataGrid* g = ui->Grid1;
    LayoutGriglia l;
    // A width or height the user left as it was keeps its stored twips
    // (pixels are coarser).
    for (int i = 1; i < g->Cols(); ++i) {
        const int px = g->ColumnWidth(i);
        const int letta = m_layoutLetto.larghezze.value(i - 1, -1);
        l.larghezze << (letta >= 0 && px == letta / TwipsPerPixel ? letta : px * TwipsPerPixel);
    }
    const double altezza = m_layoutLetto.altezzaRiga;
    l.altezzaRiga = g->RowHeight() == int(altezza / TwipsPerPixel + 0.5) ? altezza : g->RowHeight() * TwipsPerPixel;
    m_archivio.SalvaLayout(m_tabellaCorrente, l);
}

void TabelleInfo::ImpostaReport()
{
    ui->Combo1->setProperty("Tag", ArchivioTabelleInfo::ReportPosizione(ui->Combo1->ListIndex()));
}

void TabelleInfo::MenuStampa(bool abilita)
{
    Passo([&] {
        if (!abilita) {
            AbilitaStampa(QStringLiteral("Menu_03_08"), QStringLiteral("TabInfo"), false);
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
            return;
        }
        const int i = ui->Combo1->ListIndex();
        abilita = i >= 0;
        AbilitaStampa(QStringLiteral("Menu_03_08"), QStringLiteral("TabInfo"), abilita);
        QString tooltip = TestoMessaggio(341) + QLatin1Char(' ');
        if (abilita)
            tooltip += widgets::itemDisplay(ui->Combo1->List(i)).trimmed() + QLatin1Char(' ');
        shell::ImpostaTagStampe(QStringLiteral("Menu_03_08"), tooltip);
    });
}

void TabelleInfo::cmdAddNew_Click()
{
    // The move is made here and now; what it sets off (the row left stored,
    // or refused in a box) waits until the click is over, so no event of
    // the click is turned while a box may be waiting to show.
    ui->Grid1->setFocus();
    ui->Grid1->GoToNewRow(1);
}

// ---------------------------------------------------------------- grid events

void TabelleInfo::Grid1_GotFocus()
{
    // The hidden key column never stays current.
    widgets::DataGrid* g = ui->Grid1;
    if ((g->Row() <= 0 && g->Col() <= 0) && g->Cols() > 1)
        g->setCurrentCell(0, 1);
}

void TabelleInfo::Grid1_KeyPress(int* tasto)
{
    widgets::DataGrid* g = ui->Grid1;
    if (*tasto == 13) {
        // the next cell, as Tab goes; a refusal of the cell left is shown
        // once the key is over (never inside it)
        *tasto = 0;
        g->MoveNext();
        return;
    }
    const dao::DataType tipo = g->ColumnType(g->Col());
    const QChar digitato(*tasto);
    if ((digitato == QLatin1Char(',') || digitato == QLatin1Char('.')) && dao::IsNumericType(tipo)) {
        // In a cell being edited the separator is judged on its text, as
        // in every number box: thousands points already there kept, a
        // figure that would read as another number refused with a word.
        // Starting a cell, it is its decimal comma; a whole-number column
        // says it takes none.
        auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const bool decimali = ArchivioTabelleInfo::ColonnaDecimale(tipo);
        if ((cella && g->isAncestorOf(cella)) || !decimali) {
            const QString colonna = g->ColumnCaption(g->Col());
            if (cella && g->isAncestorOf(cella))
                SeparatoreInCasella(cella, digitato, decimali, colonna);
            else
                MostraRifiutoSeparatore(g, 960, colonna);
            *tasto = 0;
            return;
        }
    }
    const QChar c = ArchivioTabelleInfo::RegolaTasto(tipo, digitato);
    *tasto = c.unicode();
}

// A figure typed into a number column is held to the range of a number box,
// or of the column where the archive's is narrower, and refused in words
// when the cell is left or its row stored: the text stays in the cell for
// the cook to mend, and nothing is stored.
void TabelleInfo::Grid1_CheckCell(int, int colonna, const QString& testo, bool* rifiutata)
{
    widgets::DataGrid* g = ui->Grid1;
    // A text the archive takes in no column (a NUL pasted from another
    // program), in whatever column, is named by the column's heading.
    if (!TestoAmmesso(testo)) {
        *rifiutata = true;
        const QString parole = TestoMessaggio(MsgTestoNonAmmesso).arg(g->ColumnCaption(colonna));
        BoxDopoEvento(g, [parole] { MostraBox(parole, 48); });
        return;
    }
    const std::optional<QString> rifiuto = ArchivioTabelleInfo::RifiutoCella(
        m_tabellaCorrente, colonna, g->ColumnType(colonna), g->ColumnCaption(colonna), testo);
    if (!rifiuto)
        return;
    *rifiutata = true;
    const QString parole = *rifiuto;
    BoxDopoEvento(g, [parole] { MostraBox(parole, 48); });
}

void TabelleInfo::Grid1_BeforeUpdate(int riga, bool* annulla)
{
    if (m_tabellaCorrente != QLatin1String("Cambi"))
        return;
    widgets::DataGrid* g = ui->Grid1;
    QStringList mancanti;
    if (!Protetto(QString(), [&] { mancanti = m_archivio.ValuteMancanti(g->Text(riga, 1), g->Text(riga, 2)); })) {
        *annulla = true;
        return;
    }
    if (!mancanti.isEmpty()) {
        const QString testo = QStringLiteral("111") + mancanti.join(QLatin1Char('\n'));
        BoxDopoEvento(g, [testo] { Messaggio(testo); });
        *annulla = true;
        return;
    }
    // A rate no kitchen can use is not stored: the row goes back to what it
    // was, as for an unknown currency. Text that is no number is the
    // store's to refuse, naming the column.
    const QString cambio = g->Text(riga, 3).trimmed();
    const std::optional<double> v = cambio.isEmpty() ? std::optional<double>(0) : NumeroDigitato(cambio);
    if (!v)
        return;
    if (*v <= 0) {
        BoxDopoEvento(g, [] { Messaggio(QStringLiteral("112")); });
        *annulla = true;
    } else if (!ArchivioTabelleInfo::CambioUtilizzabile(*v)) {
        const QString testo = TestoMessaggio(992).arg(g->Text(riga, 1).trimmed().toUpper(),
                                                      g->Text(riga, 2).trimmed().toUpper(), cambio);
        BoxDopoEvento(g, [testo] { MostraBox(testo, 48); });
        *annulla = true;
    } else {
        // A rate the base currency's change would refuse is refused here,
        // where it is typed, naming the amount it would lose.
        const QString base = g->Text(riga, 1).trimmed().toUpper();
        const QString controvalore = g->Text(riga, 2).trimmed().toUpper();
        try {
            m_archivio.ControllaCambioBase(base, controvalore, *v);
        } catch (const valuta::ImportoPerduto& e) {
            const QString testo =
                TestoMessaggio(1018).arg(base, controvalore, dao::fullNumberText(*v), e.tabella,
                                         valuta::NomeColonnaImporto(e.tabella, e.colonna));
            BoxDopoEvento(g, [testo] { MostraBox(testo, 48); });
            *annulla = true;
        } catch (const valuta::ImportoFuoriMisura& e) {
            const QString testo = valuta::TestoFuoriMisura(e);
            BoxDopoEvento(g, [testo] { MostraBox(testo, 48); });
            *annulla = true;
        } catch (const std::exception& e) {
            ErroreCritico(QString(), e);
            *annulla = true;
        }
    }
}

void TabelleInfo::Grid1_AfterUpdate(int riga)
{
    widgets::DataGrid* g = ui->Grid1;
    Protetto(QString(), [&] {
        if (m_tabellaCorrente == QLatin1String("Cambi")) {
            m_archivio.CopiaCambio(g->Value(riga, 1).toString(), g->Value(riga, 2).toString(),
                                   g->Value(riga, 3).toDouble());
        } else if (m_tabellaCorrente == QLatin1String("Valute")) {
            m_archivio.CopiaValuta(g->Value(riga, 1).toString(), g->Value(riga, ArchivioTabelleInfo::kColonnaDecimali));
        }
    });
}

void TabelleInfo::Grid1_BeforeDelete(int, bool* annulla)
{
    if (Messaggio(QStringLiteral("33"), vbTrue) != vbYes)
        *annulla = true;
}

void TabelleInfo::Grid1_UpdateError(int, int colonna, int numero, const QString& descrizione)
{
    const QString titolo = colonna >= 0 ? ui->Grid1->ColumnCaption(colonna) : QString();
    // The grid reports while it commits its cell editor: the box waits
    // until the edit is over.
    QString testo;
    switch (numero) {
    case dao::err::FieldTooSmall:
    case dao::err::ConversionError:
    case dao::err::TypeMismatch:
        testo = QStringLiteral("643") + titolo;
        break;
    case dao::err::RequiredValue:
        testo = QStringLiteral("002") + titolo;
        break;
    case dao::err::DuplicateKey:
        testo = QStringLiteral("644");
        break;
    case 5:
        // No failure of the archive (the grid's own, the library's): said in
        // the user's words, its English left to the log.
        qWarning().noquote() << "Errore:" << descrizione;
        BoxDopoEvento(ui->Grid1, [] { ErroreCriticoSconosciuto(QString()); });
        return;
    default:
        BoxDopoEvento(ui->Grid1, [numero, descrizione] { ErroreCritico(QString(), numero, descrizione); });
        return;
    }
    BoxDopoEvento(ui->Grid1, [testo] { Messaggio(testo); });
}

} // namespace reference
