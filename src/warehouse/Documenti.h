#pragma once
// The store of the stock documents: receipts ('C', goods taken in from a
// supplier) and issues ('S', goods handed to a responsible person), each a
// header row in Carico and one Movimenti row per line, with the stock of
// every product (Prodotti_Ext.ext_Giacenza) and the lots of its receipts kept
// in step. No window: the stock document window hands a document over and
// shows what comes back; tests drive it directly.
//
// The stock of a product always equals what its receipts brought in minus
// what its issues took out: every save and deletion changes the stock by the
// same quantities it writes into (or removes from) the movement rows, reads
// a stored line back by its movement id, and runs in one transaction that is
// rolled back whole when any step is refused or fails.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace dao { class Database; class Workspace; }

// The lookup tables of the header: their rows are a numeric Codice and a
// Descrizione; the header stores the code, the window shows the description.
enum class TabellaCodici { Documenti, Pagamenti, Fornitori, Responsabili };
QString NomeTabella(TabellaCodici tabella);   // "T_DOCUMENTI", ...

// One line of a document as the window holds it.
struct RigaMovimento {
    QString descrizione;               // product, as shown
    QString codiceBarre;
    double quantita = 0;               // purchase units, three decimals
    QString unita;                     // symbol of the purchase unit
    std::optional<double> costoUnitario;
    std::optional<double> costoTotale;
    QDate scadenza;                    // null: none
    qint64 idProdotto = 0;
    qint64 idMovimento = 0;            // 0: not stored yet
    double qtaUsata = 0;               // receipts: what issues used of this lot
};

struct TestataCarico {
    QString numero;                    // as typed
    QString data;                      // dd/mm/yyyy as typed
    bool carico = true;                // receipt; false: issue
    QString documento;                 // descriptions of the lookup tables
    QString fornitore;                 // receipts
    QString responsabile;              // issues
    QString pagamento;
    std::optional<double> importo;     // the document total shown
};

struct DocumentoCarico {
    qint64 id = 0;                     // Id_Carico of a stored document
    TestataCarico testata;
    QList<RigaMovimento> righe;
    QList<qint64> rimosse;             // movement ids of stored lines removed
};

// A header as stored.
struct TestataLetta {
    qint64 id = 0;
    QString numero;
    QDate data;
    std::optional<double> importo;
    bool carico = true;
    QString documento;                 // descriptions ("" for code 0 or a missing row)
    QString pagamento;
    QString fornitore;
    QString responsabile;
};

// What a product line needs of a product.
struct ProdottoMagazzino {
    qint64 id = 0;
    QString descrizione;
    QString codiceBarre;               // "" without a stock row
    QString unita;                     // symbol of the purchase unit
    std::optional<double> prezzo;      // price of one purchase unit
    double giacenza = 0;               // 0 without a stock row
    bool conGiacenza = false;          // the product has a stock row
    // The text of its entry in a list of products: the description, or,
    // for products bearing one name, the description with what tells it
    // from the others (code, supplier, price).
    QString voce;
};

// The field a refusal is about, for the window to put the focus on.
enum class CampoCarico {
    Nessuno, Numero, Data, Documento, Fornitore, Responsabile, Pagamento,
    Prodotto, Quantita, Riga
};

struct EsitoCarico {
    enum Tipo { Riuscito, Rifiutato, Fallito };
    Tipo tipo = Riuscito;
    CampoCarico campo = CampoCarico::Nessuno;
    int riga = -1;                     // the line concerned, from 0
    int messaggio = 0;                 // the code or entry shown (126, 117, 602, ...)
    explicit operator bool() const { return tipo == Riuscito; }
};

// A document's date as typed: day/month/year, digits alone or with "/" or
// "-"; nothing when it is no date.
std::optional<QDate> LeggiDataDocumento(const QString& testo);

// A date column's value as a date (a date-and-time column gives its day);
// a Null gives an invalid date.
QDate DataDaCampo(const QVariant& v);

// Whether the document's figures stay within the boxes and columns that show
// them (MassimoCifra): every line's quantity and costs, the total the header
// stores and, for a receipt, the sum of its line totals. The first beyond is
// shown (1061 naming the line and column; 1060 naming the total with the
// lines it adds up) and the refusal points at the line to mend. Writes
// nothing; the save runs it before its transaction.
EsitoCarico ControllaCifreDocumento(const DocumentoCarico& doc);

