/*
 * Rebuilds or resets product stock from the movements, runs stored statistics into a work table,
 * and builds the SQL and report formulas that select by period. The three writers each hand their
 * statements to one retried transaction as steps, so they are committed or rolled back together,
 * and they return its outcome. Each has an overload that passes the global database and workspace.
 * The text builders touch no database: a stored statistic is completed first, and only the
 * resulting SQL goes to the run.
 */
#include "warehouse/Giacenze.h"

#include "platform/dao/dao.h"
#include "services/ChiaveRecord.h"
#include "services/Funzioni.h"
#include "services/FiguraCalcolata.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <QLocale>
#include <QStringList>

namespace {

// Eleven retries a second apart: the twelfth failure rolls back.
constexpr int kRiproveManutenzione = 11;

// Pads with a leading zero: 3 gives "03", 12 stays "12".
QString dueCifre(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// #mm/dd/yyyy#, the archive's date literal.
QString dataSql(const QDate& d)
{
    // The month comes first whatever the locale: 5 March 2024 gives #03/05/2024#.
    return QStringLiteral("#%1/%2/%3#").arg(dueCifre(d.month()), dueCifre(d.day())).arg(d.year());
}

// Date (yyyy,mm,dd), the report formulas' date.
QString dataFormula(const QDate& d)
{
    // Year first, so the same 5 March 2024 gives Date (2024,03,05).
    return QStringLiteral("Date (%1,%2,%3)").arg(d.year()).arg(dueCifre(d.month()), dueCifre(d.day()));
}

} // namespace

// Works in two steps: the first finds the products whose sum is out of range, the second updates
// the others with the same rounded sum. Receipts of 10 and 2.5 against an issue of 4 give 8.5. The
// two SUM expressions must stay alike, or the range check would judge a figure other than the one
// stored.
bool RicalcolaGiacenze(dao::Database& db, dao::Workspace& ws)
{
    // A sum of movements beyond what a stock box holds is no stock: such a
    // product keeps the stock it had, and the cook is told which.
    const RegolaNumero regola = RegolaNumero::ConSegno();
    QStringList oltre;
    // One pass over the movements through their product index, whatever
    // the number of products.
    const bool fatto = InTransazione(ws, kRiproveManutenzione, [&](TransazioneRiprovata& t) {
        QVariantList esclusi;
        oltre.clear();
        // Both lists are emptied again inside the step, so that a repeated attempt does not carry
        // over products gathered by the one that failed.
        t.esegui([&] {
            esclusi.clear();
            oltre.clear();
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT M_Id_Prodotto, Round(Nz(Sum(IIf(M_CarScar = 'C', M_Quantita, -M_Quantita)), 0), 3) "
                               "FROM Movimenti GROUP BY M_Id_Prodotto"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant somma = rs.Fields(1).Value();
                if (!somma.isNull() && !FiguraAmmessa(somma.toDouble(), regola))
                    esclusi << rs.Fields(0).Value();
            }
            rs.Close();
            // named as the card names them (rare: looked up one by one)
            for (const QVariant& id : esclusi) {
                dao::Recordset p = db.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?"),
                                                    QVariantList{id}, dao::dbOpenSnapshot);
                // A movement can name a product that has no row in Prodotti; its id then stands in
                // for the description.
                oltre << (p.Eof() ? id.toString() : ValoreCampo(p.Fields(0)).trimmed());
                p.Close();
            }
        });
        // Becomes one more condition with a placeholder for each excluded id: three ids give NOT
        // IN (?, ?, ?), bound in order from esclusi. With none excluded it stays empty, since an
        // empty IN list is not valid SQL.
        QString fuori;
        if (!esclusi.isEmpty()) {
            QStringList segnaposti;
            for (qsizetype i = 0; i < esclusi.size(); ++i)
                segnaposti << QStringLiteral("?");
            fuori = QStringLiteral(" AND ext_Id_Prodotto NOT IN (%1)").arg(segnaposti.join(QStringLiteral(", ")));
        }
        t.esegui([&] {
            db.Execute(QStringLiteral(
                           "UPDATE Prodotti_Ext SET ext_Giacenza = (SELECT Round(Nz(Sum(IIf(M_CarScar = 'C', M_Quantita,"
                           " -M_Quantita)), 0), 3) FROM Movimenti WHERE M_Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto)"
                           " WHERE ext_Id_Prodotto IN (SELECT M_Id_Prodotto FROM Movimenti)")
                           + fuori,
                       esclusi, dao::dbFailOnError);
        });
    });
    // Told only after the commit, so no box holds the transaction open and nothing is reported for
    // a rebuild that was rolled back.
    if (fatto && !oltre.isEmpty()) {
        const QLocale it(QLocale::Italian, QLocale::Italy);
        MostraBox(TestoMessaggio(1109).arg(it.toString(regola.minimo, 'f', 0), it.toString(regola.massimo, 'f', 0),
                                           oltre.join(QStringLiteral(", "))),
                  48);
    }
    return fatto;
}

bool RicalcolaGiacenze()
{
    return RicalcolaGiacenze(G().DB, G().WS);
}

