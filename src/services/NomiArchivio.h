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
#include "services/Messaggi.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <utility>

// The name under the rule.
QString NomeArchivio(const QString& nome);

// Whether `a` and `b` are one name.
bool StessoNome(const QString& a, const QString& b);

// A record found by its name: its key and its name as stored.
struct NomeTrovato {
    qint64 chiave = 0;
    QString nome;
    QVariant chiaveLetta;    // the key as stored (a code that may be no number)
};

// The records of `tabella` whose column `colonna` is `nome` under the rule,
// in ascending order of the key column `chiave`. Failures reach the caller.
QList<NomeTrovato> CercaNome(dao::Database db, const QString& tabella, const QString& chiave,
                             const QString& colonna, const QString& nome);

// The records of `tabella` bearing `nome` but the record `escluso` (its own
// key, 0 for a record not yet stored): the others a name given to a record
// would be shared with.
QList<NomeTrovato> AltriDiNome(dao::Database db, const QString& tabella, const QString& chiave,
                               const QString& colonna, const QString& nome, qint64 escluso);

// The names of `nomi` that more than one of them bears under the rule, in
// the order first met, each as first met (under the rule) with how many
// bear it.
QList<std::pair<QString, int>> NomiRipetuti(const QStringList& nomi);

// Products bearing one name, each the way a cook tells it from the others:
// its name, its code, its supplier and its price. One product, or several
// joined into one text.
QString ProdottoDistinto(dao::Database db, qint64 id);
QString ProdottiDistinti(dao::Database db, const QList<qint64>& ids);

// The rows of a list (suppliers, documents, payments) bearing one name,
// each with its code.
QString VociDistinte(const QList<NomeTrovato>& trovati);

// A typed name or code that names more than one record: refused, the box
// naming each of them apart. Thrown inside Protetto, its box is the one
// shown.
class NomeAmbiguo : public std::runtime_error, public ErroreDetto {
public:
    explicit NomeAmbiguo(const QString& testo)
        : std::runtime_error("a name or code borne by several records")
        , ErroreDetto(testo)
    {
    }
};

// The words of the refusals (message numbers).
inline constexpr int MsgProdottoDistinto = 1197;
inline constexpr int MsgNessuno = 1198;
inline constexpr int MsgNomeProdottoPortato = 1199;
inline constexpr int MsgCodiceBarrePortato = 1200;
inline constexpr int MsgProdottiStessoNome = 1201;
inline constexpr int MsgCodiceBarreDiPiu = 1202;
inline constexpr int MsgVoceDistinta = 1203;
inline constexpr int MsgVociStessoNome = 1204;
inline constexpr int MsgNomeFornitorePortato = 1205;
