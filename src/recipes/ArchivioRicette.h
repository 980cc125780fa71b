#pragma once
// The recipe store: reading a recipe into a SchedaRicetta and its ingredient
// rows, the required-field check, the save in one transaction (header,
// classification, ingredient lines and group titles, method, photo and, for
// a base recipe, the product that stands for it) and the delete. Plain code
// on the program's open archive (G().DB, G().WS): the window copies its
// controls into a SchedaRicetta and calls these; tests call them directly.
//
// The store computes nothing: the costs, weights and nutrition values it
// stores are the ones the window shows.

#include "platform/dao/dao.h"
#include "recipes/RigheIngredienti.h"
#include "recipes/SchedaRicetta.h"
#include "services/Riprova.h"
#include "services/RegolaNumero.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>

// ---------------------------------------------------------------- loading

struct FotoCaricata {
    enum Stato {
        Nessuna,            // no photo associated
        Presente,           // the file is there: `file` is its path on disk
        Rimossa,            // its folder is there without the file: the reference was cleared
        NonRaggiungibile    // its folder cannot be reached: nothing shown, the reference kept
    };
    Stato stato = Nessuna;
    QString file;
};

struct EsitoCaricamento {
    bool trovata = false;   // the Ricette row exists
    bool assente = false;   // the archive was read and holds no such row
    FotoCaricata foto;
};

// Reads recipe `id` into `s` (which should come empty, as the window's
// enabled reset leaves it) and its rows into `righe`: header, suggested
// wine, stored figures and their counter-values, classification, ingredient
// rows and group titles, method, notes and photo. A photo whose folder is
// there without the file loses its reference in the archive at once, after
// message 38; one whose name is there as no plain file (a device, a pipe,
// a folder) loses it too, after box 1073 naming it. A step that fails shows the box "#044" and the next one runs.
EsitoCaricamento CaricaRicetta(qint64 id, SchedaRicetta& s, RigheIngredienti& righe);

// The number of the first product an ingredient row of recipe `id` names
// beyond the archive's numbering (another tool wrote it): the window could
// show the row but never store it back, so the recipe is not opened. Empty
// when every row's product fits.
QString ProdottoFuoriNumerazione(qint64 id);
// The same in the archive `db`.
QString ProdottoFuoriNumerazione(dao::Database db, qint64 id);

// The ingredient rows and group titles of recipe `id`, appended to `righe`
// in their stored order (titles placed at their stored positions).
// Quantities show in grams, or kilograms when the setting UM is 1; a count
// of pieces as it stands. Failures reach the caller row by row through
// `errore` (when given; otherwise they raise).
void CaricaIngredienti(qint64 id, RigheIngredienti& righe,
                       const std::function<void(const std::exception&)>& errore = {});

// The text a multi-line box stores, given the text it was loaded with: a
// box shows line ends as "\n" alone, so an unchanged text gives back the
// stored one byte for byte, and an edited one takes the line ends the stored
// text had ("\r\n" when it had them).
QString TestoDaSalvare(const QString& memorizzato, const QString& mostrato);
// How many characters the text a multi-line box would store goes beyond
// kMassimoTestoMemo (each line end counted as it is stored); 0 when it fits.
int EccessoTesto(const QString& memorizzato, const QString& mostrato);

// The row cost text: the mask of the base currency, three decimals for a
// two-decimal currency.
QString TestoCostoRiga(double costo);

// The length of the largest figure a number box takes typed in full
// ("-999.999.999,999999").
inline constexpr int LunghezzaCifra = LunghezzaCifraCasella;
// The maximum length of a header box showing `colonna` of table `tabella`,
// from the table's definition: LunghezzaCifra for whole and decimal
// numbers, 10 for dates,
// the defined size for a text, 0 (no limit) otherwise.
int LunghezzaMassima(const QString& tabella, const QString& colonna);

// ---------------------------------------------------------------- check

