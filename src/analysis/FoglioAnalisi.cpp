#include "analysis/FoglioAnalisi.h"

#include "costing/FigureArchivio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"

#include <cmath>

namespace analysis {

namespace {

using T = TipoRiga;

// Captions of rows 4 and 5 (beverages purchased and taken from inventory):
// entries of their own beside the food rows' 482 and 483.
constexpr int kVoceBeverageAcquistate = 786;
constexpr int kVoceBeverageInventario = 787;

DescrizioneRiga voce(int n, int sezione, bool grassetto = false)
{
    return {T::Voce, n, sezione, grassetto};
}

std::array<DescrizioneRiga, kRighe> costruisciTabella()
{
    std::array<DescrizioneRiga, kRighe> t{};
    auto metti = [&](int r, DescrizioneRiga d) { t[r] = d; };
    // section 1, direct costs
    metti(0, {T::Intestazione, 233, 1, true});
    metti(1, {T::Subtotale, 234, 1, true});
    metti(2, voce(482, 1));
    metti(3, voce(483, 1));
    metti(4, voce(kVoceBeverageAcquistate, 1));
    metti(5, voce(kVoceBeverageInventario, 1));
    metti(6, {T::VocePersonale, 0, 1, false});
    metti(7, {T::Subtotale, 235, 1, true});
    for (int r = 8; r <= 11; ++r)
        metti(r, voce(236 + r - 8, 1));
    metti(12, voce(240, 1));
    for (int r = 13; r <= 15; ++r)
        metti(r, {T::VocePersonale, 0, 1, false});
    metti(16, {T::TotaleSezione, 241, 1, true});
    metti(17, {T::Vuota, 0, 1, false});
    // section 2, indirect costs
    metti(18, {T::Intestazione, 242, 2, true});
    metti(19, {T::Riporto, 243, 2, true});
    metti(20, {T::Subtotale, 244, 2, true});
    for (int r = 21; r <= 25; ++r)
        metti(r, voce(245 + r - 21, 2));
    metti(26, voce(250, 2, true));
    metti(27, voce(251, 2, true));
    metti(28, voce(240, 2));
    for (int r = 29; r <= 31; ++r)
        metti(r, {T::VocePersonale, 0, 2, false});
    metti(32, {T::TotaleSezione, 253, 2, true});
    metti(33, {T::Vuota, 0, 2, false});
    // section 3, general expenses
    metti(34, {T::Intestazione, 254, 3, true});
    metti(35, {T::Riporto, 253, 3, true});
    metti(36, {T::Subtotale, 255, 3, true});
    for (int r = 37; r <= 59; ++r)
        metti(r, voce(256 + r - 37, 3));
    metti(60, voce(240, 3));
    for (int r = 61; r <= 63; ++r)
        metti(r, {T::VocePersonale, 0, 3, false});
    metti(64, {T::TotaleSezione, 280, 3, true});
    metti(65, {T::Vuota, 0, 3, false});
    // section 4, imputed costs
    metti(66, {T::Intestazione, 281, 4, true});
    metti(67, {T::Riporto, 280, 4, true});
    metti(68, {T::Subtotale, 282, 4, true});
    for (int r = 69; r <= 71; ++r)
        metti(r, voce(283 + r - 69, 4));
    metti(72, voce(240, 4));
    for (int r = 73; r <= 75; ++r)
        metti(r, {T::VocePersonale, 0, 4, false});
    metti(76, {T::TotaleSezione, 286, 4, true});
    return t;
}

const std::array<DescrizioneRiga, kRighe>& tabella()
{
    static const std::array<DescrizioneRiga, kRighe> t = costruisciTabella();
    return t;
}

// The base of the share of a row in the percentage column, and whether 11
// blanks follow the padded text; false when the row has no share.
struct Quota {
    enum Base { Nessuna, D, G7, G20, G36, G68 } base = Nessuna;
    bool spazi = true;
};

Quota quotaRiga(int r)
{
    if (r == 1 || r == 7 || r == 19 || r == 20 || (r >= 26 && r <= 31) || r == 35 || r == 36 || r == 67
        || r == 68)
        return {Quota::D, true};
    if (r >= 8 && r <= 15)
        return {Quota::G7, true};
    if (r >= 21 && r <= 25)
        return {Quota::G20, true};
    if (r >= 37 && r <= 63)
        return {Quota::G36, false};
    if (r >= 69 && r <= 75)
        return {Quota::G68, false};
    return {};
}

const QString kUndiciSpazi(11, QLatin1Char(' '));

} // namespace

DescrizioneRiga Riga(int riga)
{
    if (riga < 0 || riga >= kRighe)
        return {};
    return tabella()[riga];
}

QString DidascaliaRiga(int riga)
{
    const DescrizioneRiga d = Riga(riga);
    return d.voce > 0 ? TestoMessaggio(d.voce) : QString();
}

bool CellaModificabile(int colonna, int riga)
{
    if (riga < 0 || riga >= kRighe)
        return false;
    const T t = Riga(riga).tipo;
    switch (colonna) {
    case 0:
        return t == T::VocePersonale;
    case 1:
        return t == T::Voce || t == T::VocePersonale;
    default:
        return false;
    }
}

QVector<Cella> CostruisciArryCelle()
{
    QVector<Cella> celle;
    for (int r = 0; r < kRighe; ++r)
        for (int c = 0; c < kColonne; ++c)
            if (CellaModificabile(c, r))
                celle.append({r, c});
    return celle;
}

int TrovaCellaInArry(const QVector<Cella>& celle, int colonna, int riga)
{
    for (int i = 0; i < celle.size(); ++i)
        if (celle[i].Colonna == colonna && celle[i].Riga == riga)
            return i;
    return -1;
}

QVector<Cella> CelleDaSalvare()
{
    QVector<Cella> celle;
    for (int c = 0; c <= 1; ++c)
        for (int r = 0; r < kRighe; ++r)
            if (CellaModificabile(c, r))
                celle.append({r, c});
    return celle;
}

// ---------------------------------------------------------------- forms

namespace {

// An amount's text in one of its whole forms: the figure NumeroDigitato
// reads, rounded to whole units as the format rounds; a text that is no
// number passes unchanged.
QString FormaIntera(const QString& testo, const QString& formato)
{
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v || !std::isfinite(*v))
        return testo;
    return vb::Format(*v, formato);
}

} // namespace

