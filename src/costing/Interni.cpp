#include "costing/Interni.h"
#include "costing/RicalcoloFermato.h"

#include "platform/dao/jetvalues.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace costing {

namespace {
// What a typed reader of the row gave, as its caller takes it: the value it
// read, what an empty cell stands for, or, for a cell it does not read, the
// field's value read the general way.
template <class R, class Pieno, class Generale>
R LettoDallaRiga(dao::Recordset::NumberRead esito, Pieno pieno, R vuoto, Generale generale)
{
    switch (esito) {
    case dao::Recordset::NumberRead::Plain:
        return pieno();
    case dao::Recordset::NumberRead::Null:
        return vuoto;
    case dao::Recordset::NumberRead::Other:
        break;
    }
    return generale();
}
} // namespace

std::optional<double> Numero(const dao::Recordset& rs, int colonna)
{
    double valore = 0;
    const auto esito = rs.NumberAt(colonna, &valore);
    return LettoDallaRiga<std::optional<double>>(
        esito, [&] { return Finito(valore); }, std::nullopt, [&] { return Numero(rs.Fields(colonna).Value()); });
}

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
    if (!std::isfinite(valore) || decimali < 0)
        return std::nullopt;
    // The data layer's rounding on the digits a user reads, which the
    // formatter shows, without building the display text.
    return dao::roundDecimal(valore, decimali, dao::Half::AwayFromZero);
}

double ArrotondaBase(double valore)
{
    Calcolato(valore);
    const QString& maschera = G().MascheraBase;
    const int decimali = DecimaliMaschera(maschera);
    if (decimali >= 0)
        if (const std::optional<double> v = ArrotondaDecimali(valore, decimali))
            return *v;
    return vb::CDbl(FormattaNumero(valore, maschera));
}

double ArrotondaFormato(double valore, const QString& formato)
{
    Calcolato(valore);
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
    r.idProdotto = Intero(rs, primo);
    r.quantita = Numero(rs, primo + 1);
    r.prezzo = Numero(rs, primo + 2);
    r.qtaContenuta = Numero(rs, primo + 3);
    r.misura = MisuraLetta(rs, primo + 4);
    r.pesoRiferimento = Numero(rs, primo + 5);
    if (!nutrizione)
        return r;
    r.idBase = TestoPulito(rs, primo + 6);
    r.percScarto = Numero(rs, primo + 7);
    for (int n = 0; n < NumeroNutrienti; ++n)
        r.nutrienti[n] = Numero(rs, primo + 8 + n);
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

QVariantList Varianti(const QVector<qint64>& ids)
{
    QVariantList v;
    v.reserve(ids.size());
    for (qint64 id : ids)
        v.append(id);
    return v;
}

void PerBlocchi(dao::Database& db, const QString& sql, const QVariantList& valori,
                const std::function<void(const dao::Recordset&)>& riga)
{
    // Well below the engine's limit of bound parameters a statement.
    static const int misure[] = {1, 8, 64, 128, 256, 512};
    constexpr int massima = 512;
    for (int inizio = 0; inizio < valori.size(); inizio += massima) {
        const int n = int(std::min<qsizetype>(massima, valori.size() - inizio));
        int misura = massima;
        for (int m : misure)
            if (m >= n) {
                misura = m;
                break;
            }
        QVariantList parte = valori.mid(inizio, n);
        while (parte.size() < misura)
            parte.append(parte.last());
        QString segnaposto;
        segnaposto.reserve(2 * misura);
        for (int i = 0; i < misura; ++i)
            segnaposto += i ? QStringLiteral(",?") : QStringLiteral("?");
        // Read as walked: the rows go to `riga` one by one.
        dao::Recordset rs = db.OpenRecordset(sql.arg(segnaposto), parte, dao::dbOpenForwardOnly);
        while (!rs.Eof()) {
            riga(rs);
            rs.MoveNext();
        }
        rs.Close();
    }
}

std::optional<qint64> IdDa(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return qint64(d);
        return std::nullopt;
    }
    default:
        break;
    }
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> IdDa(const dao::Recordset& rs, int colonna)
{
    qint64 valore = 0;
    const auto esito = rs.IntegerAt(colonna, &valore);
    return LettoDallaRiga<std::optional<qint64>>(
        esito, [&] { return valore; }, std::nullopt, [&] { return IdDa(rs.Fields(colonna).Value()); });
}

