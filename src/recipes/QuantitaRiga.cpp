/*
 * Checks a recipe row's quantity before it is stored and turns a refusal into a message for the
 * cook. The product is read first, because whether it counts pieces selects the figure rule. The
 * quantity is then reduced to a number, to nothing or to NaN, and the rule names its defect, if
 * there is one. A defect ends in an exception carrying the message number and the finished text;
 * an accepted quantity simply returns.
 */
#include "recipes/QuantitaRiga.h"

#include "costing/FigureArchivio.h"
#include "platform/dao/jetvalues.h"
#include "services/FiguraCalcolata.h"
#include "services/Funzioni.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace ricetta {

namespace {

// A figure with every decimal it holds (never rounded into one the row
// would take), in the archive's regional form.
QString TestoQuantita(double valore)
{
    // NaN and infinity have no digits to show, so a message stands in for the figure.
    if (!std::isfinite(valore))
        return TestoMessaggio(MsgCifraNonCalcolabile);
    // The shortest form that reads back as the same double: 1234.5 gives "1.234,5", with no
    // trailing zeros.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(valore, 'f', QLocale::FloatingPointShortest);
}

// The value as the archive would store it; nullopt for none, NaN for a text
// that is no number.
std::optional<double> Valore(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // Blank text counts as no figure, just like Null, and not as a bad number.
        if (t.isEmpty())
            return std::nullopt;
        return dao::parseRegionalNumber(t).value_or(std::nan(""));
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : std::nan("");
}

} // namespace

// what() stays a fixed technical string; the words for the user travel in ErroreDetto.
QuantitaRigaRifiutata::QuantitaRigaRifiutata(int messaggio, const QString& testo)
    : std::runtime_error("recipe row quantity refused")
    , ErroreDetto(testo)
    , m_messaggio(messaggio)
{
}

ProdottoRiga LeggiProdottoRiga(dao::Database& db, const QVariant& idProdotto)
{
    ProdottoRiga p;
    bool numero = false;
    // An id held as text, such as " 12 ", is bound as the integer 12; one that does not parse is
    // bound unchanged.
    const qint64 id = idProdotto.toString().trimmed().toLongLong(&numero);
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT Descrizione, Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = ?"),
                         {numero ? QVariant(id) : idProdotto}, dao::dbOpenSnapshot);
    // With no record found, the defaults stand: an empty name and a weighed row.
    if (!rs.Eof()) {
        p.descrizione = ValoreCampo(rs.Fields(0)).trimmed();
        p.pezzi = figure::UnitaPezzi(ValoreCampo(rs.Fields(1)));
    }
    rs.Close();
    return p;
}

void ControllaQuantitaRiga(dao::Database& db, const QString& nomeRicetta, const QVariant& idProdotto,
                           const QVariant& quantita)
{
    ControllaQuantitaRiga(nomeRicetta, LeggiProdottoRiga(db, idProdotto), quantita);
}

void ControllaQuantitaRiga(const QString& nomeRicetta, const ProdottoRiga& prodotto, const QVariant& quantita)
{
    const bool pezzi = prodotto.pezzi;
    const figure::Figura figura = figure::FiguraQuantita(pezzi);
    const std::optional<double> valore = Valore(quantita);
    const figure::Difetto difetto = figure::DifettoFigura(figura, valore, true);
    if (difetto == figure::Difetto::Nessuno)
        return;
    const int decimali = pezzi ? 0 : figura.decimali;
    const QString ricettaMostrata = ValoreMostrato(nomeRicetta.trimmed());
    const QString nomeProdotto = ValoreMostrato(prodotto.descrizione);
    // The 0 only fills in for a missing figure, and that message never shows it.
    const double v = valore.value_or(0.0);
    switch (difetto) {
    case figure::Difetto::Mancante:
        throw QuantitaRigaRifiutata(MsgQuantitaRigaMancante,
                                    TestoMessaggio(MsgQuantitaRigaMancante).arg(ricettaMostrata, nomeProdotto));
    case figure::Difetto::Decimali:
        // 2.5 pieces gets its own message, which needs no count of decimals.
        if (pezzi)
            throw QuantitaRigaRifiutata(MsgQuantitaRigaPezzi, TestoMessaggio(MsgQuantitaRigaPezzi)
                                                                  .arg(ricettaMostrata, nomeProdotto,
                                                                       TestoQuantita(v)));
        throw QuantitaRigaRifiutata(MsgQuantitaRigaDecimali,
                                    TestoMessaggio(MsgQuantitaRigaDecimali)
                                        .arg(ricettaMostrata, nomeProdotto, TestoQuantita(v),
                                             QString::number(decimali)));
    // Any other defect is reported as out of range, quoting the rule's two limits.
    default:
        throw QuantitaRigaRifiutata(MsgQuantitaRigaFuori,
                                    TestoMessaggio(MsgQuantitaRigaFuori)
                                        .arg(ricettaMostrata, nomeProdotto, TestoQuantita(v),
                                             TestoQuantita(figura.regola->minimo),
                                             TestoQuantita(figura.regola->massimo)));
    }
}

} // namespace ricetta
