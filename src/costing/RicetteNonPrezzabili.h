#pragma once
// The recipes whose cost would leave a product out: a row holding a
// quantity of a priced product no recipe unit of which can be priced
// (costing::NonPrezzabile): its purchase unit holds nothing (a contained
// quantity of 0, which the product card refuses and another tool or an
// older version may have left), or it is counted and its piece has no
// weight while its purchase unit holds kilograms; in the recipe itself or in a base
// recipe it reaches through the products standing for base recipes, level
// by level. The engine costs such a row at nothing by design; every reader
// that shows or stores a recipe's cost asks here first and names the
// product instead.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

namespace costing {

// What a refusal names: the recipe asked about and the product its cost
// would leave out (its description, or its number when it has none).
struct ProdottoEscluso {
    QString ricetta;
    QString prodotto;
    // The product's piece has no weight (its purchase unit holds some);
    // otherwise its purchase unit holds nothing.
    bool pezzoSenzaPeso = false;
};

// The words a reader shows where it would have shown such a recipe's cost
// (the recipe, then the product); a save refuses in the words of
// MsgProdottoNonPrezzabile instead, which say nothing was saved.
constexpr int MsgCostoNonMostrato = 1151;
// The same two for a product whose piece has no weight.
constexpr int MsgCostoNonMostratoPezzo = 1156;
constexpr int MsgNonSalvatoPezzo = 1157;

// Those two texts for `escluso`, composed in the language spoken when
// called: a caller composes them when it shows them.
QString TestoCostoNonMostrato(const ProdottoEscluso& escluso);
QString TestoNonSalvato(const ProdottoEscluso& escluso);

// Whether any product of the archive, priced or not, is one no recipe unit
// of which could be priced were it priced: its purchase unit holds nothing,
// or its counted piece has no weight. When none is, no recipe's cost can
// leave a product out, whatever prices are written, until a product's
// contents, unit or reference weight change: a piece of work that writes
// only prices (a product save's rewrites) asks once.
bool ProdottiNonPrezzabili(dao::Database db = G().DB);

// For each of `ricette` whose cost would leave a product out, the names
// above; the others are absent. Reads the products such a unit holds
// nothing of first: an archive without any answers with one statement.
// A failure of the archive reaches the caller.
QHash<qint64, ProdottoEscluso> RicetteNonPrezzabili(const QVector<qint64>& ricette, dao::Database db = G().DB);

// For each of `menu` holding a recipe line whose cost would leave a
// product out: the first such line's recipe (in the menu's order) and the
// product. A menu's stored cost was worked out from those lines.
QHash<qint64, ProdottoEscluso> MenuNonPrezzabili(const QVector<qint64>& menu, dao::Database db = G().DB);

// The same for one recipe.
std::optional<ProdottoEscluso> RicettaNonPrezzabile(qint64 ricetta, dao::Database db = G().DB);

// The same for recipes named by the text of their id, as menu and quote
// lines hold them; a text that is no id names no recipe.
QHash<QString, ProdottoEscluso> RicetteNonPrezzabiliPerCodice(const QStringList& codici,
                                                              dao::Database db = G().DB);

// The first of the recipes named by `codici`, in their order, whose cost
// would leave a product out: the line a menu or a quote names. Nothing is
// read for an empty list.
std::optional<ProdottoEscluso> PrimaNonPrezzabile(const QStringList& codici, dao::Database db = G().DB);

// The base recipes among `ricetta`'s rows whose cost would leave a product
// out, by the text of their id as the rows' products name them (`Id_Base`):
// a row standing for one of them has no cost either. Asked of a recipe
// RicettaNonPrezzabile names: of any other, the answer is empty.
QHash<QString, ProdottoEscluso> BasiNonPrezzabili(qint64 ricetta, dao::Database db = G().DB);

} // namespace costing
