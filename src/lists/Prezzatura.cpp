#include "lists/Prezzatura.h"

#include "costing/RegoleIngredienti.h"

#include "lists/Letture.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

namespace lists {

bool UnitaDiMigliaia(const QString& codice)
{
    // the units measured in themselves, the kilogram among them
    return costing::MisuraDi(codice) != costing::Misura::Contata;
}

namespace {

// a x b, empty when either is empty (an empty price or weight costs nothing).
std::optional<double> Per(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

// A row no quantity can be given for: it shows the unit it is bought in,
// never that unit's thousandth (grams of a litre bought by the kilogram).
Prezzo NonContabile(Prezzo p)
{
    p.nonContabile = true;
    p.interi = false;
    p.siglaUM = p.siglaUMScarico;
    return p;
}

} // namespace

Prezzo Prezza(double totale, Scopo scopo, const DatiPrezzo& dati, const UnitaMisura* unita,
              const QString& mascheraBase)
{
    if (!unita)
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));

    // Q: the total's text read by its leading number (its whole part under
    // a decimal comma); E: the same text read as the exact total.
    const double q = NumeroIniziale(QVariant(totale));
    const double e = Quindici(totale);

    Prezzo p;
    p.siglaUM = q >= 1000 ? unita->sigla1 : unita->sigla2;
    p.siglaUMScarico = unita->sigla1;

    // A purchase unit holding nothing (a contents of 0, which the card
    // refuses) gives no price of a kilogram, a litre or a piece: neither
    // list prices the product at nothing, in either mode. A piece weighing
    // 0 comes here only when a caller passes it as a figure (the product's
    // reading takes it for no weight, senzaPeso): it fails alike.
    if (costing::ContenutoRifiutato(dati.qtaContenuta)
        || (dati.pesoRiferimento && !costing::RiferimentoLetto(dati.pesoRiferimento)))
        throw dao::DaoError(11, QStringLiteral("Division by zero"));

    // What a kilogram, a litre or a metre bought cannot hold of the recipe
    // unit by the one reading of the lists and of the stock their issue
    // moves (a litre bought by the kilogram without its weight, kilograms
    // bought by the litre) is not bought: the list names the product. A
    // stored 0 is the pricing's to fail on below.
    {
        const QString& ricetta = dati.unitaRicetta.isEmpty() ? dati.unita : dati.unitaRicetta;
        if (scopo == Scopo::Acquisto && UnitaDiMigliaia(dati.unita) && dati.pesoRiferimento != 0.0
            && !costing::InUnitaAcquisto(1, ricetta, dati.unita, dati.qtaContenuta, dati.pesoRiferimento)) {
            return NonContabile(p);
        }
    }

    // A piece without weight from a purchase unit that holds kilograms (a
    // box of eggs whose egg weighs nothing): what a piece costs is not
    // known, nor how many pieces a purchase unit holds: the list names the
    // product and leaves it out, in both lists, as the recipes do.
    if (dati.prezzo
        && costing::PezzoSenzaPeso(dati.qtaContenuta,
                                   costing::MisuraDi(dati.unitaRicetta.isEmpty() ? dati.unita : dati.unitaRicetta),
                                   dati.pesoRiferimento)) {
        p.pezzoSenzaPeso = true;
        return NonContabile(p);
    }

    if (dati.senzaPeso && dati.tipo != QLatin1String("140")) {
        const QString& ricetta = dati.unitaRicetta.isEmpty() ? dati.unita : dati.unitaRicetta;
        // A litre or a metre is counted in thousandths of itself, in its
        // own unit and in packs of it alike: only kilograms need the
        // weight of one.
        const bool misura = UnitaDiMigliaia(ricetta);
        // Pieces cannot become kilograms or litres without a weight, nor
        // packs: what a pack holds is kilograms or litres (a box of eggs
        // holds 0,36 kg), never a count of pieces.
        if (dati.unita != ricetta && (!misura || dati.unita == QLatin1String("010")))
            return NonContabile(p);
        if (!misura && !UnitaDiMigliaia(dati.unita)) {
            p.interi = true;
            // Counted in the unit it is bought or used in: whole pieces (a
            // purchase rounds up, a consumption is truncated), each at the
            // recipes' unit cost of one piece.
            const double a = scopo == Scopo::Acquisto ? Int(q / 1000 + 0.999) : Int(q / 1000);
            std::optional<double> prezzoUnita;
            if (dati.prezzo)
                prezzoUnita = costing::PrezzoUnitarioCalcolabile(*dati.prezzo, dati.qtaContenuta,
                                                                 costing::MisuraDi(ricetta), std::nullopt);
            p.quantitaAcq = a;
            const std::optional<double> importo = Per(a, prezzoUnita);
            p.costo = importo ? Arrotonda(*importo, int(MascheraCosto(mascheraBase).count(QLatin1Char('0')))) : 0;
            return p;
        }
    }

