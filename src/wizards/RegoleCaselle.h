#pragma once
// The rules of the wizards' number boxes, one place for the windows that
// put them on their boxes and for the saves that check, without a window,
// what the boxes hand them: a text the box would refuse is refused by the
// save in the box's own words.

#include "recipes/SchedaRicetta.h"
#include "services/RegolaNumero.h"

namespace wizards {

// Portions and covers are three digits at most: the box's length. A paste
// longer than the box is refused whole, never cut to a smaller number.
constexpr int LunghezzaPorzioni = 3;
// The weights are ten characters at most.
constexpr int LunghezzaPeso = 10;

// Whole portions or covers, at least one.
inline RegolaNumero RegolaPorzioni()
{
    return RegolaNumero::Porzioni();
}
// A weight in grams, with decimals.
inline RegolaNumero RegolaPeso()
{
    return RegolaNumero::Importo();
}
// The recipe's final weight: none, or at least a gram (as the recipe
// window's box takes it), with decimals.
inline RegolaNumero RegolaPesoOttenuto()
{
    return ricetta::RegolaPesoOttenuto(true);
}
// The VAT rate: a whole percentage.
inline RegolaNumero RegolaIva()
{
    return RegolaNumero::Intero(100);
}
// The food-cost percentage, with decimals.
inline RegolaNumero RegolaDoruVaze()
{
    return RegolaNumero::Percentuale();
}

} // namespace wizards