qint64 Intero(const dao::Recordset& rs, int colonna)
{
    qint64 valore = 0;
    const auto esito = rs.IntegerAt(colonna, &valore);
    return LettoDallaRiga<qint64>(
        esito, [&] { return valore; }, 0, [&] { return rs.Fields(colonna).Value().toLongLong(); });
}

bool TestoUguale(const dao::Recordset& rs, int colonna, QLatin1StringView testo)
{
    QByteArrayView utf8;
    const auto esito = rs.TextAt(colonna, &utf8);
    // An ASCII text equals the UTF-8 bytes that spell it, and only them.
    return LettoDallaRiga<bool>(
        esito, [&] { return utf8 == QByteArrayView(testo.data(), testo.size()); }, testo.isEmpty(),
        [&] { return rs.Fields(colonna).Value().toString() == testo; });
}

QString TestoPulito(const dao::Recordset& rs, int colonna)
{
    QByteArrayView utf8;
    const auto esito = rs.TextAt(colonna, &utf8);
    return LettoDallaRiga<QString>(
        esito, [&] { return utf8.isEmpty() ? QString() : QString::fromUtf8(utf8).trimmed(); }, QString(),
        [&] { return rs.Fields(colonna).Value().toString().trimmed(); });
}

Misura MisuraLetta(const dao::Recordset& rs, int colonna)
{
    QByteArrayView utf8;
    const auto esito = rs.TextAt(colonna, &utf8);
    const auto codice = [&] {
        for (const char c : utf8)
            if (uchar(c) >= 0x80)
                return MisuraDi(QString::fromUtf8(utf8));
        // the blanks QChar::isSpace reads in ASCII
        const auto spazio = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        qsizetype inizio = 0, fine = utf8.size();
        while (inizio < fine && spazio(utf8[inizio]))
            ++inizio;
        while (fine > inizio && spazio(utf8[fine - 1]))
            --fine;
        const QByteArrayView c = utf8.sliced(inizio, fine - inizio);
        if (c == "010")
            return Misura::Chilo;
        if (c == "020" || c == "030")
            return Misura::Propria;
        return Misura::Contata;
    };
    return LettoDallaRiga<Misura>(esito, codice, MisuraDi(QString()),
                                  [&] { return MisuraDi(rs.Fields(colonna).Value().toString().trimmed()); });
}

namespace {

// A set of ids met in a walk over many rows: a table of flags for the small
// non-negative ids the archive's keys are, a hash for any other.
class IdVisti {
public:
    // Whether `id` is new (and now met).
    bool nuovo(qint64 id)
    {
        if (id >= 0 && id < kFlag) {
            const size_t i = size_t(id);
            if (i >= m_flag.size())
                m_flag.resize(std::min<size_t>(std::max<size_t>(i + 1, m_flag.size() * 2), size_t(kFlag)), 0);
            if (m_flag[i])
                return false;
            m_flag[i] = 1;
            return true;
        }
        if (m_altri.contains(id))
            return false;
        m_altri.insert(id);
        return true;
    }
private:
    static constexpr qint64 kFlag = qint64(1) << 22;
    std::vector<char> m_flag;
    QSet<qint64> m_altri;
};

// A number of a row. Read tolerantly, one that cannot be read counts as
// empty and marks its row unreadable.
std::optional<double> NumeroLetto(const dao::Recordset& rs, int colonna, Lettura lettura, bool& leggibile)
{
    if (lettura == Lettura::Rigorosa)
        return Numero(rs, colonna);
    try {
        return Numero(rs, colonna);
    } catch (...) {
        leggibile = false;
        return std::nullopt;
    }
}

// Whether `richieste` rows of `tabella` (keys of `chiave`) are better read
// by a walk over the table: when they are two fifths of it or more. The
// highest key stands for the size of the table (gaps left by deleted rows
// only make the walk look dearer).
bool Scansione(dao::Database& db, Accesso accesso, const char* tabella, const char* chiave,
               qsizetype richieste)
{
    if (accesso != Accesso::Automatico)
        return accesso == Accesso::Scansione;
    if (richieste < 256)
        return false;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Max(%1) FROM %2").arg(QLatin1String(chiave), QLatin1String(tabella)),
        QVariantList{}, dao::dbOpenSnapshot);
    const std::optional<qint64> massima = rs.Eof() ? std::nullopt : IdDa(rs.Fields(0).Value());
    rs.Close();
    return massima && double(richieste) * 5 >= double(*massima) * 2;
}

