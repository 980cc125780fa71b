#include "products/RegolePrezzo.h"

#include "services/Funzioni.h"
#include "services/Input.h"

#include "services/Formato.h"

#include <QList>
#include <QPair>

#include <array>
#include <cmath>

namespace products {

namespace {

const std::array<const char*, kNumeroCaselle> kColonne = {
    "Descrizione", "Prezzo", "ext_CodiceBarre", "KiloCalorie", "Proteine", "Lipidi", "Glucidi",
    "Fibre", "QtaPorzione", "QtaContenuta", "ext_Giacenza", "ext_QuantitaScM", "M_DataAcquisto",
    "M_Quantita", "M_DataScadenza", "M_CostoTotale", "Note", "PercPerditaPeso", "PercScarto",
    "Ricarico", "PrezzoV", "Iva", "CostoLordo", "PercSconto", "GrassiSaturi",
    "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli", "Amido", "Sale"};

bool vuota(const QString& t) { return t.trimmed().isEmpty(); }

// The figure of a price box as its number box reads it (the window hands the
// rules each box's figure written plainly, or the text of a box that holds
// none): an empty box counts 0, a text that is no figure gives nothing.
std::optional<double> Cifra(const QString& testo)
{
    if (vuota(testo))
        return 0.0;
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// The cost with VAT: P × (V / 100 + 1), 0 for a net price of 0; nothing when
// either box is no number.
std::optional<double> costoIvato(const CasellePrezzo& c)
{
    const auto p = Cifra(c.prezzo);
    const auto v = Cifra(c.iva);
    if (!p || !v)
        return std::nullopt;
    return *p != 0 ? *p * (*v / 100 + 1) : 0.0;
}

// S from the markup: R × C / 100 + C.
void venditaDaRicarico(CasellePrezzo& c, std::optional<double> costo)
{
    const auto r = Cifra(c.ricarico);
    if (r && costo)
        c.vendita = F3(*r * *costo / 100 + *costo);
}

void venditaDaCosto(CasellePrezzo& c, std::optional<double> costo)
{
    if (costo)
        c.vendita = F3(*costo);
}

// G from P and D: P / (100 − D) × 100.
void lordoDaNetto(CasellePrezzo& c)
{
    const auto p = Cifra(c.prezzo);
    const auto d = Cifra(c.sconto);
    if (p && d && *d != 100)
        c.lordo = F3(*p / (100 - *d) * 100);
}

// D from P and G: 100 − P / G × 100.
void scontoDaNetto(CasellePrezzo& c)
{
    const auto p = Cifra(c.prezzo);
    const auto g = Cifra(c.lordo);
    if (p && g && *g != 0)
        c.sconto = F3(100 - *p / *g * 100);
}

// With gross cost and discount both given: the net price, then the cost with
// VAT from the net price as written, then the selling price from the markup
// (an empty markup counting as 0).
void nettoDaLordo(CasellePrezzo& c)
{
    const auto g = Cifra(c.lordo);
    const auto d = Cifra(c.sconto);
    if (!g || !d)
        return;
    c.prezzo = F3(*g - *g / 100 * *d);
    const auto p = Cifra(c.prezzo);
    const auto v = Cifra(c.iva);
    if (!p || !v)
        return;
    venditaDaRicarico(c, *p * (*v / 100 + 1));
}

// The selling price once the cost changed: from the markup where one is
// written (only after the selling boxes were edited), else the cost with VAT
// where a VAT is written, else none.
void venditaDaRicaricoOCosto(CasellePrezzo& c, std::optional<double> costo)
{
    if (!vuota(c.ricarico)) {
        if (c.venditaModificata)
            venditaDaRicarico(c, costo);
    } else if (!vuota(c.iva)) {
        venditaDaCosto(c, costo);
    } else {
        c.vendita.clear();
    }
}

// One purchase box left with something in it, after the purchase boxes were
// edited: `daPrimo` where the box `primo` holds something, else `daSecondo`
// where `secondo` does.
void acquistoDa(CasellePrezzo& c, const QString& lasciata, const QString& primo, void (*daPrimo)(CasellePrezzo&),
                const QString& secondo, void (*daSecondo)(CasellePrezzo&))
{
    if (vuota(lasciata) || !c.acquistoModificato)
        return;
    if (!vuota(primo))
        daPrimo(c);
    else if (!vuota(secondo))
        daSecondo(c);
}

} // namespace

int PannelloCasella(int indice)
{
    static const QList<QPair<int, int>> caselle = {
        {kPrezzo, 1},       {kKiloCalorie, 40}, {4, 42},           {5, 43},          {6, 44},
        {kFibre, 45},       {kQtaPorzione, 10}, {kQtaContenuta, 7}, {kGiacenza, 21},  {kScortaMinima, 22},
        {kQuantita, 24},    {kCostoTotale, 26}, {kPerditaPeso, 53}, {kScarto, 54},    {kRicarico, 14},
        {kPrezzoV, 35},     {kIva, 13},         {kCostoLordo, 11},  {kSconto, 12},    {24, 46},
        {25, 47},           {26, 48},           {27, 49},           {28, 50},         {29, 51},
        {kSale, 52}};
    for (const auto& [i, pannello] : caselle)
        if (i == indice)
            return pannello;
    return -1;
}

std::optional<RegolaNumero> RegolaCasella(int i)
{
    if (PannelloCasella(i) < 0)
        return std::nullopt;
    const std::optional<figure::Figura> f = figure::FiguraColonna(TabellaCasella(i), ColonnaCasella(i));
    return f ? f->regola : std::nullopt;
}

QString TabellaCasella(int indice)
{
    const QString colonna = ColonnaCasella(indice);
    if (colonna.startsWith(QLatin1String("ext"), Qt::CaseInsensitive))
        return QStringLiteral("Prodotti_Ext");
    if (colonna.startsWith(QLatin1String("M_"), Qt::CaseInsensitive))
        return QStringLiteral("Movimenti");
    return QStringLiteral("Prodotti");
}

QString ColonnaCasella(int indice)
{
    if (indice < 0 || indice >= kNumeroCaselle)
        return QString();
    return QString::fromLatin1(kColonne[size_t(indice)]);
}

std::optional<double> ValoreCasella(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0.0;
    // The number of "0" followed by the text: ",5" reads 0.5 too.
    for (const QString& prova : {t, QStringLiteral("0") + t}) {
        if (vb::IsNumeric(prova)) {
            try {
                const double v = vb::CDbl(prova);
                if (std::isfinite(v))
                    return v;
            } catch (...) {
            }
        }
    }
    return std::nullopt;
}

QString F3(double valore) { return FormatoCifra(valore, QStringLiteral("###,##0.000")); }
QString F2(double valore) { return FormatoCifra(valore, QStringLiteral("###,##0.00")); }

QStringList CifreAiMargini(int indice)
{
    const std::optional<RegolaNumero> regola = RegolaCasella(indice);
    if (!regola)
        return {};
    const std::optional<figure::Figura> f = figure::FiguraColonna(TabellaCasella(indice), ColonnaCasella(indice));
    int decimali = regola->decimali ? 3 : 0;
    if (indice == kRicarico)
        decimali = 2;
    else if (f && f->decimali >= 0)
        decimali = f->decimali;
    const QString maschera = decimali > 0 ? QStringLiteral("###,##0.") + QString(decimali, QLatin1Char('0'))
                                          : QStringLiteral("###,##0");
    QStringList cifre{FormatoCifra(regola->massimo, maschera)};
    if (regola->minimo < 0)
        cifre << FormatoCifra(regola->minimo, maschera);
    return cifre;
}

QString& CasellePrezzo::testo(int indice)
{
    switch (indice) {
    case kPrezzo: return prezzo;
    case kCostoLordo: return lordo;
    case kSconto: return sconto;
    case kRicarico: return ricarico;
    case kIva: return iva;
    default: return vendita;
    }
}

void RegolaUscita(int indice, CasellePrezzo& c)
{
    const std::optional<double> costo = costoIvato(c);
    switch (indice) {
    case kPrezzo:
        venditaDaRicaricoOCosto(c, costo);
        acquistoDa(c, c.prezzo, c.sconto, lordoDaNetto, c.lordo, scontoDaNetto);
        c.venditaModificata = false;
        c.acquistoModificato = false;
        break;
    case kRicarico:
        venditaDaRicaricoOCosto(c, costo);
        c.venditaModificata = false;
        break;
    case kPrezzoV: {
        const auto p = Cifra(c.prezzo);
        if (!p)
            break;     // no net price to work from: both boxes stay
        if (!vuota(c.vendita) && *p != 0) {
            if (c.venditaModificata) {
                const auto s = Cifra(c.vendita);
                if (s && costo && *costo != 0)
                    c.ricarico = F2((*s - *costo) / *costo * 100);
            }
        } else {
            c.ricarico.clear();
            if (!vuota(c.iva))
                venditaDaCosto(c, costo);
        }
        c.venditaModificata = false;
        break;
    }
    case kIva:
        if (!vuota(c.iva)) {
            if (!vuota(c.ricarico)) {
                if (c.venditaModificata)
                    venditaDaRicarico(c, costo);
            } else {
                venditaDaCosto(c, costo);
            }
        } else if (!vuota(c.ricarico)) {
            venditaDaRicarico(c, costo);
        } else {
            c.vendita.clear();
        }
        c.venditaModificata = false;
        break;
    case kCostoLordo:
        acquistoDa(c, c.lordo, c.sconto, nettoDaLordo, c.prezzo, scontoDaNetto);
        c.acquistoModificato = false;
        break;
    case kSconto:
        acquistoDa(c, c.sconto, c.lordo, nettoDaLordo, c.prezzo, lordoDaNetto);
        c.acquistoModificato = false;
        break;
    default:
        break;
    }
}

QString PulisciUscita(int indice, const QString& testo, std::optional<double> cifra)
{
    switch (indice) {
    case 3: case 4: case 5: case 6: case kQtaPorzione: case kQtaContenuta:
        return testo.trimmed() == QLatin1String(",") ? QString() : testo;
    case kPrezzo: case kPrezzoV: case kCostoTotale:
        // only a figure is formatted: a text that is no number stays as
        // typed, for the save to refuse by the box's name
        if (vuota(testo) || !cifra)
            return testo;
        // shown with three decimals, or with every decimal the cook typed
        // where a box takes more (a movement's total cost): never rounded
        return FormatoSenzaArrotondare(*cifra, QStringLiteral("###,##0.000"));
    default:
        return testo;
    }
}

bool ImpostaVendita(int indice)
{
    return indice == kPrezzo || indice == kRicarico || indice == kPrezzoV || indice == kIva;
}

bool ImpostaAcquisto(int indice)
{
    return indice == kPrezzo || indice == kCostoLordo || indice == kSconto;
}

EsitoTasto FiltraTasti(int indice, const QString& testo, bool tutto, QChar tasto)
{
    EsitoTasto e;
    e.carattere = tasto;
    e.svuota = tutto;
    const QString t = tutto ? QString() : testo;
    const bool importo = indice == kPrezzo || indice == kQtaContenuta || indice == kGiacenza
                         || indice == kScortaMinima || indice == kQuantita || indice == kCostoTotale;
    const bool percentuale = indice == kCodiceBarre || (indice >= kPerditaPeso && indice <= kSconto);
    if (!importo && !percentuale)
        return e;
    if (tasto == QLatin1Char(',') || tasto == QLatin1Char('.')) {
        // placed by the rule of every number box (one decimal comma, refusals)
        e.separatore = true;
        e.accetta = false;
        e.svuota = false;
        return e;
    }
    e.accetta = tasto.isDigit() && tasto.unicode() < 128;
    // A box that takes a sign (the markup the card works out below a
    // price's cost, a stock gone below nothing) takes it typed in front of
    // an empty box, so a figure the card shows can be typed back as it is.
    if ((indice == kRicarico || indice == kGiacenza) && tasto == QLatin1Char('-') && t.isEmpty())
        e.accetta = true;
    // The decimals a box takes are its number box's rule (the column's,
    // the three the card shows its amounts with), which refuses one more in
    // words before this filter sees the key.
    return e;
}

EsitoTasto FiltraTastiRiferimento(const QString& testo, QChar tasto)
{
    EsitoTasto e;
    e.carattere = tasto;
    if (tasto == QLatin1Char(',') || tasto == QLatin1Char('.')) {
        e.separatore = true;
        e.accetta = false;
        return e;
    }
    Q_UNUSED(testo);
    e.accetta = tasto.isDigit() && tasto.unicode() < 128;
    return e;
}

} // namespace products
