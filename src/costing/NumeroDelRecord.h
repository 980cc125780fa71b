#pragma once
// The one reader of a number column on the cook's paths (a recipe opened or
// costed, the wizard's products, a list's menus and recipes): a value that
// is no number (a text a spreadsheet import or another tool wrote into the
// column) is refused in words that name the record and the column, never as
// a bare "type mismatch", and never read as 0.

#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Messaggi.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace costing {

// A stored number column, by its table and its name: the refusal names it
// as the cook reads it (NomeColonna), never by its name in the table.
struct ColonnaLetta {
    const char* tabella;
    const char* nome;
};

// Type mismatch (13), as the bare reading raises it, with its own box: the
// record, the column and the value met. Callers that catch dao::DaoError go
// on catching it; the critical box shows its words (ErroreDetto).
class NumeroNonLeggibile : public dao::DaoError, public ErroreDetto {
public:
    NumeroNonLeggibile(const QString& record, ColonnaLetta colonna, const QVariant& valore);
    QString record() const { return m_record; }
    // the column's name in its table (the box names it by its caption)
    QString colonna() const { return m_colonna; }
private:
    QString m_record;
    QString m_colonna;
};

// How the words call a record after the figure it holds: a product, a
// menu, a recipe, a quote by description and number; a recipe's ingredient
// row by its product and its recipe (named as RecordRicetta names it). Each carries its own preposition (in
// Italian joined to the article: «del prodotto», «della ricetta»; "of the
// product"), so a message puts it right after the column it names, never
// after a "di" of its own.
QString RecordProdotto(const QVariant& id, const QString& descrizione);
QString RecordMenu(const QVariant& id, const QString& descrizione);
QString RecordRicetta(const QVariant& id, const QString& descrizione);
QString RecordPreventivo(const QVariant& id, const QString& descrizione);
QString RecordRigaRicetta(const QString& prodotto, const QVariant& idRicetta, const QString& ricetta);

// Numero(valore) (empty for Null and a blank text); a value that is no
// number raises NumeroNonLeggibile naming `record()` (built only then) and
// `colonna`. Any other failure goes on as it is.
template <class Record>
std::optional<double> NumeroDi(const QVariant& valore, ColonnaLetta colonna, Record&& record)
{
    try {
        return Numero(valore);
    } catch (const NumeroNonLeggibile&) {
        throw;
    } catch (const dao::DaoError& e) {
        if (e.number() != vb::ErrTypeMismatch)
            throw;
        throw NumeroNonLeggibile(std::forward<Record>(record)(), colonna, valore);
    }
}

// The same for a reading of the caller's own (a leading number, a regional
// conversion): its type mismatch becomes NumeroNonLeggibile.
template <class Lettura, class Record>
auto LettoDi(const QVariant& valore, ColonnaLetta colonna, Lettura&& leggi, Record&& record)
    -> decltype(leggi())
{
    try {
        return std::forward<Lettura>(leggi)();
    } catch (const NumeroNonLeggibile&) {
        throw;
    } catch (const dao::DaoError& e) {
        if (e.number() != vb::ErrTypeMismatch)
            throw;
        throw NumeroNonLeggibile(std::forward<Record>(record)(), colonna, valore);
    }
}

} // namespace costing
