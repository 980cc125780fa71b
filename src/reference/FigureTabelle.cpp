/*
 * Picks the source of a column's rule by the table's name: RegolaColonna for the "z " tables,
 * figure::FiguraColonna for the others.
 */
#include "reference/FigureTabelle.h"

#include "reference/ArchivioTabelleInfo.h"

namespace reference {

std::optional<figure::Figura> FiguraArchivio(const QString& tabella, const QString& colonna, int indice,
                                             dao::DataType tipo)
{
    const QString info = QStringLiteral("z ");
    if (tabella.startsWith(info, Qt::CaseInsensitive)) {
        if (!dao::IsNumericType(tipo))
            return std::nullopt;
        figure::Figura f;
        // The prefix is cut: "z Valute" with index 3 asks for column 3 of "Valute".
        f.regola = ArchivioTabelleInfo::RegolaColonna(tabella.mid(info.size()), indice, tipo);
        return f;
    }
    return figure::FiguraColonna(tabella, colonna);
}

} // namespace reference
