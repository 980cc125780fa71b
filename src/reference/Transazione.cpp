/*
 * Wraps a unit of work in a workspace transaction and replays it whole on a lock, so lavoro must
 * bear running more than once.
 */
#include "reference/Transazione.h"

#include "platform/dao/dao.h"
#include "services/FileShell.h"
#include "services/Globali.h"

namespace reference {

Attesa& AttesaRiprova()
{
    static Attesa attesa = [] { Attendi(1.0); };
    return attesa;
}

void InTransazione(const std::function<void()>& lavoro, dao::Workspace* ws)
{
    dao::Workspace& w = ws ? *ws : G().WS;
    for (int tentativo = 0;; ++tentativo) {
        try {
            w.BeginTrans();
            lavoro();
            w.CommitTrans();
            return;
        } catch (const dao::DaoError& e) {
            w.Rollback();
            // tentativo starts at 0, so kRiprove 10 allows eleven runs before the lock error
            // leaves.
            if (e.number() != dao::err::Locked || tentativo >= kRiprove)
                throw;
        } catch (...) {
            w.Rollback();
            throw;
        }
        if (AttesaRiprova())
            AttesaRiprova()();
    }
}

} // namespace reference
