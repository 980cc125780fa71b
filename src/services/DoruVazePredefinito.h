#pragma once
// The default food cost: the share of the selling price the program prices
// a recipe or a menu against when none of its own is given. The
// configuration's box types it, the cost analysis can make the food cost on
// screen the default; both write it here, where its rule is held, so that
// no route leaves the settings file or the report support table with a
// figure the box would refuse.

#include "services/RegolaNumero.h"

#include <QString>

#include <optional>

// The rule of the default food cost: the configuration's box takes it and
// the writer below holds it (0 to 100, decimals).
RegolaNumero RegolaDoruVazePredefinito();

// Whether the rule takes `valore` as the default food cost.
bool DoruVazePredefinitoAmmesso(double valore);

// The words refusing `valore` as the default food cost (1108: the figure
// and the range the box takes); nullopt when the box would take it.
std::optional<QString> RifiutoDoruVazePredefinito(double valore);

// Writes the default food cost into the support table of the reports
// (`_AppoggioCambi`, every row). A figure the rule refuses writes nothing and
// throws std::invalid_argument with the words of the refusal.
void ScriviDoruVazeAppoggio(double valore);

// Makes `valore` the default food cost: the settings file (PREFERENZE,
// DoruVaze, with a decimal comma), the running program and the support
// table. A figure the rule refuses writes nothing and comes back as the
// words of the refusal; an empty text when the settings file could not take
// it (already said, nothing else written); nullopt once written. A failing
// statement throws.
std::optional<QString> ImpostaDoruVazePredefinito(double valore);
