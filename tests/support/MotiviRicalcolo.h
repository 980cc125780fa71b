#pragma once
// The reasons a recalculation stops for, each replaced by a marker that
// shows which reason was given and what filled its blanks, so that a test
// reads the reason without the wording.

#include "costing/RicalcoloFermato.h"
#include "services/Globali.h"

#include <QString>

namespace supporto {

inline void SegniMotiviRicalcolo()
{
    while (G().TestiMessaggi.size() <= costing::MsgRigaIlleggibile)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[costing::MsgRicettaNonCostabile] = QStringLiteral("<C:%1:%2>");
    G().TestiMessaggi[costing::MsgRigaSenzaQuantita] = QStringLiteral("<Q:%1:%2>");
    G().TestiMessaggi[costing::MsgRigaIlleggibile] = QStringLiteral("<T:%1:%2>");
    G().TestiMessaggi[costing::MsgMenuSenzaCoperti] = QStringLiteral("<K:%1|%2>");
    G().TestiMessaggi[costing::MsgMenuNonCostabile] = QStringLiteral("<M:%1>%2");
    G().TestiMessaggi[costing::MsgRigaSenzaPorzioni] = QStringLiteral("<N:%1|%2|%3>");
}

} // namespace supporto