struct EsitoControllo {
    bool ok = true;
    QString messaggio;      // the coded message to show ("002Descrizione della ricetta")
    QString controllo;      // object name of the control that takes the focus
    int scheda = -1;        // the tab to show first, -1 for none
};

// The required fields, in order: description; for a recipe to be served
// (course other than "200", or none yet) a number of portions whose number
// is not 0; for a base recipe a kind, no portions, and an obtained weight
// (filled in from the ingredients' weight when empty); category; course;
// season; at least one product row. The first rule that fails decides.
EsitoControllo ControllaCampiObbligatori(SchedaRicetta& s, const RigheIngredienti& righe);

// A header box whose typed text its column cannot take (".", ",", "-",
// "3,,4", minutes beyond a small whole number): saving it would fail at the
// archive's conversion and roll the whole recipe back.
struct CasellaRifiutata {
    int indice;         // txt1(indice)
    int scheda;         // the tab it stands on, -1 for the header
    // the range of a whole-number column, both 0 for a text that is no
    // number at all
    int minimo, massimo;
};
// The first such box in the order the card shows them, nothing when every
// box can be stored. A box still showing what was read is not looked at.
std::optional<CasellaRifiutata> CasellaNumericaRifiutata(const SchedaRicetta& s);

// Whether the cost a price, markup or food cost box (txt1(indice): the
// markup and the price a kilogram go with the cost a kilogram, the food
// cost and the price a portion with the cost a portion) is worked out with
// is itself beyond its box, as the card shows it: then the rows carry the
// figure the partner would reach, and the rows are what to correct, not the
// box the cook typed in. False for any other box, or a cost within its box.
bool CostoDellaCasellaOltre(const SchedaRicetta& s, int indice);

// ---------------------------------------------------------------- save

struct EsitoSalvataggio {
    bool salvata = false;
    qint64 id = 0;               // the recipe written (a new id for a new recipe or a copy)
    QString descrizione;         // the name stored (the copy's name in copy mode)
    bool portataCambiata = false;
    QString fileFoto;            // the photo's file name as stored ("" for none)
    // The base recipes of the circle the saved base recipe lies on (its
    // product's price left as it stood); empty for none.
    QVector<qint64> circolo;
    // The control to correct after a figure refused beyond its box; empty
    // for any other failure.
    QString campo;
};

// Stores the recipe the window shows in one transaction on G().WS. `nuova`
// (edit mode "~INS~") or `copia` add a new recipe; otherwise the recipe `id`
// (the one loaded) is rewritten. A refusal of a unique index shows message
// 10 (message 20 for the base-recipe product); any other failure the box
// "#048" with the photo phase on its last line. Nothing is stored then, and
// a photo file this save copied is removed again.
EsitoSalvataggio SalvaRicetta(const SchedaRicetta& s, const RigheIngredienti& righe,
                              bool nuova, bool copia, qint64 id);

// The step of the save that writes the recipe's ingredient lines and group
// titles (rewritten whole, numbered together as they stand), its method row
// and its photo row, and copies the photo into the photo folder. It runs
// inside the caller's transaction on the open table-type recordsets; the
// method and photo rows are left pending for the caller to store. `nuova`:
// the recipe has neither a photo nor rows of its own yet. A row whose
// `letta` is set while its quantity text is the one shown stores
// `quantitaLetta`; any other row its text read back. Every quantity but one
// an existing recipe's row holds as read is held first to the row's rule
// (ControllaQuantitaRiga, whose refusal names the recipe `nomeRicetta`).
// Returns the photo's file name as stored ("" for none). Failures reach the
// caller; `stato` tells it the photo phase reached and a file the step
// copied, to remove after a rollback.
struct StatoPassoFoto {
    int fase = 0;
    QString fotoCopiata;
};
QString SalvaRigheEsecuzioneFoto(qint64 id, const QString& nomeRicetta, const RigheIngredienti& righe,
                                 const QString& esecuzione, const QString& note, const QString& percorsoFoto,
                                 const QString& fileFoto, bool nuova, dao::Recordset& rsIngredienti,
                                 dao::Recordset& rsTitoli, dao::Recordset& rsEsecuzioni, dao::Recordset& rsFoto,
                                 StatoPassoFoto& stato);

