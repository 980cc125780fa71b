#pragma once
// Every stored figure the program holds to a box's rule, in one reading:
// the recipe's and product's tables (figure::FiguraColonna) and the
// information tables ("z " tables), whose figures the information tables'
// grid holds to ArchivioTabelleInfo::RegolaColonna.

#include "costing/FigureArchivio.h"
#include "platform/dao/dao.h"

#include <QString>

#include <optional>

namespace reference {

// The figure of column `colonna` of table `tabella`, the column's field
// `indice` (its place in the table's definition, as the grid shows it) of
// type `tipo`; nullopt for a column no table names.
std::optional<figure::Figura> FiguraArchivio(const QString& tabella, const QString& colonna, int indice,
                                             dao::DataType tipo);

} // namespace reference
