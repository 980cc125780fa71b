#pragma once
// The rules of the wizards' number boxes, one place for the windows that
// put them on their boxes and for the saves that check, without a window,
// what the boxes hand them: a text the box would refuse is refused by the
// save in the box's own words. Each box that writes a stored figure takes
// the rule of its column from the archive's one table, as the window that
// edits the same column does: what the wizard stores, the window saves
// again.

#include "costing/FigureArchivio.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/SchedaRicetta.h"
#include "services/RegolaNumero.h"

namespace wizards {

// The menu's covers are three digits at most: the box's length. A paste
// longer than the box is refused whole, never cut to a smaller number.
constexpr int LunghezzaPorzioni = 3;
// The recipe's portions and the menu's food cost reach the largest figure a
// box takes, typed in full as the windows' boxes take it.
constexpr int LunghezzaFigura = LunghezzaCifra;
// The weights are ten characters at most.
constexpr int LunghezzaPeso = 10;

// A recipe's portions: whole, as the recipe window's box takes them. A
// recipe to be served must have some (neither empty nor 0): the save says
// so once the course is known.
inline RegolaNumero RegolaPorzioni()
{
    return figure::RegolaColonna(u"Ricette", u"Porzioni");
}
// A menu's covers: whole, at least one.
inline RegolaNumero RegolaCoperti()
{
    return figure::RegolaColonna(u"Menu", u"Coperti");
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
    return figure::RegolaColonna(u"Menu", u"AliquotaIVA");
}
// The menu's food cost, with decimals: above 100 for a menu sold below its
// cost, as the menu window takes it; 0 or empty is none.
inline RegolaNumero RegolaDoruVaze()
{
    return figure::RegolaColonna(u"Menu", u"DoruVaze");
}

} // namespace wizards
