#include "costing/Interni.h"

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace costing {

namespace {

// The decimals of a decimal mask ("" none, ".00" two), or -1 for a mask of
// another shape.
int DecimaliMaschera(const QString& maschera)
{
    if (maschera.isEmpty())
        return 0;
    if (maschera.size() > 16 || maschera[0] != QLatin1Char('.'))
        return -1;
    for (int i = 1; i < maschera.size(); ++i)
        if (maschera[i] != QLatin1Char('0'))
            return -1;
    return int(maschera.size()) - 1;
}

} // namespace

std::optional<double> ArrotondaDecimali(double valore, int decimali)
{
    if (!std::isfinite(valore) || std::fabs(valore) >= 1e15 || decimali < 0 || decimali > 15)
        return std::nullopt;
    // The shortest decimal text that reads back as the value: the digits a
    // user sees, rounded as the shown number is rounded.
    char testo[64];
    const auto fine = std::to_chars(testo, testo + sizeof testo, std::fabs(valore),
                                    std::chars_format::fixed);
    if (fine.ec != std::errc())
        return std::nullopt;
    std::string cifre(testo, fine.ptr);
    const std::size_t punto = cifre.find('.');
    std::string intera = punto == std::string::npos ? cifre : cifre.substr(0, punto);
    std::string frazione = punto == std::string::npos ? std::string() : cifre.substr(punto + 1);
    if (int(frazione.size()) > decimali) {
        const bool su = frazione[std::size_t(decimali)] >= '5';
        frazione.resize(std::size_t(decimali));
        if (su) {
            std::string tutte = intera + frazione;
            int k = int(tutte.size()) - 1;
            for (; k >= 0 && tutte[std::size_t(k)] == '9'; --k)
                tutte[std::size_t(k)] = '0';
            if (k < 0)
                tutte.insert(tutte.begin(), '1');
            else
                ++tutte[std::size_t(k)];
            intera = tutte.substr(0, tutte.size() - frazione.size());
            frazione = tutte.substr(tutte.size() - frazione.size());
        }
    }
    const std::string risultato = intera + '.' + frazione + '0';
    double v = 0;
    std::from_chars(risultato.data(), risultato.data() + risultato.size(), v);
    return valore < 0 ? -v : v;
}

double ArrotondaBase(double valore)
{
    const QString& maschera = G().MascheraBase;
    const int decimali = DecimaliMaschera(maschera);
    if (decimali >= 0)
        if (const std::optional<double> v = ArrotondaDecimali(valore, decimali))
            return *v;
    return vb::CDbl(FormattaNumero(valore, maschera));
}

double ArrotondaFormato(double valore, const QString& formato)
{
    if (formato == QLatin1String("###,###,###.00") || formato == QLatin1String("###,##0.00"))
        if (const std::optional<double> v = ArrotondaDecimali(valore, 2))
            return *v;
    // "###,###,###.00" shows a zero as ",00", which reads back as 0.
    return vb::CDbl(vb::Format(valore, formato));
}

namespace {

// The columns of an ingredient row joined with its product, from `primo` on:
// those of its cost and weight, then those of its nutrition shares.
const char* const ColonneCosto =
    "Ingredienti.Id_Prodotto, Ingredienti.Quantita, Prodotti.Prezzo, Prodotti.QtaContenuta, "
    "Prodotti.Id_UnitaMisura, Prodotti.PesoRiferimento";
const char* const ColonneNutrizione =
    ", Prodotti.Id_Base, Prodotti.PercScarto, "
    "Prodotti.KiloCalorie, Prodotti.Proteine, Prodotti.Lipidi, Prodotti.Glucidi, Prodotti.Fibre";

Ingrediente LeggiRiga(const dao::Recordset& rs, int primo, bool nutrizione)
{
    Ingrediente r;
    r.idProdotto = rs.Fields(primo).Value().toLongLong();
    r.quantita = Numero(rs.Fields(primo + 1).Value());
    r.prezzo = Numero(rs.Fields(primo + 2).Value());
    r.qtaContenuta = Numero(rs.Fields(primo + 3).Value());
    r.unitaPeso = rs.Fields(primo + 4).Value().toString() == QLatin1String("010");
    r.pesoRiferimento = Numero(rs.Fields(primo + 5).Value());
    if (!nutrizione)
        return r;
    r.idBase = rs.Fields(primo + 6).Value().toString().trimmed();
    r.percScarto = Numero(rs.Fields(primo + 7).Value());
    for (int n = 0; n < NumeroNutrienti; ++n)
        r.nutrienti[n] = Numero(rs.Fields(primo + 8 + n).Value());
    return r;
}

} // namespace

QVector<Ingrediente> LeggiIngredienti(dao::Database& db, qint64 idRicetta)
{
    static const QString sql = QStringLiteral(
        "SELECT %1%2 FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
        "WHERE Ingredienti.Id_Ricetta = ? "
        "ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente")
        .arg(QLatin1String(ColonneCosto), QLatin1String(ColonneNutrizione));
    QVector<Ingrediente> righe;
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{idRicetta}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        righe.append(LeggiRiga(rs, 0, true));
        rs.MoveNext();
    }
    rs.Close();
    return righe;
}

