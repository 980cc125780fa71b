#include "recipes/CalcoloRicetta.h"

#include "costing/Interni.h"
#include "costing/NumeroDelRecord.h"
#include "costing/PrezzoDelCuoco.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/jetvalues.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/RegolaNumero.h"

#include <QSet>

#include <cmath>

namespace calcolo {

const std::array<Nutriente, NumeroNutrienti> Nutrienti = {{
    {0, "KiloCalorie", "###,###,##0 "},
    {1, "Proteine", "###,##0.0#"},
    {2, "Lipidi", "###,##0.0#"},
    {3, "Glucidi", "###,##0.0#"},
    {4, "Fibre", "###,##0.0#"},
    {16, "GrassiSaturi", "###,##0.0#"},
    {17, "GrassiMonoinsaturi", "###,##0.0#"},
    {18, "GrassiPolinsaturi", "###,##0.0#"},
    {19, "Zuccheri", "###,##0.0#"},
    {20, "Polioli", "###,##0.0#"},
    {21, "Amido", "###,##0.0#"},
    {22, "Sale", "###,##0.0#"},
}};

namespace {

// A stored number; a value that cannot be read counts as empty.
std::optional<double> Numero(const QVariant& v)
{
    try {
        return costing::Numero(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString ColonneNutrienti(const QString& tabella)
{
    QStringList c;
    for (const Nutriente& n : Nutrienti)
        c << tabella + QLatin1Char('.') + QLatin1String(n.colonna);
    return c.join(QStringLiteral(", "));
}

// A box read as a locale number with "0" put in front, when it is one;
// else 0 (a lone sign, a stray letter).
// A header box's figure, read as the save stores it (NumeroDigitato): 0
// for an empty box or one that holds no number.
double NumeroBox(const QString& testo)
{
    const std::optional<double> v = NumeroDigitato(testo);
    return v && std::isfinite(*v) ? *v : 0;
}

double Finito(double v) { return std::isfinite(v) ? v : 0; }

// A serving's cost rounded by the cost engine's own rounding (the one its
// serving cost, CostoRicettaGrammatura, and its recalculations store: to the
// base currency's decimals, a half away from zero on the digits shown), to
// the decimals of the base mask the calculation is given.
double CostoServizioArrotondato(double v, const QString& mascheraBase)
{
    v = Finito(v);
    return costing::ArrotondaDecimali(v, CifreMaschera(mascheraBase)).value_or(v);
}

QString FN(double v, const QString& maschera) { return FormattaNumero(QVariant(Finito(v)), maschera); }

QString Controvalore(double v, const Parametri& par)
{
    return FormattaNumero(CalcolaImporto(Finito(v), par.fattoreCambio), par.mascheraControvalore);
}

// A caption read back as a number (the kcal label for the kJ one).
double Rilettura(const QString& testo)
{
    const QString t = testo.trimmed();
    return vb::IsNumeric(t) ? vb::CDbl(t) : 0;
}

} // namespace

Parametri Parametri::correnti()
{
    const Globali& g = G();
    Parametri p;
    p.um = g.Impostazioni.UM;
    p.usaScarto = g.Impostazioni.UsaScarto != 0;
    p.doruVaze = g.Impostazioni.DoruVaze;
    p.mascheraBase = g.MascheraBase;
    p.mascheraControvalore = g.MascheraControvalore;
    p.fattoreCambio = g.FattoreCambio;
    return p;
}

QHash<qint64, Prodotto> LeggiProdotti(dao::Database& db, const QVector<qint64>& ids)
{
    QHash<qint64, Prodotto> prodotti;
    QVariantList parametri;
    QSet<qint64> visti;
    for (qint64 id : ids)
        if (!visti.contains(id)) {
            visti.insert(id);
            parametri << id;
        }
    if (parametri.isEmpty())
        return prodotti;
    const QString sql = QStringLiteral(
        "SELECT Prodotti.Id_Prodotto, Prodotti.Prezzo, Prodotti.QtaContenuta, Prodotti.Id_UnitaMisura, "
        "Prodotti.PesoRiferimento, Prodotti.Id_Base, Prodotti.PercScarto, T_UnitaMisura.Sigla1, "
        "T_UnitaMisura.Sigla2, Prodotti.Descrizione, %1 "
        "FROM Prodotti LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura "
        "WHERE Prodotti.Id_Prodotto IN (%2)")
        .arg(ColonneNutrienti(QStringLiteral("Prodotti")), QStringLiteral("%1"));
    // In blocks: a recipe may hold more products than a statement binds.
    costing::PerBlocchi(db, sql, parametri, [&](const dao::Recordset& rs) {
        Prodotto p;
        costing::Ingrediente& r = p.regole;
        r.idProdotto = rs.Fields(0).Value().toLongLong();
        // The columns of its cost through the one reader: one that holds no
        // number is named, and the product has no cost rather than 0.
        const auto record = [&] { return costing::RecordProdotto(r.idProdotto, ValoreCampo(rs.Fields(9))); };
        const auto costo = [&](int colonna, const char* nome) -> std::optional<double> {
            try {
                return costing::NumeroDi(rs.Fields(colonna).Value(), {"Prodotti", nome}, record);
            } catch (const costing::NumeroNonLeggibile& e) {
                if (p.nonLeggibile.isEmpty())
                    p.nonLeggibile = e.testoBox();
            } catch (const std::exception&) {
            }
            return std::nullopt;
        };
        const QString descrizione = ValoreCampo(rs.Fields(9)).trimmed();
        p.descrizione = descrizione.isEmpty() ? QString::number(r.idProdotto) : descrizione;
        r.prezzo = costo(1, "Prezzo");
        r.qtaContenuta = costo(2, "QtaContenuta");
        p.unita = ValoreCampo(rs.Fields(3));
        r.misura = costing::MisuraDi(p.unita);
        r.pesoRiferimento = costo(4, "PesoRiferimento");
        r.idBase = ValoreCampo(rs.Fields(5)).trimmed();
        r.percScarto = Numero(rs.Fields(6).Value());
        p.sigla1 = ValoreCampo(rs.Fields(7));
        p.sigla2 = ValoreCampo(rs.Fields(8));
        for (int n = 0; n < NumeroNutrienti; ++n)
            p.nutrienti[n] = Numero(rs.Fields(10 + n).Value());
        prodotti.insert(r.idProdotto, p);
    });
    return prodotti;
}

DatiArchivio LeggiDatiArchivio(dao::Database& db, const QVector<RigaIngrediente>& righe)
{
    DatiArchivio dati;
    QVector<qint64> ids;
    ids.reserve(righe.size());
    for (const RigaIngrediente& r : righe) {
        if (!r.prodotto())
            continue;
        bool ok = false;
        const qint64 id = r.idProdotto().trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    dati.prodotti = LeggiProdotti(db, ids);

    // The base recipes the products stand for; an Id_Base that is no number
    // names no recipe.
    QVariantList basi;
    QSet<qint64> viste;
    for (const Prodotto& p : std::as_const(dati.prodotti)) {
        bool ok = false;
        const qint64 id = p.regole.idBase.toLongLong(&ok);
        if (ok && !viste.contains(id)) {
            viste.insert(id);
            basi << id;
        }
    }
    if (basi.isEmpty())
        return dati;
    const QString sql = QStringLiteral(
        "SELECT Ricette.Id_Ricetta, Ricette.PesoOttenuto, Ricette.QtaImpiegata, %1 FROM Ricette "
        "WHERE Ricette.Id_Ricetta IN (%2)")
        .arg(ColonneNutrienti(QStringLiteral("Ricette")), QStringLiteral("%1"));
    QHash<qint64, Base> perId;
    QVector<qint64> idBasi;
    for (const QVariant& b : std::as_const(basi))
        idBasi << b.toLongLong();
    const QHash<qint64, costing::ProdottoEscluso> escluse = costing::RicetteNonPrezzabili(idBasi, db);
    costing::PerBlocchi(db, sql, basi, [&](const dao::Recordset& rs) {
        Base b;
        b.pesi.pesoOttenuto = Numero(rs.Fields(1).Value());
        b.pesi.qtaImpiegata = Numero(rs.Fields(2).Value());
        for (int n = 0; n < NumeroNutrienti; ++n)
            b.nutrienti[n] = Numero(rs.Fields(3 + n).Value());
        perId.insert(rs.Fields(0).Value().toLongLong(), b);
    });
    for (const Prodotto& p : std::as_const(dati.prodotti)) {
        bool ok = false;
        const qint64 id = p.regole.idBase.toLongLong(&ok);
        if (ok && perId.contains(id))
            dati.basi.insert(p.regole.idBase, perId.value(id));
        if (const auto e = escluse.constFind(id); ok && e != escluse.cend())
            dati.basiEscluse.insert(p.regole.idBase, *e);
    }
    return dati;
}

double QuantitaRiga(const RigaIngrediente& r, int um)
{
    if (r.valore)
        return std::isfinite(*r.valore) ? *r.valore : 0.0;
    const QString t = r.quantita.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return 0;
    const double v = vb::CDbl(t);
    if (!std::isfinite(v))
        return 0;
    return r.unitaRiga().archivio(v, um);
}

double PrezzoUnitario(const costing::Ingrediente& p)
{
    if (!p.prezzo)
        return 0;
    try {
        return Finito(costing::PrezzoUnitarioProdotto(*p.prezzo, p.qtaContenuta, p.misura,
                                                      p.pesoRiferimento));
    } catch (const dao::DaoError&) {
        // A contained quantity or reference weight of 0 that divides.
        return 0;
    }
}

Risultato CalcolaRicetta(const QVector<RigaIngrediente>& righe, const Testata& t,
                         const DatiArchivio& archivio, const Parametri& par, const QString& marca)
{
    Risultato out;
    const bool tieniPV = marca == QLatin1String("NO-PV");
    const bool tieniPVKG = marca == QLatin1String("NO-PVKG");

    if (righe.isEmpty()) {
        for (int i : {6, 7, 8, 10, 12, 13, 14, 15, 23, 24, 25})
            out.pnl.insert(i, QStringLiteral("0"));
        // no ingredient: no nutrient is known
        for (const Nutriente& n : Nutrienti) {
            out.pnl.insert(n.etichetta, QString());
            out.cento.insert(n.etichetta, QString());
        }
        out.pnl.insert(EtichettaKiloJoule, QString());
        out.cento.insert(EtichettaKiloJoule, QString());
        return out;
    }

    double porzioni = vb::Round(NumeroBox(t.porzioni), 0);
    if (porzioni == 0 || !std::isfinite(porzioni))
        porzioni = 1;

    // First pass: cost, weight and nutrition; the weight of each row is kept
    // for its share.
    int prodotti = 0;
    double costo = 0, peso = 0;
    // A nutrient no ingredient gives a value for stays unknown and shows
    // blank, not as a measured 0: the engine's sums, so the window and the
    // stored recalculations store the same.
    Valori somme{};
    QVector<double> pesi(righe.size(), 0.0);
    for (int i = 0; i < righe.size(); ++i) {
        const RigaIngrediente& r = righe[i];
        if (!r.prodotto())
            continue;
        ++prodotti;
        const double q = QuantitaRiga(r, par.um);
        pesi[i] = q;
        bool ok = false;
        const qint64 id = r.idProdotto().trimmed().toLongLong(&ok);
        const auto trovato = ok ? archivio.prodotti.constFind(id) : archivio.prodotti.cend();
        if (trovato == archivio.prodotti.cend())
            continue;     // a product gone adds nothing; its share is its quantity
        const Prodotto& p = *trovato;
        if (r.senzaQuantita() && out.rigaSenzaQuantita.isEmpty())
            out.rigaSenzaQuantita = p.descrizione;
        const double pesoRiga = costing::PesoIngrediente(p.regole, q);
        const double w = Finito(pesoRiga);
        pesi[i] = w;
        std::optional<double> unitario = 0.0;
        if (p.regole.prezzo)
            unitario = costing::PrezzoUnitarioCalcolabile(*p.regole.prezzo, p.regole.qtaContenuta,
                                                          p.regole.misura, p.regole.pesoRiferimento);
        if (!unitario && p.nonLeggibile.isEmpty() && !out.senzaCosto.contains(r.testo))
            out.senzaCosto << r.testo;
        if (out.prodottoEscluso.isEmpty()) {
            if (costing::NonPrezzabile(p.regole)) {
                out.prodottoEscluso = p.descrizione;
                out.esclusoPezzo = !costing::ContenutoRifiutato(p.regole.qtaContenuta);
            } else if (!p.regole.idBase.isEmpty()) {
                const costing::ProdottoEscluso e = archivio.basiEscluse.value(p.regole.idBase);
                out.prodottoEscluso = e.prodotto;
                out.esclusoPezzo = e.pezzoSenzaPeso;
            }
        }
        // A row whose cost or weight is beyond what a number holds (a
        // quantity or a price typed thousands of times too large) has no
        // figure: it is named, never counted as 0.
        const double costoRiga = unitario.value_or(0.0) * q;
        const bool costoIgnoto = !std::isfinite(costoRiga) || !std::isfinite(costo + costoRiga);
        const bool pesoIgnoto = !std::isfinite(pesoRiga) || !std::isfinite(peso + pesoRiga);
        if (!p.nonLeggibile.isEmpty()) {
            // A cost column holding no number: the row has no cost, and
            // neither has the recipe; never a 0 that looks like a figure.
            // Its weight and nutrition count.
            if (!out.nonLeggibili.contains(p.nonLeggibile))
                out.nonLeggibili << p.nonLeggibile;
            out.righeTroppoGrandi << i + 1;
            if (pesoIgnoto) {
                out.pesoIgnoto = true;
                continue;
            }
        } else if (costoIgnoto || pesoIgnoto) {
            if (!out.troppoGrandi.contains(r.testo))
                out.troppoGrandi << r.testo;
            out.righeTroppoGrandi << i + 1;
            out.pesoIgnoto = out.pesoIgnoto || pesoIgnoto;
            if (pesoIgnoto)
                continue;
        } else {
            costo += costoRiga;
        }
        peso += w;

        const Base* base = nullptr;
        if (!p.regole.idBase.isEmpty()) {
            const auto b = archivio.basi.constFind(p.regole.idBase);
            if (b == archivio.basi.cend())
                continue;     // its base recipe is gone: no nutrition
            base = &*b;
        }
        const costing::QuotaNutrienti quota = costing::QuotaNutrizione(
            p.regole, q, par.usaScarto, base ? &base->pesi : nullptr);
        costing::AggiungiQuote(somme, base ? base->nutrienti : p.nutrienti, quota);
    }
    out.pesoLordoKg = peso;
    out.costoTotale = costo;

    // Second pass: the shares of the gross weight.
    for (int i = 0; i < righe.size(); ++i) {
        if (!righe[i].prodotto())
            continue;
        const double quota = peso != 0 ? vb::Round(Finito(pesi[i] / peso * 100), 2) : 0.0;
        out.percentuali.insert(i + 1, vb::Format(quota, QStringLiteral("#,##0.00")));
    }
    if (prodotti == 0)
        return out;
    const bool senzaCosto = !out.troppoGrandi.isEmpty() || !out.nonLeggibili.isEmpty()
                            || !out.prodottoEscluso.isEmpty() || !out.rigaSenzaQuantita.isEmpty();
    if (senzaCosto) {
        // What cannot be computed is shown blank and the price boxes keep
        // what they hold: no 0 that the save would store as a figure.
        QList<int> ignote = {6, 13, 8, 23, 12, 14, 24, 7, 15, 25};
        if (out.pesoIgnoto) {
            ignote << 10 << EtichettaKiloJoule;
            for (const Nutriente& n : Nutrienti) {
                ignote << n.etichetta;
                out.cento.insert(n.etichetta, QString());
            }
            out.cento.insert(EtichettaKiloJoule, QString());
            for (auto it = out.percentuali.begin(); it != out.percentuali.end(); ++it)
                it.value().clear();
        }
        for (int i : ignote)
            out.pnl.insert(i, QString());
        if (out.pesoIgnoto)
            return out;
    }

    // Nutrition per portion and per 100 g of the gross weight.
    for (int n = 0; n < NumeroNutrienti; ++n) {
        const Nutriente& nu = Nutrienti[n];
        if (!somme[n]) {
            out.pnl.insert(nu.etichetta, QString());
            out.cento.insert(nu.etichetta, QString());
            continue;
        }
        const QString formato = QLatin1String(nu.formato);
        const double somma = Finito(*somme[n]);
        out.pnl.insert(nu.etichetta, vb::Format(Finito(somma / porzioni), formato));
        const double cento = peso > 0 ? somma / (peso * 1000) * 100 : 0.0;
        out.cento.insert(nu.etichetta, vb::Format(Finito(cento), formato));
    }
    const QString formatoKcal = QLatin1String(Nutrienti[0].formato);
    auto kiloJoule = [&](const QString& kcal) {
        return kcal.trimmed().isEmpty() ? QString() : vb::Format(Rilettura(kcal) * 4.184, formatoKcal);
    };
    out.pnl.insert(EtichettaKiloJoule, kiloJoule(out.pnl.value(0)));
    out.cento.insert(EtichettaKiloJoule, kiloJoule(out.cento.value(0)));

    if (senzaCosto) {
        out.pnl.insert(10, vb::Format(Finito(peso * 1000), QStringLiteral("###,###,##0")));
        return out;
    }

    // Weight basis and costs: the engine's cost per kilogram on the final
    // weight when there is one, else on the gross weight.
    const double finale = NumeroBox(t.pesoOttenuto);
    const double W = finale > 0 ? finale / 1000 : peso;
    const double K = Finito(costing::CostoKgRicetta(costo, peso, finale > 0 ? std::optional<double>(finale)
                                                                            : std::nullopt));
    // A recipe that weighs nothing has no cost per gram (nor a price per
    // kilogram worked out from one).
    const double c = W > 0 ? Finito(K / 1000) : 0.0;
    // The portion weights as the cost engine weighs a serving of this
    // recipe: a recipe typed without a portion weight (empty, 0 or below,
    // as the engine reads a stored 0) is served at its weight over its
    // portions (whole grams, rounded up, from the final or the gross
    // weight), and a banquet portion without a weight of its own weighs an
    // à la carte one; so the costs shown and saved are the ones every menu
    // gives the recipe.
    costing::PesiServizio servizio;
    servizio.porzioni = vb::Round(Finito(NumeroBox(t.porzioni)), 0);
    servizio.pesoOttenuto = finale > 0 ? Finito(finale) : 0.0;
    servizio.pesoPorzione = Finito(NumeroBox(t.pesoPorzione));
    servizio.pesoBanchetto = Finito(NumeroBox(t.pesoBanchetto));
    const double pa = Finito(costing::PesoPorzioneAllaCarta(servizio, peso));
    const double pb = servizio.pesoBanchetto > 0
                          ? servizio.pesoBanchetto
                          : Finito(costing::PesoServizio(servizio, peso, QStringLiteral("B")));
    // Each portion costed by the engine's rule (a recipe with no weight to
    // share its cost by costs its total over its portions, whatever a
    // portion weighs) and rounded as the engine rounds a serving's cost (to
    // the base currency, a half cent up): what is saved is what every menu
    // gives the recipe.
    const double Cp = CostoServizioArrotondato(costing::CostoServizioRicetta(costo, peso, servizio, pa),
                                               par.mascheraBase);
    const double Cb = CostoServizioArrotondato(costing::CostoServizioRicetta(costo, peso, servizio, pb),
                                               par.mascheraBase);
    const double Ckg = vb::Round(c * 1000, 2);

    // Prices from the food cost and the markup.
    double PVp = NumeroBox(t.prezzoVPorzione);
    double PVkg = NumeroBox(t.prezzoV);
    const double M = Finito(NumeroBox(t.ricarico));
    double F = NumeroBox(t.foodCost);
    if (F == 0)
        F = par.doruVaze;
    // No food cost turns a portion that costs nothing into a price: a price
    // the cook put on such a portion (typed, or as stored) stands. Any other
    // (the starting one, one worked out before the cost went) is the food
    // cost's price of nothing.
    // The cook's price stands too while the food cost is the one worked back
    // from it (as the box was written when the price was typed): the food
    // cost, kept to its few decimals, would price the portion away from it,
    // by cents or, on a dish that costs little, by much more. A food cost
    // typed otherwise, or a portion that costs otherwise, prices it again.
    const bool prezzoDelFoodCost =
        t.prezzoVPorzioneDelCuoco && costing::PrezzoDelDoruVaze(Cp, NumeroBox(t.foodCost), PVp);
    const bool derivaPV = !tieniPV && !(Cp == 0 && PVp > 0 && t.prezzoVPorzioneDelCuoco) && !prezzoDelFoodCost;
    const double PVb = costing::PrezzoVenditaServizio(Cb, F);
    if (derivaPV)
        PVp = costing::PrezzoVenditaServizio(Cp, F);
    // The price per kilogram by the cost engine's rule, so that the window
    // shows what the engine stores after a product changes.
    if (!tieniPVKG)
        PVkg = vb::Round(Finito(costing::PrezzoKgRicarico(Ckg, M)), 2);

    const QString& MB = par.mascheraBase;
    out.pnl.insert(6, FN(Cb, MB));
    out.pnl.insert(13, FN(PVb, MB));
    out.pnl.insert(8, Controvalore(PVb, par));
    out.pnl.insert(23, FN(PVb - Cb, MB));
    out.pnl.insert(12, FN(Cp, MB));
    if (derivaPV)
        out.prezzoVPorzione = vb::Format(PVp, QStringLiteral("###,##0.#0"));
    out.pnl.insert(14, PVp > 0 ? Controvalore(PVp, par) : QString());
    out.pnl.insert(24, FN(PVp - Cp, MB));
    out.pnl.insert(10, vb::Format(Finito(peso * 1000), QStringLiteral("###,###,##0")));
    out.pnl.insert(7, FN(K, QStringLiteral(".00")));
    if (!tieniPVKG)
        out.prezzoV = vb::Format(PVkg, QStringLiteral("###,##0.00"));
    out.pnl.insert(15, PVkg > 0 ? Controvalore(PVkg, par) : QString());
    // A recipe that weighs nothing has no kilogram to earn on: its cost a
    // kilogram stands for its whole batch, so a margin worked out from it
    // would be no figure. It shows none, as a figure that is not there.
    out.pnl.insert(25, W > 0 ? FN(PVkg - K, MB) : QString());
    return out;
}

std::optional<QString> PesoPorzioneArrotondato(const QString& porzioni, const QString& pesoOttenuto)
{
    if (porzioni.trimmed().isEmpty() || pesoOttenuto.trimmed().isEmpty())
        return std::nullopt;
    if (!vb::IsNumeric(porzioni.trimmed()) || !vb::IsNumeric(pesoOttenuto.trimmed()))
        return std::nullopt;
    const double P = vb::CDbl(porzioni.trimmed());
    const double W = vb::CDbl(pesoOttenuto.trimmed());
    if (P == 0)
        return std::nullopt;
    return vb::CStr(std::floor(W / P + 0.999) * P);
}

} // namespace calcolo