    // Every cost is a quantity times the product's unit cost by the rule
    // the recipes use: a kilogram costs the price over the contained
    // quantity (or over the reference weight for a product counted in
    // pieces without it), a recipe unit that times its reference weight.
    // A litre or a metre counted in thousandths of itself costs the price
    // of one litre or metre. An empty price, or a unit cost with a zero
    // divisor, costs nothing.
    const std::optional<double> prezzo = dati.prezzo;
    const QString& unitaRicetta = dati.unitaRicetta.isEmpty() ? dati.unita : dati.unitaRicetta;
    const bool ricettaPesata = unitaRicetta == QLatin1String("010");
    std::optional<double> alChilo, unitario;
    if (prezzo) {
        // The price of one recipe unit that is no kilogram: a litre or a
        // metre, a piece or a pack, through its reference weight.
        const costing::Misura misura = costing::MisuraDi(unitaRicetta);
        alChilo = costing::PrezzoAlChilo(*prezzo, dati.qtaContenuta, misura, dati.pesoRiferimento);
        unitario = costing::PrezzoUnitarioCalcolabile(
            *prezzo, dati.qtaContenuta, misura == costing::Misura::Chilo ? costing::Misura::Contata : misura,
            dati.pesoRiferimento);
    }
    // The total counts grams where the list weighs the product (a product
    // of the kilogram, a counted one with its reference weight, a litre or
    // a metre bought by the kilogram), otherwise thousandths of the recipe
    // unit.
    const bool inGrammi = ricettaPesata || (!dati.senzaPeso && !dati.misuraPropria && dati.tipo != QLatin1String("140"));
    std::optional<double> importo;
    if (UnitaDiMigliaia(dati.unita)) {
        if (q >= 1000)
            p.quantitaAcq = Arrotonda(e / 1000, 3);      // written "0.###" and read back
        else if (scopo == Scopo::Acquisto)
            p.quantitaAcq = Int(q + 0.999);
        else
            p.quantitaAcq = e;                          // the total's own text
        importo = Per(dati.misuraPropria ? unitario : alChilo, q / 1000);
    } else {
        // Whole units: pieces, and packs of their contained quantity.
        p.interi = true;
        double a = 0;
        if (scopo == Scopo::Acquisto) {
            // Whole purchase units of what one holds as the recipes' unit
            // cost reads it: grams over its kilograms (a box of 0,12 kg of
            // pieces, a piece bought as one weighing its reference weight),
            // thousandths of a litre or a metre over the litres or metres
            // it holds (a bunch of 1,08 kg of casing at 0,012 kg a metre
            // holds 90 m). Without a contained quantity one holds one
            // recipe unit.
            const costing::Contenuto c = costing::ContenutoAcquisto(dati.qtaContenuta,
                                                                    costing::MisuraDi(unitaRicetta),
                                                                    dati.pesoRiferimento);
            // Kilograms hold no count of pieces that weigh nothing: none
            // to buy, the product named.
            if (!inGrammi && !c.unita)
                return NonContabile(p);
            const double contiene = inGrammi ? c.chili : c.unita.value_or(0.0);
            a = Int(Dividi(q, contiene * 1000) + 0.999);
            p.quantitaAcq = a;
            importo = Per(a, prezzo);
        } else if (dati.tipo == QLatin1String("140")) {
            a = Int(q / 1000);
            p.quantitaAcq = a;
            importo = Per(a, unitario);
        } else if (dati.pesoRiferimento) {
            a = Int(Dividi(q, *dati.pesoRiferimento * 1000));
            p.quantitaAcq = a;
            importo = Per(a, unitario);
        } else {
            // No reference weight: no quantity, and the cost of none.
            importo = std::nullopt;
        }
    }
    // Stored as the text the list shows it with (FormattaNumero with the
    // cost mask), read back; no amount reads 0.
    p.costo = importo ? Arrotonda(*importo, int(MascheraCosto(mascheraBase).count(QLatin1Char('0')))) : 0;
    return p;
}

bool MostraDecimali(double totale, const QString& siglaUM, bool interi)
{
    return NumeroIniziale(QVariant(totale)) >= 1000 && siglaUM.toUpper() != QLatin1String("NR")
        && !interi;
}

} // namespace lists
