// The rewrites after a product save as one piece of work.

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include "services/Riprova.h"

namespace {

// A busy archive is tried again this many times, a second apart, when the
// work begins and when it commits (the product save's own count).
constexpr int kRiprove = 10;

} // namespace

bool RicalcolaDopoSalvataggio(const QString& idProdotto, dao::Database db)
{
    using costing::Procedura;
    // Which procedure a failure belongs to: beginning is the first one's
    // work, committing the last one's.
    Procedura fase = Procedura::Basi;
    try {
        const qint64 idp = costing::IdNumerico(idProdotto);
        dao::Workspace ws = db.workspace();
        InTransazioneSenzaBox(ws, kRiprove, [&](TransazioneRiprovata&) {
            fase = Procedura::Basi;
            costing::RicalcolaBasi(db, idp);
            // The second hands its reads to the third, and both hand their
            // recipe figures to the save, which writes them once, at the end.
            costing::ContestoSalvataggio salvataggio;
            fase = Procedura::Ricette;
            costing::RicalcolaRicette(db, idp, &salvataggio);
            fase = Procedura::Prezzi;
            costing::RicalcolaPrezzi(db, idp, &salvataggio);
            salvataggio.rinviate.Scrivi(db, fase);
            fase = Procedura::Prezzi;
        });
        return true;
    } catch (const std::exception& e) {
        if (CascataConEccezioni::attiva())
            throw;
        // Shown after the rollback, so no box waits with the archive held.
        switch (fase) {
        case Procedura::Basi: costing::ErroreBasi(e); break;
        case Procedura::Ricette: costing::ErroreRicette(e); break;
        case Procedura::Prezzi: costing::ErrorePrezzi(e); break;
        }
        return false;
    }
}