// The costs a receipt's line takes from its product's price `prezzo` (of
// one purchase unit), as a line typed in the window takes them: the unit
// cost is the price to the cent; the total is the quantity times that unit
// cost when both are there and above 0, and stays unknown otherwise (no
// price, a price of 0, no quantity): a 0 is never made a total.
void CostiDaPrezzo(RigaMovimento& r, std::optional<double> prezzo);

// The first line of a receipt that is not stored yet and has no total, from
// 0; -1 when there is none (or the document is an issue, whose lines take no
// total). A receipt's line is taken only with its total, typed or worked out,
// whichever way it came into the document (typed, or handed over by the
// issue list); a stored line keeps what the archive holds for it.
int RigaSenzaTotale(const DocumentoCarico& doc);

class ArchivioCarico {
public:
    // On the program's archive (G().DB in G().WS).
    ArchivioCarico();
    ArchivioCarico(dao::Database& db, dao::Workspace& ws);

    // Saves the document: "A" adds it, any other mode rewrites the stored
    // document doc.id. Checks first (required header fields, lines, lookup
    // descriptions, products and quantities, and for a new document its
    // uniqueness), then one transaction: header, lines, stock, lots, removed
    // lines. Every refusal has been shown when it returns; a failure too (the
    // critical box, after waiting out a lock up to ten times). On success
    // doc.id holds the document's id and doc.rimosse is empty; otherwise doc
    // is as it was.
    EsitoCarico SalvaDati(DocumentoCarico& doc, const QString& modo);

    // Deletes the stored document `id` with its lines, giving back to stock
    // and lots what its stored rows took (asks nothing: the window does).
    EsitoCarico Elimina(qint64 id);

    // ---- reads
    std::optional<TestataLetta> Carica(qint64 id);
    // The lines in the order they were written; a line whose product lost
    // its rows still shows.
    QList<RigaMovimento> CaricaMovimenti(qint64 id);

    // ---- checks run by the save, also for the window's own use
    // The first missing header field, shown as message 002 (or 16 for a date
    // that is no date); Riuscito when all are there.
    EsitoCarico CampiObbligatoriTestata(const TestataCarico& t);
    // Another stored document with the same number, year, party and type:
    // message 128 and true.
    bool CampiUnivoci(const TestataCarico& t);
    // A code another tool stored beyond the archive's numbering (a Long),
    // which no column of a document can hold: the entry `descrizione` is
    // named with its code in words (1101) and true comes back.
    static bool CodiceRifiutato(const QString& descrizione, qint64 codice);

    // ---- look-ups
    // The description of a code; "" for code 0 and for a code without a row.
    QString LeggiCodice(TabellaCodici tabella, qint64 codice);
    // The code of a description: 0 for an empty text, nothing when no row
    // has it.
    std::optional<qint64> LeggiDescrizione(TabellaCodici tabella, const QString& descrizione);
    // The description as stored (letter case of the archive), "" when none.
    QString Verificacombo(TabellaCodici tabella, const QString& testo);
    // The descriptions of a lookup list: the whole table, or for the
    // suppliers those starting with one typed character or holding a longer
    // text (all for an empty one), by name.
    QStringList ElencoCodici(TabellaCodici tabella, const QString& digitato = QString());

    // The products whose description starts with the typed text, by name.
    QList<ProdottoMagazzino> ProdottiCheIniziano(const QString& testo);
    // The first product of that description (the archive compares without
    // regard to case).
    std::optional<ProdottoMagazzino> VerificaProdotto(const QString& descrizione);
    std::optional<ProdottoMagazzino> Prodotto(qint64 id);
    // The product's stock, 0 when it has no stock row or no figure.
    double VisualizzaGiacenza(qint64 id);

private:
    dao::Database& m_db;
    dao::Workspace& m_ws;
};

// Reads a quantity typed or copied into a line: a number under the regional
// settings, three decimals. Nothing for a text that is no number.
std::optional<double> LeggiQuantita(const QString& testo);
// Reads an amount of a line (unit cost, total): two decimals; nothing for an
// empty text or one that is no number.
std::optional<double> LeggiImporto(const QString& testo);