// Runs `sql` (its text holds "%1" where the list of keys goes, after
// "WHERE <key> IN", and ends with that clause or an ORDER BY after it) for
// the keys `chiavi`, either by keys in blocks or, for a walk over the table,
// without its WHERE clause; `riga` gets the rows whose key (first column) is
// asked for, each once.
// A walk also hands the rows not asked for to `altre`, when given.
void LeggiPer(dao::Database& db, const QString& sql, const QVector<qint64>& chiavi, bool scansione,
              const std::function<void(const dao::Recordset&)>& riga,
              const std::function<void(const dao::Recordset&)>& altre = {})
{
    if (!scansione) {
        PerBlocchi(db, sql, Varianti(chiavi), riga);
        return;
    }
    // The keys asked for, marked in a table of flags (a set for keys too
    // large for one).
    const auto [minima, massima] = std::minmax_element(chiavi.cbegin(), chiavi.cend());
    const bool perFlag = chiavi.isEmpty() || (*minima >= 0 && *massima < (qint64(1) << 22));
    std::vector<char> flag;
    QSet<qint64> chieste;
    if (perFlag) {
        flag.assign(chiavi.isEmpty() ? 0 : size_t(*massima) + 1, 0);
        for (qint64 k : chiavi)
            flag[size_t(k)] = 1;
    } else {
        chieste = QSet<qint64>(chiavi.cbegin(), chiavi.cend());
    }
    // The statement without its WHERE and ORDER BY: the table in key order.
    dao::Recordset rs = db.OpenRecordset(sql.left(sql.lastIndexOf(QLatin1String(" WHERE "))),
                                         QVariantList{}, dao::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> chiave = IdDa(rs, 0);
        if (!chiave)
            continue;
        if (perFlag ? (*chiave >= 0 && size_t(*chiave) < flag.size() && flag[size_t(*chiave)])
                    : chieste.contains(*chiave))
            riga(rs);
        else if (altre)
            altre(rs);
    }
    rs.Close();
}

} // namespace

bool PerScansione(dao::Database& db, const char* tabella, const char* colonnaChiave, qsizetype richieste)
{
    return Scansione(db, Accesso::Automatico, tabella, colonnaChiave, richieste);
}

void LeggiChiavi(dao::Database& db, const QString& sql, const QVector<qint64>& chiavi,
                 const char* tabella, const char* colonnaChiave,
                 const std::function<void(const dao::Recordset&)>& riga)
{
    if (chiavi.isEmpty())
        return;
    const bool scansione = Scansione(db, Accesso::Automatico, tabella, colonnaChiave, chiavi.size());
    LeggiPer(db, sql, chiavi, scansione, riga);
}

namespace {

// The product of the current row of LeggiProdotti's statement.
Ingrediente ProdottoLetto(const dao::Recordset& rs, bool nutrizione, Lettura lettura)
{
    Ingrediente p;
    p.idProdotto = Intero(rs, 0);
    p.prezzo = NumeroLetto(rs, 1, lettura, p.leggibile);
    p.qtaContenuta = NumeroLetto(rs, 2, lettura, p.leggibile);
    p.misura = MisuraLetta(rs, 3);
    p.pesoRiferimento = NumeroLetto(rs, 4, lettura, p.leggibile);
    if (nutrizione) {
        p.idBase = TestoPulito(rs, 5);
        p.percScarto = NumeroLetto(rs, 6, lettura, p.leggibile);
        for (int n = 0; n < NumeroNutrienti; ++n)
            p.nutrienti[n] = NumeroLetto(rs, 7 + n, lettura, p.leggibile);
    }
    return p;
}

} // namespace

