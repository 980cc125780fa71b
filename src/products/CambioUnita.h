#pragma once
// A product's units are how every figure stored for it reads: a recipe
// row's quantity in the recipe unit (kilograms for "010", pieces for any
// other), the stock, the movements and the adjustments in the purchase
// unit. A unit changed under such figures would have them read in the new
// one (0,3 kg of butter becoming 0,3 pieces, 6 packs in stock becoming
// 6 kg), so the change is refused while they exist: the recipe unit while a
// recipe row holds the product, the purchase unit while it has stock,
// movements, adjustments or a minimum stock (10 packs are no 10 kg). Every writer of a product's units asks here:
// the product card's save and the package import.
//
//     CambioUnita regola(db);
//     if (const auto r = regola.Controlla(id, *regola.Unita(id), nuove))
//         refuse with r->testo, the focus on the unit box r->ricetta names

#include "platform/dao/dao.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace products {

// The refusals: the recipe unit under the rows of one recipe, of two, or
// of more; the purchase unit under the stock, or under the minimum stock
// alone; the card's closing words.
constexpr int MsgUnitaRicettaInUso = 1169;
constexpr int MsgUnitaRicettaInUsoPiu = 1170;
constexpr int MsgUnitaRicettaInUsoDue = 1188;
constexpr int MsgUnitaAcquistoInMagazzino = 1171;
constexpr int MsgUnitaAcquistoScortaMinima = 1187;
constexpr int MsgUnitaNonSalvata = 1172;

struct UnitaProdotto {
    QString acquisto;       // Id_UnitaMisuraAcq
    QString ricetta;        // Id_UnitaMisura
};

struct RifiutoUnita {
    QString testo;          // the product named, with a recipe or its stock
    bool ricetta = true;    // the recipe unit is the one refused (else the purchase unit)
};

class CambioUnita {
public:
    explicit CambioUnita(dao::Database db) : m_db(std::move(db)) {}

    // The units product `id` is stored with; nullopt when there is no such
    // product.
    std::optional<UnitaProdotto> Unita(qint64 id) const;

    // Whether product `id`, stored with units `prima`, may be stored with
    // `dopo`: nullopt when it may (units unchanged, or no figure read in the
    // one changed). The rows of the recipes in `riscritte` do not count:
    // their writer stores them in the new unit. Failures reach the caller.
    std::optional<RifiutoUnita> Controlla(qint64 id, const UnitaProdotto& prima, const UnitaProdotto& dopo,
                                          const QSet<qint64>& riscritte = {}) const;

    // A unit as the refusals name it: its description, or its code when
    // the table has none.
    QString NomeUnita(const QString& codice) const;

private:
    mutable dao::Database m_db;     // a handle: reading through it changes no rule
};

} // namespace products
