#include "costing/RegoleIngredienti.h"

#include "costing/FigureArchivio.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "services/Formato.h"

#include <algorithm>
#include <cmath>

namespace costing {

const std::array<const char*, NumeroNutrienti> ColonneNutrienti = {
    "KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre"};

namespace {

[[noreturn]] void tipoNonCorrispondente()
{
    throw dao::DaoError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

} // namespace

std::optional<double> Numero(const QVariant& valore)
{
    // The values the data layer gives for number columns, read in place.
    switch (valore.typeId()) {
    case QMetaType::Double:
        if (!valore.isNull())
            return Finito(*static_cast<const double*>(valore.constData()));
        break;
    case QMetaType::Int:
        if (!valore.isNull())
            return *static_cast<const int*>(valore.constData());
        break;
    default:
        break;
    }
    if (valore.isNull())
        return std::nullopt;
    switch (valore.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return Finito(valore.toDouble());
    case QMetaType::QString: {
        const QString& testo = *static_cast<const QString*>(valore.constData());
        // A whole number written in plain digits (a menu line's weight
        // setting, "1" or "2"), short enough to be held exactly: the figure
        // the regional reading below gives, without its work.
        if (!testo.isEmpty() && testo.size() <= 15) {
            double cifre = 0;
            bool soloCifre = true;
            for (const QChar c : testo) {
                if (c < u'0' || c > u'9') {
                    soloCifre = false;
                    break;
                }
                cifre = cifre * 10 + (c.unicode() - u'0');
            }
            if (soloCifre)
                return cifre;
        }
        if (testo.trimmed().isEmpty())
            return std::nullopt;
        break;
    }
    default:
        break;
    }
    return vb::CDbl(valore);
}

double Finito(double valore)
{
    // An archive column holds an infinity when another tool wrote a text
    // such as "1e999" into it: no figure a cook typed, so it is read as a
    // text that is no number.
    if (!std::isfinite(valore))
        tipoNonCorrispondente();
    return valore;
}

double Calcolato(double valore)
{
    if (!std::isfinite(valore))
        throw dao::DaoError(vb::ErrOverflow, QStringLiteral("Overflow"));
    return valore;
}

double NumeroRichiesto(const std::optional<double>& valore)
{
    if (!valore)
        tipoNonCorrispondente();
    return *valore;
}

double Dividi(double a, double b)
{
    if (b == 0)
        throw dao::DaoError(11, QStringLiteral("Division by zero"));
    return a / b;
}

qint64 IdNumerico(const QString& id)
{
    bool ok = false;
    const qint64 v = id.trimmed().toLongLong(&ok);
    if (!ok)
        tipoNonCorrispondente();
    return v;
}

std::optional<double> RiferimentoLetto(const std::optional<double>& pesoRiferimento)
{
    static const figure::Figura figura = *figure::FiguraColonna(u"Prodotti", u"PesoRiferimento");
    if (figure::DifettoFigura(figura, pesoRiferimento, false) == figure::Difetto::Zero)
        return std::nullopt;
    return pesoRiferimento;
}

bool ContenutoRifiutato(const std::optional<double>& qtaContenuta)
{
    static const figure::Figura figura = *figure::FiguraColonna(u"Prodotti", u"QtaContenuta");
    return figure::DifettoFigura(figura, qtaContenuta, false) == figure::Difetto::Zero;
}

bool PesoPezzoRichiesto(const std::optional<double>& qtaContenuta, Misura misura)
{
    return misura == Misura::Contata && qtaContenuta && !ContenutoRifiutato(qtaContenuta);
}

bool PezzoSenzaPeso(const std::optional<double>& qtaContenuta, Misura misura,
                    const std::optional<double>& pesoRiferimento)
{
    return PesoPezzoRichiesto(qtaContenuta, misura) && !RiferimentoLetto(pesoRiferimento);
}

bool NonPrezzabile(const Ingrediente& prodotto)
{
    return prodotto.prezzo
        && (ContenutoRifiutato(prodotto.qtaContenuta)
            || PezzoSenzaPeso(prodotto.qtaContenuta, prodotto.misura, prodotto.pesoRiferimento));
}

double PesoIngrediente(const Ingrediente& prodotto, const std::optional<double>& quantita)
{
    const double q = NumeroRichiesto(quantita);
    if (prodotto.unitaPeso())
        return q;
    return q * prodotto.pesoRiferimento.value_or(0.0);
}

double PesoIngrediente(const Ingrediente& riga)
{
    return PesoIngrediente(riga, riga.quantita);
}

std::optional<double> PrezzoUnitarioCalcolabile(double prezzo,
                                                const std::optional<double>& qtaContenuta,
                                                Misura misura,
                                                const std::optional<double>& pesoRiferimento)
{
    // A piece without weight from a purchase unit that holds kilograms: the
    // price of a kilogram is known, that of a piece is not.
    if (PezzoSenzaPeso(qtaContenuta, misura, pesoRiferimento))
        return std::nullopt;
    const std::optional<double> kg = PrezzoAlChilo(prezzo, qtaContenuta, misura, pesoRiferimento);
    if (!kg)
        return std::nullopt;
    return misura == Misura::Chilo ? *kg : *kg * RiferimentoLetto(pesoRiferimento).value_or(1.0);
}

std::optional<double> PrezzoAlChilo(double prezzo, const std::optional<double>& qtaContenuta,
                                    Misura misura, const std::optional<double>& pesoRiferimento)
{
    const bool unitaPeso = misura == Misura::Chilo;
    if (qtaContenuta) {
        if (ContenutoRifiutato(qtaContenuta))
            return std::nullopt;
        return prezzo / (*qtaContenuta * 1000) * 1000;
    }
    if (unitaPeso)
        return prezzo;
    const double r = RiferimentoLetto(pesoRiferimento).value_or(1.0);
    return prezzo / (r * 1000) * 1000;
}

Contenuto ContenutoAcquisto(const std::optional<double>& qtaContenuta, Misura misura,
                            const std::optional<double>& pesoRiferimento)
{
    const bool unitaPeso = misura == Misura::Chilo;
    // The divisors of PrezzoAlChilo and the factor of PrezzoUnitarioCalcolabile:
    // the contained quantity is kilograms, a recipe unit weighs r.
    const double r = unitaPeso ? 1.0 : RiferimentoLetto(pesoRiferimento).value_or(1.0);
    Contenuto c;
    if (qtaContenuta) {
        c.chili = *qtaContenuta;
        // Kilograms hold no count of pieces that weigh nothing.
        if (r != 0 && !PezzoSenzaPeso(qtaContenuta, misura, pesoRiferimento))
            c.unita = *qtaContenuta / r;
    } else {
        c.chili = r;
        c.unita = 1.0;
    }
    return c;
}

std::optional<double> InUnitaAcquisto(double quantita, const QString& unitaRicetta, const QString& unitaAcquisto,
                                      const std::optional<double>& qtaContenuta,
                                      const std::optional<double>& pesoRiferimento)
{
    if (unitaRicetta == unitaAcquisto)
        return quantita;
    auto misura = [](const QString& codice) { return MisuraDi(codice) != Misura::Contata; };
    const std::optional<double> contenuta = qtaContenuta && *qtaContenuta > 0 ? qtaContenuta : std::nullopt;
    const std::optional<double> peso = pesoRiferimento && *pesoRiferimento > 0 ? pesoRiferimento : std::nullopt;
    const Misura misuraRicetta = MisuraDi(unitaRicetta);
    if (misura(unitaAcquisto)) {
        if (unitaAcquisto == QLatin1String("010") && peso)
            return quantita * *peso;
        return std::nullopt;
    }
    if (!contenuta)
        return std::nullopt;
    const Contenuto c = ContenutoAcquisto(contenuta, misuraRicetta, peso);
    if (!c.unita || !(*c.unita > 0))
        return std::nullopt;
    return quantita / *c.unita;
}

double PrezzoUnitarioProdotto(double prezzo, const std::optional<double>& qtaContenuta,
                              Misura misura, const std::optional<double>& pesoRiferimento)
{
    const std::optional<double> p = PrezzoUnitarioCalcolabile(prezzo, qtaContenuta, misura,
                                                              pesoRiferimento);
    if (!p)
        throw dao::DaoError(11, QStringLiteral("Division by zero"));
    return *p;
}

double CostoIngrediente(const Ingrediente& prodotto, const std::optional<double>& quantita)
{
    const double prezzo = NumeroRichiesto(prodotto.prezzo);
    const double q = NumeroRichiesto(quantita);
    // A unit cost that cannot be computed (a zero divisor) costs nothing;
    // the row keeps its weight.
    return PrezzoUnitarioCalcolabile(prezzo, prodotto.qtaContenuta, prodotto.misura,
                                     prodotto.pesoRiferimento).value_or(0.0) * q;
}

double CostoIngrediente(const Ingrediente& riga)
{
    return CostoIngrediente(riga, riga.quantita);
}

std::optional<double> PesoRicettaBase(const DatiRicettaBase& base)
{
    if (base.pesoOttenuto && *base.pesoOttenuto > 0)
        return base.pesoOttenuto;
    if (base.qtaImpiegata && *base.qtaImpiegata > 0)
        return base.qtaImpiegata;
    return std::nullopt;
}

QuotaNutrienti QuotaNutrizione(const Ingrediente& prodotto, const std::optional<double>& quantita,
                               bool usaScarto, const DatiRicettaBase* base)
{
    QuotaNutrienti q;
    double g = PesoIngrediente(prodotto, quantita) * 1000;
    // A waste above 100 % (left by an older version or another tool) wastes
    // the whole row: its share never turns negative.
    if (usaScarto)
        g = g - std::min(prodotto.percScarto.value_or(0.0), 100.0) / 100 * g;
    q.grammi = g;
    if (prodotto.idBase.isEmpty()) {
        q.aggiunge = true;
        return q;
    }
    q.base = true;
    // A base recipe gone, or one that weighs nothing, adds no nutrition.
    const std::optional<double> d = base ? PesoRicettaBase(*base) : std::nullopt;
    if (!d)
        return q;
    q.divisore = *d;
    q.aggiunge = true;
    return q;
}

double ParteNutriente(double valore, const QuotaNutrienti& quota)
{
    if (!quota.aggiunge)
        return 0;
    if (quota.base)
        return valore / quota.divisore * quota.grammi;
    return valore * quota.grammi / 100;
}

void AggiungiNoto(std::optional<double>& somma, const std::optional<double>& valore)
{
    if (valore)
        somma = somma.value_or(0.0) + *valore;
}

void AggiungiNutrienti(Nutrienti& somme, const Ingrediente& prodotto,
                       const std::optional<double>& quantita, bool usaScarto,
                       const DatiRicettaBase* base)
{
    const QuotaNutrienti q = QuotaNutrizione(prodotto, quantita, usaScarto, base);
    // A row that adds nothing (its base recipe gone or weighing nothing)
    // has no values to read: the base may be none at all.
    if (!q.aggiunge)
        return;
    AggiungiQuote(somme, q.base ? base->nutrienti : prodotto.nutrienti, q);
}

void AggiungiNutrienti(Nutrienti& somme, const Ingrediente& riga, bool usaScarto,
                       const DatiRicettaBase* base)
{
    AggiungiNutrienti(somme, riga, riga.quantita, usaScarto, base);
}

double CostoKgRicetta(double costoTotale, double pesoTotaleKg,
                      const std::optional<double>& pesoOttenuto)
{
    // The final weight, when there is one, is what the recipe weighs, also
    // when its rows weigh nothing (pieces without a reference weight): the
    // serving cost weighs it so, and a base recipe's kilogram is priced on
    // it. Rows that weigh nothing and no final weight have no cost per gram:
    // their total cost stands for a kilogram, decided before anything
    // divides.
    double perGrammo = 0;
    if (pesoOttenuto && *pesoOttenuto > 0)
        perGrammo = costoTotale / *pesoOttenuto;
    else if (pesoTotaleKg > 0)
        perGrammo = costoTotale / (pesoTotaleKg * 1000);
    else
        return costoTotale;
    return perGrammo * 1000;
}

double PrezzoKgRicarico(double costoKg, const std::optional<double>& ricarico)
{
    return ricarico ? costoKg + costoKg / 100 * *ricarico : costoKg;
}

double PrezzoVenditaServizio(double costo, double doruVaze)
{
    // A food cost of 0 is no food cost: nothing marks the cost up, and the
    // dish sells at cost. The recipe, the menu line, the menu's covers and
    // the quote all price by this one reading.
    if (!(doruVaze > 0))
        return costo;
    const double prezzo = 100 / doruVaze * costo;
    return std::isfinite(prezzo) ? vb::Round(prezzo, 2) : 0.0;
}

double PorzioniIntere(const std::optional<double>& porzioni)
{
    return porzioni ? dao::roundHalfEven(*porzioni, 0) : 0.0;
}

Nutrienti NutrientiPorzione(const Nutrienti& somme, const std::optional<double>& porzioni)
{
    // No portions, or a count below none (left by another tool: the windows
    // take digits only), count as one, as the serving cost counts them none.
    double n = PorzioniIntere(porzioni);
    if (n <= 0)
        n = 1;
    Nutrienti out{};
    for (int i = 0; i < NumeroNutrienti; ++i)
        if (somme[i])
            out[i] = dao::roundDecimal(Calcolato(*somme[i] / n), 0, dao::Half::AwayFromZero);
    return out;
}

namespace {

// The product's row of an ingredient row, and whether all of its numbers
// could be read.
const Ingrediente& prodottoDi(const Ingrediente& r) { return r; }
bool leggibile(const Ingrediente& r) { return r.leggibile; }
const Ingrediente& prodottoDi(const RigaProdotto& r) { return *r.prodotto; }
bool leggibile(const RigaProdotto& r) { return r.leggibile && r.prodotto->leggibile; }

// The weight of one portion of `pesoKg` in `porzioni`: whole grams, rounded
// up; 0 without weight.
double porzioneDerivata(double pesoKg, double porzioni)
{
    // A weight too large for a double (its rows' quantities overflowed) has
    // no serving: the recipe cannot be costed.
    const double g = pesoKg > 0 ? std::floor(pesoKg * 1000 / porzioni + 0.999) : 0;
    return std::isfinite(g) ? g : 0;
}

// The cost and weight (kg) of rows of either shape, as a serving is costed
// from them.
struct Totali {
    double costo = 0, peso = 0;
};
template <class Righe>
Totali totaliServizio(const Righe& righe)
{
    double costo = 0, peso = 0;
    for (const auto& x : righe) {
        const Ingrediente& r = prodottoDi(x);
        const std::optional<double>& quantita = x.quantita;
        if (!leggibile(x) || !quantita)
            continue;
        const double q = *quantita;
        peso += r.unitaPeso() ? q : q * r.pesoRiferimento.value_or(0);
        // The row's cost is the unit cost the recipe window shows times its
        // quantity; a row without price, or whose unit cost has a zero
        // divisor, costs nothing and keeps its weight.
        if (!r.prezzo)
            continue;
        if (const std::optional<double> p = PrezzoUnitarioCalcolabile(*r.prezzo, r.qtaContenuta,
                                                                      r.misura, r.pesoRiferimento))
            costo += *p * q;
    }
    return {costo, peso};
}

// The serving cost over rows of either shape.
template <class Righe>
double costoServizio(const Righe& righe, const PesiServizio& pesi, const QString& tipo)
{
    if (pesi.porzioni <= 0)
        return 0;
    const Totali t = totaliServizio(righe);
    return CostoServizioRicetta(t.costo, t.peso, pesi, PesoServizio(pesi, t.peso, tipo));
}

template <class Righe>
double pesoPorzioneServizio(const Righe& righe, const PesiServizio& pesi)
{
    if (pesi.porzioni <= 0)
        return 0;
    double peso = 0;
    if (pesi.pesoOttenuto <= 0) {
        for (const auto& x : righe) {
            const Ingrediente& r = prodottoDi(x);
            if (!leggibile(x) || !x.quantita)
                continue;
            peso += r.unitaPeso() ? *x.quantita : *x.quantita * r.pesoRiferimento.value_or(0);
        }
    }
    return PesoServizio(pesi, peso, QStringLiteral("C"));
}

} // namespace

double CostoServizioRicetta(double costoTotale, double pesoIngredientiKg, const PesiServizio& pesi,
                            double grammi)
{
    const double pesoRicetta = pesi.pesoOttenuto > 0 ? pesi.pesoOttenuto / 1000 : pesoIngredientiKg;
    if (pesoRicetta > 0)
        return costoTotale / (pesoRicetta * 1000) * grammi;
    // Nothing to weigh a portion by: a cost per gram would be no figure and
    // every portion would cost nothing. The portions share the total, as the
    // cost a kilogram of such a recipe stands for its total.
    if (pesi.porzioni <= 0)
        return 0;
    return costoTotale / pesi.porzioni;
}

double PesoServizio(const PesiServizio& pesi, double pesoIngredientiKg, const QString& tipo)
{
    if (pesi.porzioni <= 0)
        return 0;
    const double peso = pesi.pesoOttenuto > 0 ? pesi.pesoOttenuto / 1000 : pesoIngredientiKg;
    if (tipo == QLatin1String("C"))
        return porzioneDerivata(peso, pesi.porzioni);
    // A recipe saved without a banquet or a portion weight is served at the
    // portion weight derived from its ingredients, as the shopping list
    // buys it: a menu never counts such a dish as free.
    double banchetto = pesi.pesoBanchetto == 0 ? pesi.pesoPorzione : pesi.pesoBanchetto;
    if (banchetto == 0)
        banchetto = porzioneDerivata(peso, pesi.porzioni);
    return banchetto;
}

double CostoServizio(const QVector<Ingrediente>& righe, const PesiServizio& pesi,
                     const QString& tipo)
{
    return costoServizio(righe, pesi, tipo);
}

double CostoServizio(const QVector<RigaProdotto>& righe, const PesiServizio& pesi,
                     const QString& tipo)
{
    return costoServizio(righe, pesi, tipo);
}

double PesoPorzioneServizio(const QVector<Ingrediente>& righe, const PesiServizio& pesi)
{
    return pesoPorzioneServizio(righe, pesi);
}

double PesoPorzioneAllaCarta(const PesiServizio& pesi, double pesoIngredientiKg)
{
    return pesi.pesoPorzione > 0 ? pesi.pesoPorzione : PesoServizio(pesi, pesoIngredientiKg, QStringLiteral("C"));
}

double CostoPorzioneRicetta(const QVector<RigaProdotto>& righe, const PesiServizio& pesi)
{
    const Totali t = totaliServizio(righe);
    return CostoServizioRicetta(t.costo, t.peso, pesi, PesoPorzioneAllaCarta(pesi, t.peso));
}

double CostoPorzioneProdotto(const QVariant& prezzo, const QVariant& qtaContenuta,
                             const QVariant& qtaPorzione, const QVariant& unitaMisura,
                             const QVariant& pesoRiferimento)
{
    const double p = NumeroRichiesto(Numero(prezzo));
    const std::optional<double> kg = PrezzoAlChilo(p, Numero(qtaContenuta), MisuraDi(unitaMisura.toString()),
                                                   Numero(pesoRiferimento));
    if (!kg)
        throw dao::DaoError(11, QStringLiteral("Division by zero"));
    return Numero(qtaPorzione).value_or(0) / 1000 * *kg;
}

} // namespace costing
