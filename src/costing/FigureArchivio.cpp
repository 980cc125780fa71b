#include "costing/FigureArchivio.h"

#include <cmath>

namespace figure {

namespace {

struct Voce {
    const char* tabella;
    const char* colonna;
    Figura figura;
};

// The rules the boxes share.
RegolaNumero Intero() { return RegolaNumero::Intero(); }
RegolaNumero Importo() { return RegolaNumero::Importo(); }
RegolaNumero Denaro()
{
    RegolaNumero r = RegolaNumero::Importo();
    r.massimo = MassimoDenaro;
    return r;
}
RegolaNumero Segno() { return RegolaNumero::ConSegno(); }
RegolaNumero Quota() { return RegolaNumero::Percentuale(); }

// A recipe's final weight in grams: none, or at least a gram (a 0 stored by
// an older version or another tool is read as none). The recipe window's
// box types whole grams, the wizard's decimals.
RegolaNumero PesoOttenuto()
{
    RegolaNumero r = RegolaNumero::Importo();
    r.minimo = 1;
    return r;
}

// A markup: a price below the cost gives one down to -100 %.
RegolaNumero Ricarico()
{
    RegolaNumero r = RegolaNumero::ConSegno();
    r.minimo = -100;
    return r;
}

// The discount the card works out from the net price and the gross cost: a
// share of the gross cost either way, never above the whole price, never a
// surcharge beyond it.
RegolaNumero Sconto()
{
    RegolaNumero r = RegolaNumero::ConSegno();
    r.minimo = -100;
    r.massimo = 100;
    return r;
}

// An ingredient row's quantity, stored in kilograms (or pieces): the
// quantity box takes whole grams up to its largest figure, so a stored
// quantity keeps three decimals and reaches a thousandth of that figure.
RegolaNumero Quantita()
{
    RegolaNumero r = RegolaNumero::Importo();
    r.massimo = MassimoCifra / 1000;
    return r;
}

Figura Casella(RegolaNumero r, int decimali = -1, Zero zero = Zero::Figura, Obbligo obbligo = Obbligo::Nessuno)
{
    return Figura{r, decimali, zero, obbligo};
}

// No box shows the column: a key, a link, or a figure the program
// works out and shows in a label.
const Figura SenzaCasella{};

const Voce kVoci[] = {
    // The recipe header's boxes.
    {"Ricette", "Id_Ricetta", SenzaCasella},
    {"Ricette", "TempoPreph", Casella(Intero())},
    {"Ricette", "TempoPrepm", Casella(Intero())},
    {"Ricette", "TempoEsech", Casella(Intero())},
    {"Ricette", "TempoEsecm", Casella(Intero())},
    {"Ricette", "TempCons", Casella(Segno())},
    {"Ricette", "TempServ", Casella(Segno())},
    // A recipe to be served is shared by its portions: without them the
    // window refuses every save and a portion costs nothing.
    {"Ricette", "Porzioni", Casella(Intero(), -1, Zero::Figura, Obbligo::RicettaServita)},
    {"Ricette", "Coperti", SenzaCasella},
    // the window's box types whole grams, the wizard's decimals
    {"Ricette", "PesoBanchetto", Casella(Importo())},
    {"Ricette", "PesoOttenuto", Casella(PesoOttenuto(), -1, Zero::Nessuna)},
    {"Ricette", "QtaImpiegata", SenzaCasella},
    {"Ricette", "VinoConsigliato", SenzaCasella},
    {"Ricette", "PesoPorzione", Casella(Importo())},
    // The costs and prices the window shows and the cost engine writes.
    {"Ricette", "CostoPorzione", Casella(Importo())},
    {"Ricette", "CostoKg", Casella(Importo())},
    {"Ricette", "CostoBanchetto", Casella(Importo())},
    {"Ricette", "PrezzoV", Casella(Importo())},
    {"Ricette", "PrezzoVPorzione", Casella(Importo())},
    {"Ricette", "PrezzoVBanchetto", Casella(Importo())},
    {"Ricette", "Ricarico", Casella(Ricarico())},
    // A food cost above 100 is a price below the cost, stored as worked out.
    {"Ricette", "DoruVaze", Casella(RegolaNumero::DoruVaze())},
    {"Ricette", "AliquotaIVA", Casella(Quota())},
    // The nutrition values are worked out from the rows.
    {"Ricette", "KiloCalorie", SenzaCasella},
    {"Ricette", "Proteine", SenzaCasella},
    {"Ricette", "Lipidi", SenzaCasella},
    {"Ricette", "Glucidi", SenzaCasella},
    {"Ricette", "Fibre", SenzaCasella},
    {"Ricette", "GrassiSaturi", SenzaCasella},
    {"Ricette", "GrassiMonoinsaturi", SenzaCasella},
    {"Ricette", "GrassiPolinsaturi", SenzaCasella},
    {"Ricette", "Zuccheri", SenzaCasella},
    {"Ricette", "Polioli", SenzaCasella},
    {"Ricette", "Amido", SenzaCasella},
    {"Ricette", "Sale", SenzaCasella},
    {"Ricette", "X100Flag", SenzaCasella},
    {"Ricette", "X100KiloCalorie", SenzaCasella},
    {"Ricette", "X100Proteine", SenzaCasella},
    {"Ricette", "X100Lipidi", SenzaCasella},
    {"Ricette", "X100Glucidi", SenzaCasella},
    {"Ricette", "X100Fibre", SenzaCasella},
    {"Ricette", "X100GrassiSaturi", SenzaCasella},
    {"Ricette", "X100GrassiMonoinsaturi", SenzaCasella},
    {"Ricette", "X100GrassiPolinsaturi", SenzaCasella},
    {"Ricette", "X100Zuccheri", SenzaCasella},
    {"Ricette", "X100Polioli", SenzaCasella},
    {"Ricette", "X100Amido", SenzaCasella},
    {"Ricette", "X100Sale", SenzaCasella},

    // The product card's boxes.
    {"Prodotti", "Id_Prodotto", SenzaCasella},
    // One purchase unit's contents divides its price in every recipe and
    // list: a 0 prices nothing. The box keeps three decimals.
    {"Prodotti", "QtaContenuta", Casella(Importo(), 3, Zero::Rifiutata)},
    {"Prodotti", "Prezzo", Casella(Denaro())},
    // The weight of one piece (a litre, a metre) of a counted product: its
    // kilograms in every recipe and list.
    {"Prodotti", "PesoRiferimento", Casella(Importo(), -1, Zero::Figura, Obbligo::ProdottoContato)},
    {"Prodotti", "QtaPorzione", Casella(Importo())},
    {"Prodotti", "KiloCalorie", Casella(Importo())},
    {"Prodotti", "Proteine", Casella(Importo())},
    {"Prodotti", "Lipidi", Casella(Importo())},
    {"Prodotti", "Glucidi", Casella(Importo())},
    {"Prodotti", "Fibre", Casella(Importo())},
    {"Prodotti", "PercScarto", Casella(Quota())},
    {"Prodotti", "PercPerditaPeso", Casella(Quota())},
    {"Prodotti", "Iva", Casella(Quota())},
    // a selling price under cost makes a negative markup
    {"Prodotti", "Ricarico", Casella(Segno())},
    {"Prodotti", "PrezzoV", Casella(Denaro())},
    {"Prodotti", "CostoLordo", Casella(Denaro())},
    {"Prodotti", "PercSconto", Casella(Sconto())},
    {"Prodotti", "GrassiSaturi", Casella(Importo())},
    {"Prodotti", "GrassiMonoinsaturi", Casella(Importo())},
    {"Prodotti", "GrassiPolinsaturi", Casella(Importo())},
    {"Prodotti", "Zuccheri", Casella(Importo())},
    {"Prodotti", "Polioli", Casella(Importo())},
    {"Prodotti", "Amido", Casella(Importo())},
    {"Prodotti", "Sale", Casella(Importo())},

    {"Prodotti_Ext", "ext_Id_Prodotto", SenzaCasella},
    {"Prodotti_Ext", "ext_CodFornitore", SenzaCasella},
    // the stock goes below zero when more is issued than was received
    {"Prodotti_Ext", "ext_Giacenza", Casella(Segno())},
    {"Prodotti_Ext", "ext_QuantitaScM", Casella(Importo())},

    // A stock movement typed on the card.
    {"Movimenti", "M_Id_Movimento", SenzaCasella},
    {"Movimenti", "M_Id_Prodotto", SenzaCasella},
    {"Movimenti", "M_Id_Carico", SenzaCasella},
    {"Movimenti", "M_Id_Rettifica", SenzaCasella},
    {"Movimenti", "M_CodFornitore", SenzaCasella},
    {"Movimenti", "M_Quantita", Casella(Importo())},
    {"Movimenti", "M_CostoTotale", Casella(Denaro())},
    {"Movimenti", "M_CostoUnitario", SenzaCasella},
    {"Movimenti", "M_Qta_Usata", SenzaCasella},

    // A recipe's rows: the quantity box, and the share typed in the grid of
    // percentages.
    {"Ingredienti", "Id_Ingrediente", SenzaCasella},
    {"Ingredienti", "Id_Ricetta", SenzaCasella},
    {"Ingredienti", "Id_Prodotto", SenzaCasella},
    {"Ingredienti", "Posizione", SenzaCasella},
    {"Ingredienti", "Quantita", Casella(Quantita(), 3)},
    {"Ingredienti", "Percentuale", Casella(Quota())},

    {"Ingredienti_T", "Id_Titolo", SenzaCasella},
    {"Ingredienti_T", "Id_Ricetta", SenzaCasella},
    {"Ingredienti_T", "Posizione", SenzaCasella},
    {"Esecuzioni", "Id_Esecuzione", SenzaCasella},
    {"Esecuzioni", "Id_Ricetta", SenzaCasella},
    {"Fotografie", "Id_Fotografia", SenzaCasella},
    {"Fotografie", "Id_Ricetta", SenzaCasella},
    {"Classificazioni", "Id_Classificazione", SenzaCasella},
    {"Classificazioni", "Id_Ricetta", SenzaCasella},
};

bool Uguale(QStringView a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<Figura> FiguraColonna(QStringView tabella, QStringView colonna)
{
    for (const Voce& v : kVoci)
        if (Uguale(tabella, v.tabella) && Uguale(colonna, v.colonna))
            return v.figura;
    return std::nullopt;
}

QStringList TabelleFigure()
{
    QStringList out;
    for (const Voce& v : kVoci)
        if (!out.contains(QLatin1String(v.tabella)))
            out << QString::fromLatin1(v.tabella);
    return out;
}

bool RicettaServita(QStringView portata)
{
    return portata.trimmed() != u"200";
}

bool ProdottoContato(QStringView tipo, QStringView unita)
{
    return tipo.trimmed() != u"140" && unita.trimmed() != u"010";
}

bool DecimaliTenuti(double valore, int decimali)
{
    if (decimali < 0 || !std::isfinite(valore))
        return true;
    const double scala = std::pow(10.0, decimali);
    const double tondo = std::nearbyint(valore * scala) / scala;
    // a figure typed with those decimals is stored at its nearest double
    return std::fabs(tondo - valore) <= 1e-9 * std::max(1.0, std::fabs(valore));
}

Difetto DifettoFigura(const Figura& f, std::optional<double> valore, bool obbligato)
{
    const bool obbligo = obbligato && f.obbligo != Obbligo::Nessuno;
    if (!valore)
        return obbligo ? Difetto::Mancante : Difetto::Nessuno;
    const double v = *valore;
    if (v == 0) {
        if (obbligo)
            return Difetto::Mancante;
        if (f.zero == Zero::Nessuna)
            return Difetto::Nessuno;
        if (f.zero == Zero::Rifiutata)
            return Difetto::Zero;
    }
    if (!f.regola)
        return Difetto::Nessuno;
    const RegolaNumero& r = *f.regola;
    if (!std::isfinite(v) || v < r.minimo || v > r.massimo)
        return Difetto::FuoriLimiti;
    if (!DecimaliTenuti(v, r.decimali ? f.decimali : 0))
        return Difetto::Decimali;
    return Difetto::Nessuno;
}

} // namespace figure
