#pragma once
// The query and report-formula builders of the search window, one a tab.
//
// Each builder turns its tab's filters into a Jet statement with the
// entity code that picks the result list's layout: with no filter set a
// fixed statement, otherwise a fixed head, one term a filter in a fixed
// order (whatever order the user filled them in) and a fixed ordering.
//
// Nothing the user types shapes a statement: texts, patterns and list codes
// travel as bound parameters ('?'), numbers are checked and bound as
// numbers, dates checked and bound as dates. Typed "*", "?", "#" and "[...]"
// keep their pattern meaning in the "contains" filters. The two formula
// builders (products and recipes, for the printed lists) write texts as
// quoted literals with their quotes doubled and numbers as the checked
// numbers they are; the report engine binds them in its turn.
//
// A value that cannot be used (a bound, kilocalories, markup, stock, code or
// covers that is no number, a date that is no date, a pattern with an
// unclosed "[") raises ErroreFiltro naming the control, before anything is
// built: nothing runs or prints on a half-built statement.

#include "search/FiltriRicerca.h"

#include "platform/dao/dao.h"

#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace search {

// A statement of the search: what SqlRicerca, its parameters and
// EntitaRicerca hold.
struct Query {
    QString entita;             // "P", "R", "M", "PR", "F", "C", "S", "RET", "RUB"
    QString sql;                // Jet SQL with '?' for each parameter
    QVariantList parametri;     // in the order of the '?'
};

// Message entries of the refusals.
constexpr int kMsgNonNumero = 750;       // a number box holding no number
constexpr int kMsgModello = 751;         // a pattern with an unclosed "["
constexpr int kMsgData = 16;             // the coded date message

class ErroreFiltro : public std::runtime_error {
public:
    ErroreFiltro(const QString& controllo, int messaggio)
        : std::runtime_error(controllo.toStdString()), m_controllo(controllo), m_messaggio(messaggio) {}
    QString controllo() const { return m_controllo; }   // object name of the box ("txtKcalR", "Text1_0")
    int messaggio() const { return m_messaggio; }       // kMsgNonNumero, kMsgModello, kMsgData
private:
    QString m_controllo;
    int m_messaggio;
};

// ---- tab 0, products
Query RicercaProdotti(const FiltriProdotti& f);
QString FormulaProdotti(const FiltriProdotti& f);
// The id of the product with that description (trimmed) through its stock
// movements; 0 when it has none or no product has that description.
qint64 GetIdProdotto(const QString& descrizione, dao::Database db);

// ---- tab 1, recipes
Query RicercaRicette(const FiltriRicette& f);
QString FormulaRicette(const FiltriRicette& f);

// ---- the other archives
Query RicercaMenu(const FiltriMenu& f);
Query RicercaPreventivi(const FiltriPreventivi& f);
Query RicercaFornitori(const FiltriFornitori& f);
// The product filter goes through GetIdProdotto on db.
Query RicercaMovimenti(const FiltriMovimenti& f, dao::Database db);
Query RicercaRettifiche(const FiltriRettifiche& f, dao::Database db);
Query RicercaRubrica(const FiltriRubrica& f);

// A number written for a selection formula: whole numbers as digits,
// others with a point and without exponent.
QString NumeroFormula(double valore);

} // namespace search