// The two flags are independent, and both steps share one product subquery. The codes are bound by
// position, so each must be appended to codici in the same order as its question mark is added to
// the text.
bool AzzeraGiacenzeMovimenti(dao::Database& db, dao::Workspace& ws, bool giacenze, bool movimenti,
                             const QString& tipo, const QString& sottotipo)
{
    // The products chosen, the codes bound.
    QString prodotti = QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto > 0");
    QVariantList codici;
    if (!tipo.isEmpty()) {
        prodotti += QStringLiteral(" AND Id_Tipo = ?");
        codici << tipo;
    }
    if (!sottotipo.isEmpty()) {
        prodotti += QStringLiteral(" AND Id_SottoTipo = ?");
        codici << sottotipo;
    }
    return InTransazione(ws, kRiproveManutenzione, [&](TransazioneRiprovata& t) {
        if (giacenze) {
            t.esegui([&] {
                db.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = 0 WHERE ext_Id_Prodotto IN (%1)")
                               .arg(prodotti),
                           codici, dao::dbFailOnError);
            });
        }
        if (movimenti) {
            t.esegui([&] {
                // Without a type or subtype every movement goes, including those whose product the
                // subquery would not return, such as one with no row in Prodotti.
                if (codici.isEmpty())
                    db.Execute(QStringLiteral("DELETE FROM Movimenti"), dao::dbFailOnError);
                else
                    db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Prodotto IN (%1)").arg(prodotti), codici,
                               dao::dbFailOnError);
            });
        }
    });
}

bool AzzeraGiacenzeMovimenti(bool giacenze, bool movimenti, const QString& tipo, const QString& sottotipo)
{
    return AzzeraGiacenzeMovimenti(G().DB, G().WS, giacenze, movimenti, tipo, sottotipo);
}

QDate DataPeriodo(const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty() || !ControllaData(t))
        return {};
    // A text that passes the check but does not fit this exact pattern still gives a null date,
    // which callers can test with isValid.
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// Finds the three placeholders in their fixed order, each search starting after the previous
// match, then joins the pieces around them. Only the first match of each is replaced. The order of
// the two dates is not compared.
std::optional<QString> CompletaSqlElenchi(const QString& sql, const QString& titolo, const QDate& dal,
                                          const QDate& al)
{
    if (!dal.isValid() || !al.isValid())
        return std::nullopt;
    const QString t = QStringLiteral("#T#"), d = QStringLiteral("#DAL#"), a = QStringLiteral("#AL#");
    const qsizetype pT = sql.indexOf(t);
    if (pT < 0)
        return std::nullopt;
    const qsizetype pD = sql.indexOf(d, pT + t.size());
    if (pD < 0)
        return std::nullopt;
    const qsizetype pA = sql.indexOf(a, pD + d.size());
    if (pA < 0)
        return std::nullopt;
    // The character after "#T#" goes with it.
    const qsizetype dopoT = qMin(pT + t.size() + 1, pD);
    // The title becomes a quoted SQL literal, so L'anno is written 'L''anno'; a single quote left
    // alone would end the literal early.
    QString titoloSql = titolo.trimmed();
    titoloSql.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The pieces are cut from the original text by position, so a title that itself contains
    // "#DAL#" is not mistaken for a placeholder. "#T# AS x" becomes "'Title' AS x": the dropped
    // character is made up for by the space after the closing quote.
    const QString r = sql.left(pT) + QLatin1Char('\'') + titoloSql + QStringLiteral("' ") + sql.mid(dopoT, pD - dopoT)
        + dataSql(dal) + sql.mid(pD + d.size(), pA - pD - d.size()) + dataSql(al) + sql.mid(pA + a.size());
    return r.trimmed();
}

// Qt moves 29 February to the 28th when the earlier year is not a leap year.
QDate InizioStatistiche(const QDate& oggi)
{
    return oggi.addYears(-1);
}

bool EseguiStatistica(dao::Database& db, dao::Workspace& ws, const QString& sql)
{
    return InTransazione(ws, kRiproveManutenzione, [&](TransazioneRiprovata& t) {
        // The emptying must come before the fill, or rows of the previous statistic would mix with
        // the new ones.
        t.esegui([&] { db.Execute(QStringLiteral("DELETE FROM zrptStatistiche"), dao::dbFailOnError); });
        t.esegui([&] { db.Execute(sql, dao::dbFailOnError); });
    });
}

bool EseguiStatistica(const QString& sql)
{
    return EseguiStatistica(G().DB, G().WS, sql);
}

// Only the end date is tested, so dal must be valid. The last condition keeps receipts whose used
// quantity differs from the quantity received: 10 received and 10 used is left out, 10 and 4
// stays.
QString FormulaScadenze(const QDate& dal, const QDate& al)
{
    QString f = QStringLiteral("{Movimenti.M_DataScadenza} >= %1").arg(dataFormula(dal));
    if (al.isValid())
        f += QStringLiteral("  AND {Movimenti.M_DataScadenza} <= %1").arg(dataFormula(al));
    return f + QStringLiteral(" And {MOVIMENTI.M_CarScar}= 'C' and {MOVIMENTI.M_Quantita}<>{MOVIMENTI.M_Qta_Usata}");
}

QString FormulaMovimenti(const QString& idProdotto, const QDate& dal, const QDate& al)
{
    QString f;
    // A text that yields no numeric key adds no product condition, so the list then covers all
    // products.
    if (const std::optional<qint64> id = NumeroChiave(idProdotto))
        f = QStringLiteral("{Prodotti.Id_Prodotto} = %1 AND ").arg(*id);
    f += QStringLiteral("{Movimenti.M_DataAcquisto} >= %1  AND {Movimenti.M_DataAcquisto} <= %2 ")
             .arg(dataFormula(dal), dataFormula(al));
    return f + QStringLiteral(" ");
}