QHash<qint64, QVector<Ingrediente>> LeggiIngredientiDi(dao::Database& db,
                                                       const QVector<qint64>& ricette,
                                                       bool nutrizione)
{
    // Rows come in any order and are put in the order of their position
    // here, which costs less than a sort of them all by the engine.
    static const QString sql = QStringLiteral(
        "SELECT Ingredienti.Id_Ricetta, Ingredienti.Posizione, Ingredienti.Id_Ingrediente, %1%3 "
        "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
        "WHERE Ingredienti.Id_Ricetta IN (%2)");
    static const QString conNutrizione =
        sql.arg(QLatin1String(ColonneCosto), QStringLiteral("%1"), QLatin1String(ColonneNutrizione));
    static const QString soloCosto = sql.arg(QLatin1String(ColonneCosto), QStringLiteral("%1"), QString());

    struct Letta {
        std::optional<double> posizione;
        qint64 id;
        Ingrediente riga;
    };
    QHash<qint64, QVector<Letta>> lette;
    QVariantList ids;
    ids.reserve(ricette.size());
    for (qint64 id : ricette)
        ids.append(id);
    PerBlocchi(db, nutrizione ? conNutrizione : soloCosto, ids, [&](const dao::Recordset& rs) {
        lette[rs.Fields(0).Value().toLongLong()].append(
            {Numero(rs.Fields(1).Value()), rs.Fields(2).Value().toLongLong(), LeggiRiga(rs, 3, nutrizione)});
    });

    QHash<qint64, QVector<Ingrediente>> righe;
    righe.reserve(lette.size());
    for (auto it = lette.begin(); it != lette.end(); ++it) {
        QVector<Letta>& v = it.value();
        // Null positions first, as the engine orders them.
        std::sort(v.begin(), v.end(), [](const Letta& a, const Letta& b) {
            if (a.posizione != b.posizione)
                return a.posizione < b.posizione;
            return a.id < b.id;
        });
        QVector<Ingrediente>& out = righe[it.key()];
        out.reserve(v.size());
        for (Letta& l : v)
            out.append(std::move(l.riga));
    }
    return righe;
}

void PerBlocchi(dao::Database& db, const QString& sql, const QVariantList& valori,
                const std::function<void(const dao::Recordset&)>& riga)
{
    // Well below the engine's limit of bound parameters a statement.
    constexpr int blocco = 400;
    for (int inizio = 0; inizio < valori.size(); inizio += blocco) {
        const QVariantList parte = valori.mid(inizio, blocco);
        QString segnaposto;
        segnaposto.reserve(2 * parte.size());
        for (int i = 0; i < parte.size(); ++i)
            segnaposto += i ? QStringLiteral(",?") : QStringLiteral("?");
        dao::Recordset rs = db.OpenRecordset(sql.arg(segnaposto), parte, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            riga(rs);
            rs.MoveNext();
        }
        rs.Close();
    }
}

std::optional<DatiRicettaBase> LeggiRicettaBase(dao::Database& db, const QString& idBase)
{
    bool ok = false;
    const qint64 id = idBase.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    static const QString sql = QStringLiteral(
        "SELECT PesoOttenuto, QtaImpiegata, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre "
        "FROM Ricette WHERE Id_Ricetta = ?");
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    DatiRicettaBase b;
    b.pesoOttenuto = Numero(rs.Fields(0).Value());
    b.qtaImpiegata = Numero(rs.Fields(1).Value());
    for (int n = 0; n < NumeroNutrienti; ++n)
        b.nutrienti[n] = Numero(rs.Fields(2 + n).Value());
    rs.Close();
    return b;
}

Errore ErroreDa(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e))
        return {d->number(), d->description()};
    return {5, QString::fromLocal8Bit(e.what())};
}

} // namespace costing

namespace costing {

ScrittureRaggruppate::ScrittureRaggruppate(dao::Database& db)
    : m_ws(db.workspace())
{
    m_ws.BeginTrans();
    m_aperta = true;
}

ScrittureRaggruppate::~ScrittureRaggruppate()
{
    try {
        Chiudi();
    } catch (...) {
    }
}

void ScrittureRaggruppate::Chiudi()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    try {
        m_ws.CommitTrans();
    } catch (...) {
        m_ws.Rollback();
        throw;
    }
}

void MostraBoxSemplice(const QString& testo)
{
    MostraBox(testo, 0);
}

} // namespace costing