void LeggiProdotti(dao::Database& db, const QVector<qint64>& ids, bool nutrizione,
                   Lettura lettura, TabellaProdotti& prodotti, Accesso accesso, TabellaProdotti* riserva)
{
    static const QString sql = QStringLiteral(
        "SELECT Id_Prodotto, Prezzo, QtaContenuta, Id_UnitaMisura, PesoRiferimento%2 "
        "FROM Prodotti WHERE Id_Prodotto IN (%1)");
    static const QString conNutrizione = sql.arg(QStringLiteral("%1"), QStringLiteral(
        ", Id_Base, PercScarto, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre"));
    static const QString soloCosto = sql.arg(QStringLiteral("%1"), QString());
    QVector<qint64> mancanti;
    IdVisti visti;
    for (qint64 id : ids) {
        if (prodotti.find(id) != prodotti.end() || !visti.nuovo(id))
            continue;
        // Read whole earlier in the save, it is what a read now would give.
        if (riserva) {
            const auto r = riserva->find(id);
            if (r != riserva->end() && r->second.leggibile) {
                prodotti.emplace(id, r->second);
                continue;
            }
        }
        mancanti.append(id);
    }
    if (mancanti.isEmpty())
        return;
    std::sort(mancanti.begin(), mancanti.end());
    prodotti.reserve(prodotti.size() + size_t(mancanti.size()));
    const bool scansione = Scansione(db, accesso, "Prodotti", "Id_Prodotto", mancanti.size());
    const auto chiesto = [&](const dao::Recordset& rs) {
        Ingrediente p = ProdottoLetto(rs, nutrizione, lettura);
        const qint64 id = p.idProdotto;
        prodotti.insert_or_assign(id, std::move(p));
    };
    // A walk over the table keeps the products it passes, read tolerantly,
    // for the save's later reads.
    std::function<void(const dao::Recordset&)> passato;
    if (riserva && scansione && nutrizione)
        passato = [&](const dao::Recordset& rs) {
            Ingrediente p = ProdottoLetto(rs, true, Lettura::Tollerante);
            const qint64 id = p.idProdotto;
            if (prodotti.find(id) == prodotti.end())
                riserva->insert_or_assign(id, std::move(p));
        };
    LeggiPer(db, nutrizione ? conNutrizione : soloCosto, mancanti, scansione, chiesto, passato);
}

