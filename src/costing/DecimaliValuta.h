#pragma once
// The figure of a currency's decimals (table "z Valute", column "Decimali"):
// how many decimals the amounts of that currency keep, a whole number from 0
// to what an amount keeps (kMassimiDecimaliValuta). The information tables'
// grid holds the cell to this rule, and the settings and the money masks
// take a currency's decimals only through it, whoever stored them.

#include "services/RegolaNumero.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace figure {

// The message entry that names the column (its heading in the grid).
inline constexpr int kDidascaliaDecimaliValuta = 316;

// The rule of the box or cell a currency's decimals are typed into.
RegolaNumero RegolaDecimaliValuta();

// The column's name, in the language spoken when called.
QString NomeDecimaliValuta();

// A currency's decimals as stored (whoever wrote them), read by the rule:
// nullopt for a figure the rule refuses (9, 200, a fraction, a sign, a
// text). Null or empty reads 0.
std::optional<int> DecimaliAmmessi(const QVariant& valore);

struct DecimaliRegistrati {
    QVariant valore;                // as stored
    std::optional<int> decimali;    // DecimaliAmmessi of it
};
// The decimals of the currency `codice` (its row found by index Idx2 of the
// global archive). A code no currency has raises dao::DaoError
// (NoCurrentRecord).
DecimaliRegistrati DecimaliValuta(const QString& codice);

} // namespace figure