QString FormatoDigitazione(const QString& testo)
{
    return FormaIntera(testo, QStringLiteral("############"));
}

QString FormatoRaggruppato(const QString& testo)
{
    return FormaIntera(testo, QStringLiteral("###,###,###,###"));
}

QString TestoImporto(double valore)
{
    const QString semplice = vb::CStr(valore);
    return vb::Format(valore, semplice.contains(QLatin1Char('.')) ? QStringLiteral("###,###,###,##0.00")
                                                                   : QStringLiteral("###,###,###,##0"));
}

QString TestoQuota(double valore)
{
    return vb::Format(valore, QStringLiteral("##0.00"));
}

QString PercentualeAllineata(const QString& testo)
{
    return testo.rightJustified(8, QLatin1Char(' '));
}

double ImportoCella(const QString& testo)
{
    // an amount reads as every number box reads it, the way it is stored
    // and shown; anything else counts 0
    const std::optional<double> v = NumeroDigitato(testo);
    return v && std::isfinite(*v) ? *v : 0;
}

double ImportoVoce(const QString& testo)
{
    const double v = ImportoCella(testo);
    // whole units, halves away from zero, as the cell shows it once left
    // and as it is stored
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

RegolaNumero RegolaImporto()
{
    return RegolaNumero::ConSegno(false);
}

RegolaNumero RegolaFatturato()
{
    return figure::RegolaColonna(u"AnalisiCosti", u"Fatturato");
}

double ValoreFatturato(const QString& testo)
{
    // the figure the box's rule takes, the one the save would store
    if (StatoTesto(testo, RegolaFatturato()) != StatoNumero::Valida)
        return 0;
    return NumeroDigitato(testo).value_or(0);
}

double FatturatoDaSalvare(const QString& testo)
{
    const double v = ValoreFatturato(testo);
    // the turnover as the box shows it: its cents, halves away from zero
    const double centesimi = v < 0 ? -std::floor(-v * 100 + 0.5) : std::floor(v * 100 + 0.5);
    const double r = centesimi / 100;
    return std::isfinite(r) ? r : v;
}

QString TestoUtile(double valore)
{
    const double centesimi = valore < 0 ? -std::floor(-valore * 100 + 0.5) : std::floor(valore * 100 + 0.5);
    const double v = std::isfinite(centesimi) ? centesimi / 100 : valore;
    return vb::Format(v, v == std::floor(v) ? QStringLiteral("###,###,###,##0") : QStringLiteral("###,###,###,##0.00"));
}

QString TestoFatturato(double valore)
{
    if (valore == 0 || !std::isfinite(valore))
        return QString();
    // a figure below 1 keeps the 0 before its comma ("0,01", never ",01"),
    // on screen, in the report table and on paper
    return vb::Format(valore, valore == std::floor(valore) ? QStringLiteral("###,###,###,###")
                                                           : QStringLiteral("###,###,###,##0.00"));
}

// ---------------------------------------------------------------- typing

EsitoTasto TastoCella(int colonna, int riga, const QString& testo, int k)
{
    EsitoTasto e;
    e.testo = testo;
    if (!CellaModificabile(colonna, riga))
        return e;
    if (k == 13 || k == 9) {
        e.avanza = true;
        return e;
    }
    QString nuovo = testo;
    // a key that would break the thousands groups of a figure ("1.000" and
    // a 5, or a Backspace) works on the same figure written without them
    const std::optional<GruppiSciolti> sciolti =
        colonna == 0 || nuovo.isEmpty() || !(k == 8 || (k >= '0' && k <= '9'))
            ? std::nullopt
            : SciogliGruppi(nuovo, int(nuovo.size()) - (k == 8 ? 1 : 0), int(nuovo.size()),
                            k == 8 ? QString() : QString(QChar(k)));
    if (sciolti)
        nuovo = sciolti->testo;
    if (k == 8) {
        // (the point a Backspace took is gone with the others)
        if (!nuovo.isEmpty() && !(sciolti && sciolti->inizio == sciolti->fine))
            nuovo.chop(1);
    } else if (k >= '0' && k <= '9') {
        nuovo = (nuovo + QChar(k)).trimmed();
    } else if (k == 44 || k == 46) {
        // an amount follows the rule of every box of whole numbers: a
        // separator is refused with a word, never read as decimals the
        // cell would round away ("1.500" typed is no 2, "12,5" no 13)
        if (colonna == 0) {
            if (!nuovo.contains(QLatin1Char(',')))
                nuovo += QLatin1Char(',');
        } else {
            const TastoSeparatore t = DigitaSeparatore(nuovo, int(nuovo.size()), QChar(k), RegolaImporto().decimali);
            if (t.accettato)
                nuovo = t.testo;
            else
                e.messaggio = t.messaggio;
        }
    } else if (k == 45) {
        if (colonna == 0)
            nuovo += QLatin1Char('-');
        else if (nuovo.isEmpty() || nuovo == QLatin1String("0"))
            nuovo = QStringLiteral("-");
    } else if (k >= 32 && k <= 122) {
        if (colonna == 0)
            nuovo += QChar(k);
    }
    // a caption never grows past what the archive stores, nor an amount
    // past the figures it can hold
    if (const int limite = colonna == 0 ? kLunghezzaDidascalia : kLunghezzaImporto;
        nuovo.size() > limite && nuovo.size() > testo.size()) {
        e.oltreLunghezza = limite;
        e.oltre = nuovo;
        nuovo = testo;
    }
    e.cambiato = nuovo != testo;
    e.testo = nuovo;
    return e;
}

int TastoFatturato(const QString& testoRestante, int k)
{
    if (k == 8 || (k >= '0' && k <= '9'))
        return k;
    if (k == 44 || k == 46)
        return testoRestante.contains(QLatin1Char(',')) ? 0 : 44;
    return 0;
}

// ---------------------------------------------------------------- the sheet

FoglioAnalisi::FoglioAnalisi() = default;

void FoglioAnalisi::Azzera(int modo)
{
    for (int r = 1; r < kRighe; ++r) {
        const T t = Riga(r).tipo;
        switch (t) {
        case T::Subtotale:
        case T::Riporto:
        case T::Voce:
            m_celle[r][1].clear();
            m_celle[r][2].clear();
            break;
        case T::VocePersonale:
            m_celle[r][0].clear();
            m_celle[r][1].clear();
            m_celle[r][2].clear();
            break;
        case T::TotaleSezione:
            m_celle[r][2].clear();
            break;
        default:
            break;
        }
    }
    const QString testo = modo == 1 ? QStringLiteral("0") : QString();
    for (QString& e : m_etichette)
        e = testo;
}

void FoglioAnalisi::AggiornaAnalisi(const QString& fatturato)
{
    const double t = ValoreFatturato(fatturato);
    TotaleMateriePrime = 0;
    TotaleDoru = 0;
    TotaleBeverage = 0;
    double a = 0, b = 0, c = 0, d = 0;
    double g7 = 0, g20 = 0, g36 = 0, g68 = 0;

    // first pass: the items, each carried total taken back as it reads
    for (int r = 0; r < kRighe; ++r) {
        const double v = ImportoVoce(m_celle[r][1]);
        switch (r) {
        case 2:
        case 6:
            TotaleMateriePrime += v;
            TotaleDoru += v;
            a += v;
            break;
        case 3:
            TotaleMateriePrime -= v;
            TotaleDoru -= v;
            a -= v;
            break;
        case 4:
            TotaleMateriePrime += v;
            TotaleBeverage += v;
            a += v;
            break;
        case 5:
            TotaleMateriePrime -= v;
            TotaleBeverage -= v;
            a -= v;
            break;
        case 19:
            m_celle[19][1] = TestoImporto(a);
            b += ImportoVoce(m_celle[19][1]);
            break;
        case 35:
            m_celle[35][1] = TestoImporto(b);
            c += ImportoVoce(m_celle[35][1]);
            break;
        case 67:
            m_celle[67][1] = TestoImporto(c);
            d += ImportoVoce(m_celle[67][1]);
            break;
        default:
            if (r >= 8 && r <= 15) {
                a += v;
                g7 += v;
            } else if (r >= 21 && r <= 25) {
                b += v;
                g20 += v;
            } else if (r >= 26 && r <= 31) {
                b += v;
            } else if (r >= 37 && r <= 63) {
                c += v;
                g36 += v;
            } else if (r >= 69 && r <= 75) {
                d += v;
                g68 += v;
            }
            break;
        }
    }

    m_celle[1][1] = TestoImporto(TotaleMateriePrime);
    m_celle[7][1] = TestoImporto(g7);
    m_celle[20][1] = TestoImporto(g20);
    m_celle[36][1] = TestoImporto(g36);
    m_celle[68][1] = TestoImporto(g68);
    m_celle[16][2] = TestoImporto(a);
    m_celle[32][2] = TestoImporto(b);
    m_celle[64][2] = TestoImporto(c);
    m_celle[76][2] = TestoImporto(d);

    m_etichette[0] = TestoImporto(a);
    m_etichette[1] = TestoImporto(b);
    m_etichette[2] = TestoImporto(c);
    m_etichette[3] = TestoImporto(d);

    // second pass: the percentage column
    for (int r = 0; r < kRighe; ++r) {
        const Quota q = quotaRiga(r);
        if (q.base == Quota::Nessuna)
            continue;
        const double v = ImportoVoce(m_celle[r][1]);
        double base = 0;
        switch (q.base) {
        case Quota::D: base = d; break;
        case Quota::G7: base = g7; break;
        case Quota::G20: base = g20; break;
        case Quota::G36: base = g36; break;
        case Quota::G68: base = g68; break;
        default: break;
        }
        QString testo;
        // a share of a base of 0 (negative amounts cancelling out) has no
        // meaning: the cell stays blank
        if (v > 0 && base != 0)
            testo = TestoQuota(v / base * 100) + QStringLiteral(" %");
        testo = PercentualeAllineata(testo);
        if (q.spazi)
            testo += kUndiciSpazi;
        m_celle[r][2] = testo;
    }

    if (d > 0) {
        m_etichette[6] = TestoQuota(a / d * 100);
        m_etichette[7] = TestoQuota((b - a) / d * 100);
        m_etichette[8] = TestoQuota((c - b) / d * 100);
        m_etichette[9] = TestoQuota((d - c) / d * 100);
        m_etichette[10] = TestoImporto(a);
        m_etichette[11] = TestoImporto(b - a);
        m_etichette[12] = TestoImporto(c - b);
        m_etichette[13] = TestoImporto(d - c);
    }

    if (t > 0) {
        m_etichette[4] = TestoQuota(TotaleDoru / t * 100);
        m_etichette[5] = TestoUtile(t - d);
        m_etichette[14] = TestoQuota(TotaleBeverage / t * 100);
    } else {
        m_etichette[4] = QStringLiteral("0");
        m_etichette[5] = QStringLiteral("0");
        m_etichette[14] = QStringLiteral("0");
    }
    DoruVazeAttivo = DoruVazeDaEtichetta(m_etichette[4]);
}

EsitoFatturato FoglioAnalisi::LasciaFatturato(const QString& fatturato) const
{
    EsitoFatturato e;
    // Only a figure the box takes is written again in the box's format; a
    // text that is no figure, or a figure beyond the box's range, stays as
    // typed for the save to refuse by the box's name, and no label reads a
    // figure from it.
    const StatoNumero stato = StatoTesto(fatturato, RegolaFatturato());
    const double t = ValoreFatturato(fatturato);
    e.testo = stato == StatoNumero::Valida ? TestoFatturato(t) : fatturato;
    if (t <= 0) {
        e.doruVaze = e.utile = e.beverage = QStringLiteral("0");
        return e;
    }
    e.doruVaze = TestoQuota(TotaleDoru / t * 100);
    const double d = ImportoCella(m_celle[76][2].trimmed());
    // the profit keeps the decimals of the turnover typed
    e.utile = TestoUtile(t - d);
    e.beverage = TestoQuota(TotaleBeverage / t * 100);
    return e;
}

bool DoruVazeDaEtichetta(const QString& etichetta)
{
    return vb::Val(etichetta) != 0;
}

// ---------------------------------------------------------------- report rows

QVector<RigaReport> RigheReport(const FoglioAnalisi& f, const TestiReport& t)
{
    QVector<RigaReport> r;
    r.reserve(17 + kRighe);
    const QString trattini(50, QLatin1Char('_'));
    const QString dodici(12, QLatin1Char(' '));
    auto ogni = [&](int riga, std::optional<QString> c1, std::optional<QString> c2 = std::nullopt,
                    std::optional<QString> c3 = std::nullopt) {
        r.append({riga, std::move(c1), std::move(c2), std::move(c3), true});
    };
    auto seManca = [&](int riga, const QString& c1) { r.append({riga, c1, std::nullopt, std::nullopt, false}); };

    ogni(-17, t.descrizione);
    ogni(-16, t.titoloFatturato, t.fatturato);
    ogni(-15, t.titoloUtile, f.etichetta(5));
    ogni(-14, t.titoloDoruVaze, f.etichetta(4));
    ogni(-13, t.titoloBeverage, f.etichetta(14));
    ogni(-12, trattini, trattini, QString());
    ogni(-11, QString(), QString(), QString());
    ogni(-10, t.costoPrimo, QString(), f.etichetta(0));
    seManca(-9, t.spiegazioni[0]);
    ogni(-8, t.costoProduzione, dodici + f.etichetta(11), f.etichetta(1));
    seManca(-7, t.spiegazioni[1]);
    ogni(-6, t.costoComplessivo, dodici + f.etichetta(12), f.etichetta(2));
    seManca(-5, t.spiegazioni[2]);
    ogni(-4, t.costoEconomico, dodici + f.etichetta(13), f.etichetta(3));
    seManca(-3, t.spiegazioni[3]);
    ogni(-2, std::nullopt);
    ogni(-1, std::nullopt);

    const QString cinque(5, QLatin1Char(' '));
    for (int i = 0; i < kRighe; ++i) {
        QString c3 = f.cella(i, 2);
        if (!c3.isEmpty() && c3.startsWith(cinque))
            c3 = dodici + c3;
        ogni(i, FormatoRaggruppato(f.cella(i, 0)), FormatoRaggruppato(f.cella(i, 1)), c3);
    }
    return r;
}

} // namespace analysis