QHash<qint64, QVector<RigaProdotto>> LeggiRigheDi(dao::Database& db, const QVector<qint64>& ricette,
                                                  Ordine ordine, bool nutrizione, Lettura lettura,
                                                  TabellaProdotti& prodotti, Accesso accesso,
                                                  TabellaProdotti* riserva)
{
    // In the order of the index on Id_Ricetta, which the engine then walks
    // without sorting (without an order the rows would come in key order, a
    // walk over the whole table). Either way a recipe's rows come in the
    // order of their ids.
    static const QString sqlPosizione = QStringLiteral(
        "SELECT Id_Ricetta, Id_Prodotto, Quantita, Posizione FROM Ingredienti "
        "WHERE Id_Ricetta IN (%1) ORDER BY Id_Ricetta, Id_Ingrediente");
    static const QString sqlId = QStringLiteral(
        "SELECT Id_Ricetta, Id_Prodotto, Quantita FROM Ingredienti "
        "WHERE Id_Ricetta IN (%1) ORDER BY Id_Ricetta, Id_Ingrediente");
    struct Letta {
        qint64 ricetta;
        int arrivo;                           // rank in the order of ids
        std::optional<double> posizione;
        qint64 prodotto;
        std::optional<double> quantita;
        bool leggibile;
    };
    std::vector<Letta> lette;
    QVector<qint64> usati;                    // the products, each once
    IdVisti visti;
    const bool perPosizione = ordine == Ordine::Posizione;
    const bool scansione = Scansione(db, accesso, "Ricette", "Id_Ricetta", ricette.size());
    LeggiPer(db, perPosizione ? sqlPosizione : sqlId, ricette, scansione, [&](const dao::Recordset& rs) {
        const std::optional<qint64> prodotto = IdDa(rs, 1);
        if (!prodotto)
            return;                           // joins no product
        Letta l{Intero(rs, 0), int(lette.size()), std::nullopt, *prodotto,
                std::nullopt, true};
        l.quantita = NumeroLetto(rs, 2, lettura, l.leggibile);
        if (perPosizione)
            l.posizione = Numero(rs, 3);
        lette.push_back(l);
        if (visti.nuovo(*prodotto)) {
            usati.append(*prodotto);
        }
    });
    LeggiProdotti(db, usati, nutrizione, lettura, prodotti, accesso, riserva);

    // Each recipe's rows in their order (Null positions first, as the engine
    // orders them; then by id); they mostly come in that order already.
    const auto prima = [&](const Letta& a, const Letta& b) {
        if (a.ricetta != b.ricetta)
            return a.ricetta < b.ricetta;
        if (perPosizione && a.posizione != b.posizione)
            return a.posizione < b.posizione;
        return a.arrivo < b.arrivo;
    };
    if (!std::is_sorted(lette.begin(), lette.end(), prima))
        std::sort(lette.begin(), lette.end(), prima);
    QHash<qint64, QVector<RigaProdotto>> righe;
    righe.reserve(ricette.size());
    QVector<RigaProdotto>* corrente = nullptr;
    qint64 ultima = 0;
    for (auto l = lette.cbegin(); l != lette.cend(); ++l) {
        const auto p = prodotti.find(l->prodotto);
        if (p == prodotti.end())
            continue;                         // the product no longer exists
        if (!corrente || l->ricetta != ultima) {
            corrente = &righe[l->ricetta];
            ultima = l->ricetta;
            // The recipe's rows come one after another: room for all of them.
            const auto fine = std::find_if(l, lette.cend(), [&](const Letta& a) { return a.ricetta != ultima; });
            corrente->reserve(qsizetype(fine - l));
        }
        corrente->append({&p->second, l->quantita, l->leggibile});
    }
    return righe;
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
    // A figure of the base recipe that cannot be read is that recipe's: the
    // failure names it, not the recipe using it.
    CalcoloDi(id, [&] {
        b.pesoOttenuto = Numero(rs, 0);
        b.qtaImpiegata = Numero(rs, 1);
        for (int n = 0; n < NumeroNutrienti; ++n)
            b.nutrienti[n] = Numero(rs, 2 + n);
    });
    rs.Close();
    return b;
}

void RicetteBase::Leggi(const QStringList& testi)
{
    // A recipe may be named by more than one text ("7" and "07").
    QMultiHash<qint64, QString> testiDi;
    QVector<qint64> ids;
    for (const QString& t : testi) {
        if (m_lette.contains(t))
            continue;
        m_lette.insert(t, Voce());            // no such recipe, unless read below
        bool ok = false;
        const qint64 id = t.toLongLong(&ok);
        if (!ok)
            continue;
        if (!testiDi.contains(id))
            ids.append(id);
        testiDi.insert(id, t);
    }
    if (ids.isEmpty())
        return;
    static const QString sql = QStringLiteral(
        "SELECT Id_Ricetta, PesoOttenuto, QtaImpiegata, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre "
        "FROM Ricette WHERE Id_Ricetta IN (%1)");
    PerBlocchi(m_db, sql, Varianti(ids), [&](const dao::Recordset& rs) {
        Voce v;
        v.esiste = true;
        v.id = Intero(rs, 0);
        try {
            v.dati.pesoOttenuto = Numero(rs, 1);
            v.dati.qtaImpiegata = Numero(rs, 2);
            for (int n = 0; n < NumeroNutrienti; ++n)
                v.dati.nutrienti[n] = Numero(rs, 3 + n);
        } catch (const dao::DaoError&) {
            v.leggibile = false;
        }
        const qint64 id = Intero(rs, 0);
        for (auto it = testiDi.constFind(id); it != testiDi.constEnd() && it.key() == id; ++it) {
            m_lette.insert(it.value(), v);
            m_testi.insert(id, it.value());
        }
    });
}

