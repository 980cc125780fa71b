#pragma once
// The one rule for the name of a record the archive keeps and finds by name
// (a recipe, a product): blanks, tabs and line breaks at either end are no
// part of it, and two names are one when they are under the rule and the
// archive's text equality (letter case and accents ignored). Whoever stores
// a name a cook typed stores it under the rule; whoever finds a record by
// its name (the package import) applies the rule to the names already
// stored too, so a name stored before the rule, with a trailing blank or a
// pasted tab, is still found.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>

// The name under the rule.
QString NomeArchivio(const QString& nome);

// Whether `a` and `b` are one name.
bool StessoNome(const QString& a, const QString& b);

// A record found by its name: its key and its name as stored.
struct NomeTrovato {
    qint64 chiave = 0;
    QString nome;
};

// The records of `tabella` whose column `colonna` is `nome` under the rule,
// in ascending order of the key column `chiave`. Failures reach the caller.
QList<NomeTrovato> CercaNome(dao::Database db, const QString& tabella, const QString& chiave,
                             const QString& colonna, const QString& nome);
