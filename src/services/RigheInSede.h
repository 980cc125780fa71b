#pragma once
// A record's lines (a recipe's ingredients and titles, a menu's groups and
// lines) written over the ones stored, in place. A save that deleted every
// line and added them again would renumber them and write every text anew
// even when the cook changed none: here a line written as it stands changes
// nothing, and keeps its key and its bytes.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Writes `righe` (each: column -> value) as the lines of `tabella` whose
// column `padre` holds `idPadre`. The stored lines, in the order of their
// AutoNumber `chiave` (the order the program reads lines in when their
// positions tie), take the new ones in turn; new lines beyond them are
// added with `padre` set; stored lines left over are deleted. Raises as the
// data layer does; the caller's transaction keeps a failure whole.
void RiscriviRighe(dao::Database& db, const QString& tabella, const QString& chiave, const QString& padre,
                   const QVariant& idPadre, const QList<QVariantMap>& righe);