void RicetteBase::Prepara(const QHash<qint64, QVector<RigaProdotto>>& righe)
{
    QStringList testi;
    QSet<QString> visti;
    for (const QVector<RigaProdotto>& r : righe)
        for (const RigaProdotto& riga : r) {
            const QString& t = riga.prodotto->idBase;
            if (!t.isEmpty() && !m_lette.contains(t) && !visti.contains(t)) {
                visti.insert(t);
                testi.append(t);
            }
        }
    Leggi(testi);
}

const DatiRicettaBase* RicetteBase::Dati(const QString& idBase)
{
    auto it = m_lette.constFind(idBase);
    if (it == m_lette.constEnd()) {
        Leggi({idBase});
        it = m_lette.constFind(idBase);
    }
    if (it == m_lette.constEnd() || !it->esiste)
        return nullptr;
    // A figure of the base recipe that cannot be read fails the recipe
    // using it, named as the base recipe's own.
    if (!it->leggibile)
        throw RicettaNonCalcolabile(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"), it->id);
    return &it->dati;
}

void RicetteBase::Scritti(qint64 id, const Nutrienti& valori)
{
    for (auto t = m_testi.constFind(id); t != m_testi.constEnd() && t.key() == id; ++t) {
        auto it = m_lette.find(t.value());
        if (it == m_lette.end())
            continue;
        for (int n = 0; n < NumeroNutrienti; ++n)
            it->dati.nutrienti[n] = valori[n];
    }
}

Memorizzato::Memorizzato(const QVariant& v)
    : m_numero(v.typeId() == QMetaType::Double), m_nullo(v.isNull()), m_valore(m_numero ? v.toDouble() : 0)
{
}

Memorizzato Memorizzato::Di(const dao::Recordset& rs, int colonna)
{
    double valore = 0;
    const auto esito = rs.RealAt(colonna, &valore);
    return LettoDallaRiga<Memorizzato>(
        esito, [&] { return Scritto(valore); }, Scritto(std::nullopt),
        [&] { return Memorizzato(rs.Fields(colonna).Value()); });
}

bool GiaUguale(const QVariant& memorizzato, double valore)
{
    return Memorizzato(memorizzato).Uguale(valore);
}

bool GiaUguale(const QVariant& memorizzato, const std::optional<double>& valore)
{
    return Memorizzato(memorizzato).Uguale(valore);
}

QVariant Memorizzabile(const std::optional<double>& valore)
{
    return valore ? QVariant(*valore) : QVariant();
}

} // namespace costing

namespace costing {

ScrittureRaggruppate::ScrittureRaggruppate(dao::Database& db)
    : m_ws(db.workspace())
{
    if (m_ws.TransactionLevel() > 0)
        return;
    m_transazione.emplace(m_ws, 0);
    m_transazione->inizia();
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
    if (!m_transazione || !m_transazione->aperta())
        return;
    try {
        m_transazione->conferma();
    } catch (...) {
        m_transazione->annulla();
        throw;
    }
}

} // namespace costing