// Refuses (an ErroreDetto naming the recipe and the product) the save of
// recipe `id`, its header and rows as just written inside the caller's
// transaction, when a row of it holds no quantity (a row left as read,
// which the save writes back as it stands), or when a row of it, or of a
// base recipe its rows reach, holds a product whose purchase unit holds
// nothing: every cost worked out from it would leave that row or product
// out. The stop every recalculation asks before it writes a cost. The
// caller rolls back and shows the words; nothing is stored.
void RifiutaNonPrezzabile(qint64 id, dao::Database& db);

// The six tables a recipe save writes (Ricette, Classificazioni,
// Ingredienti, Esecuzioni, Fotografie, Ingredienti_T), opened as tables on
// the indexes the save seeks by: the recipe id, the ingredient line id, the
// title id. Whoever saves a recipe (the editor, the wizard) opens them here.
// A failure to open reaches the caller.
struct TabelleRicetta {
    dao::Recordset ricette;
    dao::Recordset classi;
    dao::Recordset ingredienti;
    dao::Recordset esecuzioni;
    dao::Recordset foto;
    dao::Recordset titoli;

    explicit TabelleRicetta(dao::Database& db);
    // Closes all six, after the commit.
    void Chiudi();
};

// The error number and text a failed recipe save reports: a database or
// control error's own, 5 and the exception's text for any other failure.
struct ErroreSalvataggio {
    int numero = 5;
    QString descrizione;
};
ErroreSalvataggio LeggiErroreSalvataggio(const std::exception& e);

// Undoes what a failed recipe save left: rolls back every level the save
// began (a rollback that fails too is passed over) and removes the photo
// file the save copied, if any.
void AnnullaSalvataggio(TransazioneRiprovata& transazione, const StatoPassoFoto& stato);

// One statement with its bound values.
struct IstruzioneSql {
    QString sql;
    QVariantList parametri;
};

// The product that stands for base recipe `id`: its update by Id_Base.
// Subtype "010" for kind 1, "020" for any other kind, "" for none; price per
// kilogram; Id_Base the id as text. Without a price (a recipe on a circle)
// the update leaves Prezzo as it is.
IstruzioneSql AggiornamentoProdottoBase(qint64 id, const QString& descrizione, int base,
                                        std::optional<double> prezzo);
// Writes it inside the caller's transaction; a new recipe, a copy, or an
// existing recipe whose update finds no product (it has just become a base
// recipe) gets one added, numbered by the archive's one rule: at the end of
// the numbering dao::NumberingExhausted. Failures reach the caller.
void SalvaProdottoBase(bool nuovo, qint64 id, const QString& descrizione, int base, std::optional<double> prezzo);

// The file name the photo gets in the photo folder: `nome` itself unless a
// file of that name (letter case ignored) lies there and another recipe's
// photo row names it; then the first free "name_2.ext", "name_3.ext", ...
QString NomeFotoLibero(const QString& cartella, const QString& nome, qint64 idRicetta);
// "name_n.ext" of a file name "name.ext" (or "name_n" without an extension):
// the candidates NomeFotoLibero tries after the name itself.
QString NomeFotoNumerato(const QString& nome, int n);

// ---------------------------------------------------------------- delete

// Why recipe `id` cannot be deleted: 24 when a menu uses it as a recipe
// line, 25 when it is a base recipe whose product is an ingredient of some
// recipe, 0 when it can. Failures reach the caller.
int ControllaEliminazione(qint64 id);

// Deletes recipe `id` with its photo reference, method, ingredient lines,
// group titles, classification and, for a base recipe, its product and that
// product's stock row, in one transaction on G().WS. A failure shows the box
// "#043", rolls back and gives false.
bool EliminaRicetta(qint64 id);
