#pragma once
// The product archive without a window: reading a product's card, checking
// and saving it with its stock-extension row and its card movements in one
// transaction, the cost engine's cascade after the commit, the stock
// recompute and the delete. The product window fills a SchedaProdotto from
// its controls and calls these; tests drive them directly.

#include "platform/dao/dao.h"
#include "products/RegolePrezzo.h"
#include "services/Globali.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace products {

// One row of the card's movement list (its columns 1 to 12; column 8 is
// always empty and column 11 follows from 9 and 10).
struct RigaMovimento {
    QString fornitore;        // 1 supplier description
    QString quantita;         // 2 "###,##0.000"
    QString costo;            // 3 "###,##0.00"
    QString dataAcquisto;     // 4 dd/mm/yyyy
    QString dataScadenza;     // 5
    QString codFornitore;     // 6
    QString idMovimento;      // 7, "" for a row added since the load
    QString idCarico;         // 9
    QString idRettifica;      // 10
    QString origine;          // 12 "CAR", "SCA", "R-CAR", "R-SCA" or " "

    // A movement typed on the card: no stock document, no adjustment.
    bool movimentoScheda() const;
    QString segno() const { return movimentoScheda() ? QStringLiteral("*") : QStringLiteral(" "); }
};

// What the card holds, as the controls show it.
struct SchedaProdotto {
    std::array<QString, kNumeroCaselle> txt1;
    QString joule;                    // txtjoule, display only
    QString pesoRiferimento;          // txtRif
    // Codes of the chosen list entries ("" when none is chosen) and, for the
    // type and subtype, the entries' descriptions.
    QString tipo, descrizioneTipo;
    QString sottoTipo, descrizioneSottoTipo;
    QString unitaAcquisto, unitaRicetta;
    QString fornitorePreferito;
    bool congelato = false;
    bool deperibile = false;
    QList<RigaMovimento> movimenti;   // ListView1, in list order
    QStringList eliminazioni;         // List1: "quantity - movement id"
    bool azzeraGiacenza = false;      // a stock and movement reset is pending
};

// Reads the stored product into a card: false (the card untouched) when no
// product has that id. Failures reach the caller.
bool LeggiScheda(dao::Database db, const QString& id, SchedaProdotto& scheda);
// The movement list of a product (through its extension row, so a product
// without one lists none), in movement-id order.
QList<RigaMovimento> LeggiMovimenti(dao::Database db, const QString& id);

// The required-field check: the first check that fails.
struct EsitoControllo {
    int controllo = 0;        // 0 all passed; 1..10 the check that failed (9: a waste above 100 %,
                              // 10: a nutrition value that is no number)
    QString messaggio;        // the coded message text to show
    QString campo;            // the control that takes the focus
    bool ok() const { return controllo == 0; }
};
EsitoControllo ControllaCampiObbligatori(const SchedaProdotto& scheda);

// The outcome of a save.
struct EsitoSalvataggio {
    bool salvato = false;
    QString id;                       // the product stored
    QString descrizione;              // the description stored (the copy name for a copy)
    bool nuovo = false;               // a new row was added (a new product or a copy)
    bool cambioGruppo = false;        // an existing product changed type or subtype
    double giacenza = 0;              // the stock after the movements
    QString campo;                    // the control to focus after a refused check
};

class SalvataggioProdotto {
public:
    explicit SalvataggioProdotto(dao::Database db = G().DB) : m_db(std::move(db)) {}

    // Checks the card (showing the message of the first failing check) and
    // stores it: modoScheda "~INS~" adds a new product, "~UPD~" rewrites
    // product `id`; with copia the card is added as a new product named by
    // the copy rule (under its own description when modoScheda is "~INS~")
    // and without movements. The Prodotti row, the Prodotti_Ext row, the card
    // movements, a pending stock reset and the cost engine's rewrite of the
    // recipes that use the product go in one transaction, stored together or
    // not at all; a busy archive runs the whole save again (up to ten times,
    // a second apart, no user input running meanwhile); any other failure
    // rolls it all back and is shown once (a recipe that cannot be costed
    // named). Base recipes on a circle are named after the commit. The
    // card's eliminazioni and azzeraGiacenza are cleared once stored.
    EsitoSalvataggio Salva(SchedaProdotto& scheda, const QString& modoScheda, bool copia,
                           const QString& id);

    // The stock-extension row of product id from the card: "" when stored,
    // else the failure text. Sets giacenza to the card's stock.
    QString SalvaProdottoExt(const QString& id, const SchedaProdotto& scheda, double& giacenza);
    // The card movements of product id, with the stock changes they bring,
    // and the removed movements: "" when stored, else the refusal (entry 359,
    // 375 or 376) or the failure text. giacenza is the stock guard.
    QString SalvaMovimenti(const QString& id, SchedaProdotto& scheda, double& giacenza);

    // The cost engine in the save: base recipes, recipes, prices, in the
    // save's transaction. On by default.
    bool cascata = true;

    // The name of the card's box `indice` as a refusal says it: the window
    // gives the captions it shows; without one, the caption of the language
    // table.
    std::function<QString(int)> nomeCasella;

private:
    QString nome(int indice) const;
    void scriviProdotto(SchedaProdotto& s, const QString& modoScheda, bool copia, const QString& id,
                        EsitoSalvataggio& e, int& origine);
    // Refuses (raising the save's refusal) a barcode product `id` is given
    // that another product holds; an empty one, or one the product already
    // held, passes.
    void ControllaCodiceBarre(const QString& id, const QString& codice);
    dao::Database m_db;
};

// Recomputes the stored stock of product id from its stored movements ('C'
// adds, anything else subtracts) and writes it at once; the stock. A sum
// the stock box's rule refuses (movements adding up beyond what it holds)
// is returned but not written: `scritta` tells which. Failures reach the
// caller.
double RicalcolaGiacenza(dao::Database db, const QString& id, bool* scritta = nullptr);

// The product delete.
enum class EsitoEliminazione {
    Eliminato,      // product, extension row and movements are gone
    InRicetta,      // refused with message 5
    InMenu,         // refused with message 45
    Rinunciato,     // "No" to message 4
    NonTrovato,     // no such product: nothing deleted
    Fallito         // a failure, shown; nothing deleted
};
EsitoEliminazione EliminaProdotto(dao::Database db, const QString& id);

} // namespace products
