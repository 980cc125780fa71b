#include "recipes/OperazioniRicetta.h"

#include "recipes/ArchivioRicette.h"
#include "services/CasellaNumero.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "costing/PrezzoDelCuoco.h"
#include "costing/RegoleIngredienti.h"
#include "services/FiguraCalcolata.h"

#include <cmath>
#include <functional>
#include <limits>

namespace operazioni {

namespace {

constexpr double Max32 = std::numeric_limits<qint32>::max();
constexpr double Min32 = std::numeric_limits<qint32>::min();

bool In32(double v) { return std::isfinite(v) && v >= Min32 && v <= Max32; }

// A box's figure as its number box reads it (NumeroDigitato): 0 for an
// empty box, nothing for a text that is no figure, from which no partner is
// worked out.
std::optional<double> Figura(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// The figure of header box `i` when its box's rule takes it: a price, a
// markup or a food cost the box refuses (pasted beyond its largest figure)
// works out no partner, which the save would store beside the refused one
// as if it were valid.
std::optional<double> FiguraAmmessaBox(const std::array<QString, 17>& txt1, int i)
{
    const std::optional<double> v = Figura(txt1[size_t(i)]);
    if (!v || txt1[size_t(i)].trimmed().isEmpty())
        return v;
    const std::optional<RegolaNumero> regola = RegolaFiguraRicetta(QString::fromLatin1(ricetta::ColonneTxt1[size_t(i)]));
    if (regola && !FiguraAmmessa(*v, *regola))
        return std::nullopt;
    return v;
}

// A whole number written as its digits (no grouping, no exponent).
QString Cifre(double v)
{
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'f', 0);
}

} // namespace

bool Numerico(const QString& testo)
{
    const QString t = testo.trimmed();
    return !t.isEmpty() && vb::IsNumeric(t);
}

double NumeroTesto(const QString& testo)
{
    if (!Numerico(testo))
        return 0;
    const double v = vb::CDbl(testo.trimmed());
    return std::isfinite(v) ? v : 0;
}

QString TestoAvviso(int messaggio, const QString& prodotto)
{
    QString t = TestoMessaggio(messaggio);
    if (t.contains(QLatin1String("%1")))
        t = t.arg(prodotto.trimmed());
    return t;
}

// ---------------------------------------------------------------- strip

RegolaNumero RegolaQuantita(const costing::UnitaRiga& unita, int um)
{
    // Grams where the unit shows them; otherwise the unit itself, with the
    // three decimals a row keeps (pieces whole).
    return figure::RegolaCasellaQuantita(unita.pezzi(), unita.scalata(um) ? 0 : 1);
}

TestiRiga TestiQuantita(const QString& nome, const QString& letto, const costing::UnitaRiga& unita, int um,
                        double u)
{
    TestiRiga t;
    const bool pezzi = unita.pezzi();
    // The box's own rule, the column's in the unit shown: grams and pieces
    // whole, other units with the decimal comma, never negative, never
    // beyond what the row's quantity holds. A fraction of a gram or of a
    // piece is read, to be named as such below rather than as a text that
    // is no figure.
    RegolaNumero regola = RegolaQuantita(unita, um);
    regola.decimali = true;
    // a row holds a quantity: its refusal never offers the empty box
    regola.obbligatoria = true;
    if (const std::optional<QString> rifiuto = RifiutoTesto(nome, letto, regola)) {
        t.rifiuto = rifiuto->isEmpty() ? TestoMessaggio(MsgNonNumeroObbligatoria).arg(nome) : *rifiuto;
        return t;
    }
    const std::optional<double> v = NumeroDigitato(letto);
    if (!v) {
        t.rifiuto = TestoMessaggio(MsgNonNumeroObbligatoria).arg(nome);
        return t;
    }
    if (pezzi) {
        // A count is whole: a fraction would show rounded and cost unrounded.
        if (*v != std::floor(*v)) {
            t.rifiuto = TestoAvviso(MsgPezziInteri);
            return t;
        }
        t.quantitaArchivio = *v;
    } else {
        t.quantitaArchivio = unita.archivio(*v, um);
        // The list shows, and the save stores, three decimals of the unit
        // (whole grams): a figure with more would be stored as another
        // (0,0001 kg as 0) or shown as another (1,5 g as 2).
        const double tenuta = vb::Round(t.quantitaArchivio, 3);
        if (!figure::DecimaliTenuti(t.quantitaArchivio, 3)) {
            // Grams are asked for whole; a kilogram (a litre) shown as such
            // is told of its whole grams; any other unit of its three decimals.
            t.rifiuto = TestoMessaggio(unita.scalata(um) ? MsgDecimaliGrammi
                                       : unita.migliaia() ? MsgDecimaliQuantita
                                                          : MsgDecimaliUnita)
                            .arg(nome, letto.trimmed(),
                                 unita.scalata(um) ? vb::Format(tenuta * 1000, QStringLiteral("###,##0"))
                                                   : vb::Format(tenuta, QStringLiteral("###,##0.000")));
            t.quantitaArchivio = 0;
            return t;
        }
        t.quantitaArchivio = tenuta;
    }
    // The row's cost is a figure of the list and of the recipe's costs: one
    // beyond what they hold is refused by the box it comes from.
    const double costo = t.quantitaArchivio * u;
    if (!std::isfinite(costo) || std::fabs(costo) > MassimoCifra) {
        t.rifiuto = TestoMessaggio(MsgCostoRigaOltre)
                        .arg(nome, std::isfinite(costo) ? vb::Format(costo, QStringLiteral("###,##0.00"))
                                                        : QStringLiteral("\u221e"),
                             vb::Format(MassimoCifra, QStringLiteral("###,##0")));
        t.quantitaArchivio = 0;
        return t;
    }
    t.quantita = unita.testo(t.quantitaArchivio, um);
    t.costo = TestoCostoRiga(costo);
    return t;
}

// ---------------------------------------------------------------- header

Incrocio RicalcoloIncrociato(int indice, const std::array<QString, 17>& txt1, const QString& costoKg,
                             const QString& costoPorzione, int fisso)
{
    Incrocio out;
    auto scrivi = [&](int i, const QString& testo) { out.scritture.insert(i, testo); };
    // The figures as typed (a portion weight of 12,5 g is 12,5, as the save
    // stores and the calculation costs it); the results are made whole.
    //
    // A partner is worked out only from figures that are there and above 0:
    // an empty box, a 0 or a text that is no figure leaves the partner as it
    // stands. A final weight the cook weighed is never turned into 0 by a
    // count or a portion weight typed beside an empty partner (the engine
    // would cost a base recipe on its raw weight), nor a portion weight into
    // "0" by a final weight typed without portions.
    auto presente = [&](int i) -> std::optional<double> {
        const std::optional<double> v = Figura(txt1[size_t(i)]);
        if (!v || !(*v > 0))
            return std::nullopt;
        return v;
    };
    // A partner that cannot be computed because a weight or a count is
    // beyond 32 bits (or their product is) is emptied: what it held belongs
    // to a shorter number typed a key before, and the save would store it
    // as the recipe's weight.
    const auto vuoto = [&](int partner) { scrivi(partner, QString()); };
    // partner = the quotient of two figures there, made whole by `intero`.
    const auto quoziente = [&](int partner, int dividendo, int divisore, double (*intero)(double)) {
        const auto a = presente(dividendo);
        const auto b = presente(divisore);
        if (!a || !b)
            return;
        if (!In32(*a) || !In32(*b))
            vuoto(partner);
        else
            scrivi(partner, Cifre(intero(*a / *b)));
    };
    const auto vicino = [](double q) { return vb::Round(q, 0); };
    const auto sotto = [](double q) { return std::floor(q); };

    switch (indice) {
    case 4:
    case 6:
        out.calcola = true;
        if (fisso == 0) {
            const auto p = presente(4);
            const auto a = presente(6);
            if (p && a) {
                if (In32(*p) && In32(*a) && In32(*p * *a))
                    scrivi(9, Cifre(vb::Round(*p * *a, 0)));
                else
                    vuoto(9);
            }
        } else if (indice == 4) {
            quoziente(6, 9, 4, vicino);
        } else {
            quoziente(4, 9, 6, sotto);
        }
        break;
    case 9:
        out.calcola = true;
        if (fisso == 0) {
            quoziente(6, 9, 4, sotto);
        } else if (presente(6)) {
            quoziente(4, 9, 6, sotto);
        } else if (Figura(txt1[6])) {
            // No portion weight (empty or 0): the one the portions give.
            quoziente(6, 9, 4, sotto);
        }
        break;
    case 5:
        out.calcola = true;
        break;
    case 12:
        out.calcola = true;
        if (txt1[12].trimmed().isEmpty()) {
            scrivi(13, QString());
        } else if (const auto m = FiguraAmmessaBox(txt1, 12); m && In32(*m)) {
            // A cost per kilogram of 0 gives no price: the one there stands.
            const double c = NumeroTesto(costoKg);
            if (c > 0)
                scrivi(13, vb::Format(c / 100 * *m + c, QStringLiteral("###,##0.00")));
        }
        break;
    case 13:
        out.calcola = true;
        out.marca = QStringLiteral("NO-PVKG");
        if (txt1[13].trimmed().isEmpty()) {
            scrivi(12, QString());
        } else {
            // The markup that gives the typed price back (the whole percent
            // when it does, decimals when it does not): the price stays the
            // cook's when the recipe is calculated again or the cost engine
            // prices it from the stored markup.
            // A price below the cost gives the markup with its minus; a price
            // far above it a markup beyond its box, written all the same (the
            // markup left from the price a key before would be stored with
            // this one) and refused by the save, naming the price.
            const double c = NumeroTesto(costoKg);
            const std::optional<double> v = FiguraAmmessaBox(txt1, 13);
            if (!v)
                break;   // no figure the box takes: the markup stays, the save names the price
            // Without a cost per kilogram no markup gives the price: the
            // markup there stands (a 0 written would reprice the recipe
            // at its cost when the engine next reaches it).
            if (!(c > 0))
                break;
            const double m = (*v - c) / c * 100;
            if (std::isfinite(m))
                scrivi(12, costing::PartnerDelPrezzo(m, *v, 0, QStringLiteral("###,##0"), [c](double r) {
                    return costing::PrezzoKgRicarico(c, r);
                }));
        }
        break;
    case 14:
        out.calcola = true;
        if (txt1[14].trimmed().isEmpty()) {
            scrivi(16, QString());
        } else {
            const double cp = NumeroTesto(costoPorzione);
            const std::optional<double> f = FiguraAmmessaBox(txt1, 14);
            if (!f)
                break;
            // A food cost of 0, or a portion that costs nothing, gives no
            // price: the price there stands.
            if (*f > 0 && cp > 0)
                scrivi(16, vb::Format(100 / *f * cp, QStringLiteral("###,##0.#0")));
        }
        break;
    case 16:
        out.calcola = true;
        out.marca = QStringLiteral("NO-PV");
        if (txt1[16].trimmed().isEmpty()) {
            scrivi(14, QString());
        } else {
            // The food cost that gives the typed price back. A price of 0,
            // or a portion that costs nothing, gives no food cost: the one
            // there stands (a 0 would be read as the settings' food cost),
            // and the calculation keeps the typed price.
            const double cp = NumeroTesto(costoPorzione);
            const std::optional<double> figura = FiguraAmmessaBox(txt1, 16);
            if (!figura || !(*figura > 0) || !(cp > 0))
                break;
            scrivi(14, costing::DoruVazeDelPrezzo(cp, *figura));
        }
        break;
    default:
        break;
    }
    return out;
}

// ---------------------------------------------------------------- rescale

EsitoRiparametra Riparametra(const QVector<RigaIngrediente>& righe, bool base, const QString& porzioni,
                             const QString& pesoOttenuto, const QString& obiettivo, int um)
{
    EsitoRiparametra out;
    const QString attuale = base ? pesoOttenuto : porzioni;
    const double O = Numerico(attuale) ? vb::Round(NumeroTesto(attuale), 0) : 0.0;
    if (O == 0) {
        out.messaggio = base ? MsgRiparametraPeso : MsgRiparametraPorzioni;
        return out;
    }
    if (!Numerico(obiettivo)) {
        out.messaggio = MsgQuantitaNonValida;
        return out;
    }
    const double N = vb::Round(NumeroTesto(obiettivo), 0);
    // A rescale to no portions, or to a final weight of 0, is refused: the
    // recipe would keep quantities of 0 and a final weight of 0 that no
    // box takes (the window's box refuses it first, in its own words).
    if (!(N >= 1)) {
        out.messaggio = MsgQuantitaNonValida;
        return out;
    }
    // A quantity or a final weight rescaled beyond what a figure of the
    // program holds is refused, with nothing changed: the rows would show
    // and store a figure no box takes.
    const auto oltre = [&](double v, const QString& cosa) {
        if (std::isfinite(v) && v <= MassimoCifra)
            return false;
        out = EsitoRiparametra();
        out.messaggio = MsgRiparametraOltre;
        out.oltre = cosa;
        return true;
    };
    // Each row's new quantity in whole steps of what it keeps (thousandths
    // of its unit: grams of a kilogram, or whole pieces), whatever the mode
    // shows; `esatta` the figure before rounding up, in the same steps.
    struct Scalata {
        int riga;
        double quantita, esatta, nuova;
        bool pezzi;
    };
    QVector<Scalata> scalate;
    for (int i = 0; i < righe.size(); ++i) {
        const RigaIngrediente& r = righe[i];
        // A row without a quantity has none to rescale: it stays without,
        // for the cook to type, rather than take a 0 as its figure.
        if (r.codice.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) || !r.prodotto() || r.senzaQuantita())
            continue;
        // The row's own figure, in its unit; never its shown text.
        const double q = calcolo::QuantitaRiga(r, um);
        if (oltre(r.unitaRiga().mostrata(q, um) / O * N, r.testo))
            return out;
        const bool pezzi = r.pezzi();
        const double esatta = pezzi ? q / O * N : q * 1000 / O * N;
        scalate.push_back({i, q, esatta, std::floor(esatta + 0.999), pezzi});
    }
    // A row rescaled beyond what a row's quantity holds (the column's
    // rule, in kilograms or pieces) is refused, with nothing changed: the
    // recipe's own export would then be refused by its import.
    for (const Scalata& s : scalate) {
        const double archivio = s.pezzi ? s.nuova : s.nuova / 1000;
        const double massimo = figure::FiguraQuantita(s.pezzi).regola->massimo;
        if (archivio > massimo) {
            const QString sigla = QLatin1Char(' ') + righe[s.riga].sigla.trimmed();
            const costing::UnitaRiga unita = righe[s.riga].unitaRiga();
            out = EsitoRiparametra();
            out.messaggio = MsgRiparametraQuantitaOltre;
            out.oltre = righe[s.riga].testo;
            out.quantita1 = unita.testo(archivio, um) + sigla;
            out.massimo = unita.testo(massimo, um) + sigla;
            return out;
        }
    }
    // A rescale that would lose what the recipe holds is refused, with
    // nothing changed: a row holding a quantity that would come to 0 (a
    // count of pieces, a weight below a thousandth of a gram), and weighed
    // rows of different quantities all brought up to the one smallest step
    // (1 g), which keeps no proportion between them and costs the recipe as
    // if they weighed the same. A counted row rounded up to one piece is
    // not that: a dish for one still takes one egg and one vanilla pod.
    for (const Scalata& s : scalate) {
        if (s.quantita > 0 && s.nuova < 1) {
            out = EsitoRiparametra();
            out.messaggio = MsgRiparametraZero;
            out.oltre = righe[s.riga].testo;
            return out;
        }
    }
    const Scalata* alzata = nullptr;
    for (const Scalata& s : scalate)
        if (!s.pezzi && s.quantita > 0 && s.nuova == 1 && s.esatta < 1) {
            alzata = &s;
            break;
        }
    if (alzata) {
        for (const Scalata& s : scalate) {
            if (s.pezzi || s.nuova != 1 || s.quantita == alzata->quantita)
                continue;
            const Scalata& prima = s.riga < alzata->riga ? s : *alzata;
            const Scalata& dopo = s.riga < alzata->riga ? *alzata : s;
            out = EsitoRiparametra();
            out.messaggio = MsgRiparametraAppiattita;
            out.oltre = righe[prima.riga].testo;
            out.accanto = righe[dopo.riga].testo;
            out.passo = righe[prima.riga].unitaRiga().testo(0.001, um) + QLatin1Char(' ')
                + righe[prima.riga].sigla.trimmed();
            return out;
        }
    }
    for (const Scalata& s : scalate) {
        const double archivio = s.pezzi ? s.nuova : s.nuova / 1000;
        const costing::UnitaRiga unita = righe[s.riga].unitaRiga();
        out.valori.insert(s.riga + 1, archivio);
        // Grams and pieces as plain digits, until the rows are shown again.
        out.quantita.insert(s.riga + 1, s.pezzi || unita.scalata(um) ? Cifre(s.nuova) : unita.testo(archivio, um));
    }
    if (base) {
        out.pesoOttenuto = Cifre(N);
    } else {
        // A final weight is rescaled only when there is one: an empty box
        // stays empty rather than becoming a 0 the save would store (and a
        // base recipe's nutrition would one day divide by).
        const double attualeFinale = vb::Val(pesoOttenuto);
        if (attualeFinale > 0) {
            const double finale = std::floor(attualeFinale / O * N + 0.999);
            if (oltre(finale, QString()))
                return out;
            // a weight below a gram rounds to none, never to a final
            // weight of 0
            out.pesoOttenuto = finale >= 1 ? Cifre(finale) : QString();
        }
        out.porzioni = Cifre(N);
    }
    return out;
}

