#pragma once
// The serving cost of many recipes at once, for lists that show a cost on
// every row: the same figure CostoRicettaGrammatura gives each recipe alone
// (rounded to the base currency), read in a few statements instead of one a
// recipe.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Kind "C" the à la carte serving, any other the banquet serving. A recipe
// that does not exist or cannot be costed gives 0 (as alone). Never fails:
// when the batch cannot be read each recipe is costed alone.
QHash<qint64, double> CostiRicetteGrammatura(const QVector<qint64>& ricette, const QString& tipo,
                                             dao::Database db = G().DB);

// The same for recipes named by the text of their id, as menu and quote
// lines hold them: each text (" 12 " too) gets what CostoRicettaGrammatura
// gives it, 0 for a text that is no id.
QHash<QString, double> CostiRicetteGrammaturaPerCodice(const QStringList& codici, const QString& tipo,
                                                       dao::Database db = G().DB);
