// The rewrites after a product save as one piece of work.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include "services/Riprova.h"

using namespace costing;

namespace {

// A busy archive is tried again this many times, a second apart, when the
// work begins and when it commits (the product save's own count).
constexpr int kRiprove = 10;

} // namespace

bool RicalcolaDopoSalvataggio(const QString& idProdotto, dao::Database db)
{
    // Which procedure a failure belongs to: beginning is the first one's
    // work, committing the last one's.
    enum { Basi, Ricette, Prezzi } fase = Basi;
    try {
        const qint64 idp = IdNumerico(idProdotto);
        dao::Workspace ws = db.workspace();
        InTransazioneSenzaBox(ws, kRiprove, [&](TransazioneRiprovata&) {
            fase = Basi;
            RicalcolaBasi(db, idp);
            // The recipe figures of the other two are written once, at the
            // end: a failure in writing them is the last one's, as a commit.
            RicetteRinviate rinviate;
            LettureCondivise lette;
            fase = Ricette;
            RicalcolaRicette(db, idp);
            fase = Prezzi;
            RicalcolaPrezzi(db, idp);
            rinviate.Scrivi(db);
        });
        return true;
    } catch (const std::exception& e) {
        if (CascataConEccezioni::attiva())
            throw;
        // Shown after the rollback, so no box waits with the archive held.
        switch (fase) {
        case Basi: ErroreBasi(e); break;
        case Ricette: ErroreRicette(e); break;
        case Prezzi: ErrorePrezzi(e); break;
        }
        return false;
    }
}