namespace costing {

void RicetteRinviate::Imposta(Procedura chi, qint64 id, int colonna, const std::optional<double>& valore,
                              const Memorizzato& memorizzato)
{
    const auto [posto, nuova] = m_posto.try_emplace(id, m_voci.size());
    if (nuova) {
        m_voci.emplace_back();
        m_voci.back().id = id;
    }
    Voce& v = m_voci[posto->second];
    if (chi == Procedura::Ricette)
        v.dallaSeconda = true;
    if (!v.impostato[colonna])
        v.memorizzato[colonna] = memorizzato;
    v.impostato[colonna] = true;
    v.valore[colonna] = valore;
}

void RicetteRinviate::Scrivi(dao::Database& db, Procedura& scrive)
{
    static const char* const nomi[NumeroColonne] = {
        "CostoPorzione", "CostoKg", "PrezzoV", ColonneNutrienti[0], ColonneNutrienti[1],
        ColonneNutrienti[2], ColonneNutrienti[3], ColonneNutrienti[4]};
    static QHash<int, QString> testi;        // by the set of columns written
    for (const Voce& v : m_voci) {
        int colonne = 0;
        bool cambia = false;
        for (int c = 0; c < NumeroColonne; ++c)
            if (v.impostato[c]) {
                colonne |= 1 << c;
                cambia = cambia || !v.memorizzato[c].Uguale(v.valore[c]);
            }
        if (!cambia)
            continue;
        QVariantList valori;
        valori.reserve(NumeroColonne + 1);
        for (int c = 0; c < NumeroColonne; ++c)
            if (v.impostato[c])
                valori << Memorizzabile(v.valore[c]);
        QString& sql = testi[colonne];
        if (sql.isEmpty()) {
            QStringList parti;
            for (int c = 0; c < NumeroColonne; ++c)
                if (colonne & (1 << c))
                    parti << QLatin1String(nomi[c]) + QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE Ricette SET %1 WHERE Id_Ricetta = ?").arg(parti.join(QStringLiteral(", ")));
        }
        valori << v.id;
        scrive = v.dallaSeconda ? Procedura::Ricette : Procedura::Prezzi;
        CalcoloDi(v.id, [&] { db.Execute(sql, valori, dao::dbFailOnError); });
    }
    m_voci.clear();
    m_posto.clear();
}

QHash<qint64, QVector<RigaProdotto>> LeggiRigheDaCalcolare(dao::Database& db, const QVector<qint64>& ricette,
                                                           bool nutrizione, TabellaProdotti& prodotti,
                                                           TabellaProdotti* riserva)
{
    try {
        return LeggiRigheDi(db, ricette, Ordine::Posizione, nutrizione, Lettura::Rigorosa, prodotti,
                            Accesso::Automatico, riserva);
    } catch (const RicettaNonCalcolabile&) {
        throw;
    } catch (const dao::DaoError& e) {
        if (!ErroreDiCalcolo(e.number()))
            throw;
        // Read together, the rows fail for no one recipe: each is read
        // alone, in the order of the ids, until one fails the same way.
        QVector<qint64> ordinate = ricette;
        std::sort(ordinate.begin(), ordinate.end());
        for (qint64 id : std::as_const(ordinate)) {
            TabellaProdotti sola;
            try {
                CalcoloDi(id, [&] {
                    LeggiRigheDi(db, {id}, Ordine::Posizione, nutrizione, Lettura::Rigorosa, sola,
                                 Accesso::PerChiave);
                });
            } catch (const RicettaNonCalcolabile&) {
                NominaQuantitaIlleggibile(db, id);
                throw;
            }
        }
        throw;
    }
}

void NominaQuantitaIlleggibile(dao::Database& db, qint64 ricetta)
{
    TabellaProdotti tollerante;
    const QHash<qint64, QVector<RigaProdotto>> righe =
        LeggiRigheDi(db, {ricetta}, Ordine::Posizione, false, Lettura::Tollerante, tollerante, Accesso::PerChiave);
    for (const RigaProdotto& r : righe.value(ricetta))
        if (!r.leggibile)
            throw RicalcoloFermato::QuantitaIlleggibile(NomeRicetta(db, ricetta),
                                                        NomeProdotto(db, r.prodotto->idProdotto));
}

bool ErroreDiCalcolo(int numero)
{
    return numero == vb::ErrOverflow || numero == 11 || numero == vb::ErrTypeMismatch;
}

bool RifiutoDellaRiga(int numero)
{
    switch (numero) {
    case dao::err::ValidationRule:
    case dao::err::RequiredValue:
    case dao::err::FieldTooSmall:
    case dao::err::ConversionError:
    case dao::err::DuplicateKey:
        return true;
    default:
        return false;
    }
}

} // namespace costing
