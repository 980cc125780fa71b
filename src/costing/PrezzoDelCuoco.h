#pragma once
// A selling price the cook typed beside the figure it is worked back to (a
// food cost, a markup): that figure written with as few decimals as give
// the price back, and whether a price stored beside a food cost is the one
// the food cost was worked back from, so that it stands as typed wherever it
// is shown, however few decimals the food cost keeps.

#include <QString>

#include <functional>

namespace costing {

// A partner figure (`esatto`) written with as few decimals as give back, by
// `rifai`, the price the cook typed (`prezzo`, in cents): from `minimo`
// decimals up to six, the first in `formato`; the figure with six when none
// does.
QString PartnerDelPrezzo(double esatto, double prezzo, int minimo, const QString& formato,
                         const std::function<double(double)>& rifai);

// The food cost a portion price means, the portion costing `costoPorzione`,
// as the food-cost box is written from the price.
QString DoruVazeDelPrezzo(double costoPorzione, double prezzo);

// Whether `prezzo` is the price `doruVaze` was worked back from (both above
// 0, the portion costing something): such a price stands as it is. Priced
// again from that food cost it could move by cents, or, on a portion that
// costs little, by much more.
bool PrezzoDelDoruVaze(double costoPorzione, double doruVaze, double prezzo);

} // namespace costing