// ---------------------------------------------------------------- shares

EsitoPercentuali QuantitaDaPercentuali(const QVector<RigaIngrediente>& righe, const QStringList& celle,
                                       const QString& lordo, const QHash<qint64, calcolo::Prodotto>& prodotti,
                                       int um)
{
    EsitoPercentuali out;
    if (!Numerico(lordo)) {
        out.messaggio = MsgPercentualiSenzaLordo;
        return out;
    }
    const double G = NumeroTesto(lordo);
    // A share as the grid holds it: two decimals, nothing when no figure.
    const auto quota = [](const QString& testo) -> std::optional<double> {
        if (!Numerico(testo))
            return std::nullopt;
        return vb::Round(NumeroTesto(testo), 2);
    };
    for (int i = 0; i < righe.size(); ++i) {
        const RigaIngrediente& r = righe[i];
        if (!r.prodotto())
            continue;
        const QString cella = celle.value(i + 1);
        // The share the row shows is its quantity rounded to two decimals:
        // worked back into a quantity it would lose a pinch of salt in a
        // large batch, and shift every other row by the rounding.
        if (quota(cella) == quota(r.percentuale))
            continue;
        const double p = NumeroTesto(cella);
        // The row's weight in whole grams, turned into its unit through the
        // weight of one unit, as the calculation weighed the row for its
        // share: a kilogram weighs a kilogram, any other unit (a litre, a
        // piece, a pack) its reference weight.
        const double grammi = vb::Round(G / 100 * p, 0);
        bool ok = false;
        const auto it = prodotti.constFind(r.idProdotto().trimmed().toLongLong(&ok));
        const bool trovato = ok && it != prodotti.cend();
        std::optional<double> pesoUnita;
        if (trovato)
            pesoUnita = it->regole.unitaPeso() ? std::optional<double>(1.0)
                                               : costing::RiferimentoLetto(it->regole.pesoRiferimento);
        if (!pesoUnita || !(*pesoUnita > 0)) {
            // No weight to turn grams into the unit: the row keeps what it
            // holds, and is named.
            if (!out.senzaPeso.contains(r.testo.trimmed()))
                out.senzaPeso << r.testo.trimmed();
            continue;
        }
        double q = grammi / 1000 / *pesoUnita;
        // Pieces whole; any other unit to the three decimals a row keeps.
        q = r.pezzi() ? vb::Round(q, 0) : vb::Round(q, 3);
        // A row that holds a quantity is never emptied by a share: the
        // cook removes an ingredient by its row, not by a rounding.
        if (!(q > 0) && calcolo::QuantitaRiga(r, um) > 0) {
            out = EsitoPercentuali();
            out.messaggio = MsgPercentualeZero;
            out.prodotto = r.testo;
            out.percentuale = vb::Format(p, QStringLiteral("#,##0.00"));
            return out;
        }
        out.valori.insert(i + 1, q);
        out.quantita.insert(i + 1, r.unitaRiga().testo(q, um));
        out.percentuali.insert(i + 1, vb::Format(p, QStringLiteral("#,##0.00")));
    }
    return out;
}

QString TotalePercentuali(const QStringList& celle)
{
    double totale = 0;
    for (const QString& c : celle)
        if (Numerico(c))
            totale += NumeroTesto(c);
    return vb::CStr(totale);
}

bool TotaleCento(const QString& totale)
{
    return Numerico(totale) && NumeroTesto(totale) == 100;
}

std::optional<QString> QuantitaDaPercentuale(const QString& percentuale, const QString& lordo,
                                             const costing::UnitaRiga& unita, int um)
{
    if (!Numerico(lordo) || percentuale.trimmed().isEmpty())
        return std::nullopt;
    // A count cannot be derived from grams here.
    if (unita.misura() == costing::Misura::Contata)
        return std::nullopt;
    // A lone comma is no share: nothing is written.
    if (!Numerico(percentuale))
        return std::nullopt;
    const double G = NumeroTesto(lordo);
    const double p = NumeroTesto(percentuale);
    if (unita.scalata(um))
        return vb::Format(vb::Round(G / 100 * p, 0), QStringLiteral("#,##0"));
    return vb::Format(vb::Round(G / 100 * p / 1000, 2), QStringLiteral("#,##0.00"));
}

} // namespace operazioni
