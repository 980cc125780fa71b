/*
 * Keeps the chosen menus in one string: adding, finding and removing work on the same padded block
 * text, while reading scans from tilde to tilde.
 */
#include "lists/ElencoMenu.h"

#include "services/Formato.h"

namespace lists {

QString BloccoMenu(const QString& idMenu)
{
    return QLatin1Char('~') + vb::Format(idMenu.trimmed(), QStringLiteral("0000")) + QLatin1Char('~');
}

QStringList MenuDellElenco(const QString& elenco)
{
    QStringList ids;
    int i = 0;
    while (i < elenco.size()) {
        // A block opens with "~"; text outside the blocks is skipped.
        if (elenco[i] != QLatin1Char('~')) {
            ++i;
            continue;
        }
        int fine = elenco.indexOf(QLatin1Char('~'), i + 1);
        // An unclosed last block runs to the end of the text: "~0012" still gives "0012".
        if (fine < 0)
            fine = int(elenco.size());
        ids << elenco.mid(i + 1, fine - i - 1);
        // Resumes past the closing tilde, which would otherwise open a false block: in
        // "~0012~~0007~" fine is 5, the next block opens at 6.
        i = fine + 1;
    }
    return ids;
}

int ContaMenu(const QString& elenco)
{
    return int(MenuDellElenco(elenco).size());
}

bool ContieneMenu(const QString& elenco, const QString& idMenu)
{
    // Matches text, not numbers: a block held as "~12~" is counted but not found here.
    return elenco.contains(BloccoMenu(idMenu));
}

QString AggiungiMenu(const QString& elenco, const QString& idMenu)
{
    return ContieneMenu(elenco, idMenu) ? elenco : elenco + BloccoMenu(idMenu);
}

QString TogliMenu(const QString& elenco, const QString& idMenu)
{
    const QString blocco = BloccoMenu(idMenu);
    const int i = int(elenco.indexOf(blocco));
    if (i < 0)
        return elenco;
    return elenco.left(i) + elenco.mid(i + blocco.size());
}

} // namespace lists
