/*
 * Words the refusal of a stored value that is no number. A Record function first turns an id and a
 * description into a phrase; the exception's constructor then sets that phrase, the column's
 * caption and the value into its own message.
 */
#include "costing/NumeroDelRecord.h"

#include "costing/NomiColonne.h"

namespace costing {

namespace {

// Filled in the order record, column, value; the record messages below take the name first, then
// the id or, for an ingredient row, the whole recipe phrase.
constexpr int MessaggioNonNumero = 1090;
constexpr int MessaggioProdotto = 1091;
constexpr int MessaggioMenu = 1092;
constexpr int MessaggioRicetta = 1093;
constexpr int MessaggioRigaRicetta = 1094;
constexpr int MessaggioPreventivo = 1068;

QString TestoValore(const QVariant& valore)
{
    // What the column holds, as a box shows a value from outside.
    return ValoreMostrato(valore.toString());
}

QString Chiamato(int messaggio, const QVariant& id, const QString& descrizione)
{
    // One arg call with both texts replaces in a single pass, so a description holding "%2" stays
    // as written; chained calls would put the id into it.
    return TestoMessaggio(messaggio).arg(ValoreMostrato(descrizione.trimmed()), TestoValore(id));
}

} // namespace

// The DaoError base keeps the number and bare text that existing handlers test, while ErroreDetto
// carries the full wording.
NumeroNonLeggibile::NumeroNonLeggibile(const QString& record, ColonnaLetta colonna, const QVariant& valore)
    : dao::DaoError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"))
    , ErroreDetto(TestoMessaggio(MessaggioNonNumero)
                      .arg(record,
                           NomeColonna(QString::fromLatin1(colonna.tabella), QString::fromLatin1(colonna.nome)),
                           TestoValore(valore)),
                  48)
    , m_record(record)
    , m_colonna(QString::fromLatin1(colonna.nome))
{
}

QString RecordProdotto(const QVariant& id, const QString& descrizione)
{
    return Chiamato(MessaggioProdotto, id, descrizione);
}

QString RecordMenu(const QVariant& id, const QString& descrizione)
{
    return Chiamato(MessaggioMenu, id, descrizione);
}

QString RecordRicetta(const QVariant& id, const QString& descrizione)
{
    return Chiamato(MessaggioRicetta, id, descrizione);
}

QString RecordPreventivo(const QVariant& id, const QString& descrizione)
{
    return Chiamato(MessaggioPreventivo, id, descrizione);
}

QString RecordRigaRicetta(const QString& prodotto, const QVariant& idRicetta, const QString& ricetta)
{
    return TestoMessaggio(MessaggioRigaRicetta).arg(ValoreMostrato(prodotto.trimmed()), RecordRicetta(idRicetta, ricetta));
}

} // namespace costing
