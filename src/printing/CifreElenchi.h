#pragma once
// The figures a list print shows that the cost engine computes at the
// moment of the print, rather than those stored with each record: a price
// saved for a product rewrites the cost per kilogram of the recipes that use
// it, never their stored banquet cost, so the list shows what the recipe
// window and the menus show today.

#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace elenchi {

// What the template of the list print `sottoTipo` (the print dialog's
// sub-type) reads as param(name, key). For the complete recipe list
// ("RICOMP") four tables keyed by the recipe's id as text:
//   "CostoBanchetto"    the banquet serving's cost (CostiRicetteGrammatura,
//                       kind "B"), as every banquet menu costs the recipe;
//   "PrezzoVBanchetto"  its selling price by the recipe's food cost, or the
//                       settings' one when it has none (PrezzoVenditaServizio),
//                       as the recipe window prices it;
//   "CostoPorzione"     the à la carte serving's cost (kind "C"), the one
//                       the recipe window shows;
//   "PrezzoVPorzione"   its selling price as the window prices it (by the
//                       food cost; a serving that costs nothing keeps its
//                       stored price, and so does one whose food cost was
//                       worked back from it); Null for a base recipe, which is
//                       not served à la carte.
// A recipe whose cost would leave a product out (a priced one whose unit
// holds nothing, in it or in a base recipe it uses) has none of the four:
// its line prints without them, and `escluso`, when given, receives the
// first such recipe and the product for the caller to name.
// Nothing for the other lists. The hourglass shows while it reads.
QVariantMap ParametriSelStampe(const QString& sottoTipo, dao::Database db = G().DB,
                               std::optional<costing::ProdottoEscluso>* escluso = nullptr);

} // namespace elenchi
