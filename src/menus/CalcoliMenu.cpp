/*
 * Works out what a menu costs and what it sells for, from the texts of the editor's boxes and the
 * lines of its composition. Calcoli is the centre: it first asks MenuFermato whether a line blocks
 * costing, then adds up recipe and product costs and nutrients, and derives prices either from the
 * food cost (Prezzi) or back from a typed price (DaPrezzoFinale). Smaller functions apply the same
 * arithmetic to single price boxes, so one box can be refilled from another. PrezzoStabilito tells
 * from stored figures which price was typed. The rest checks figures against a limit, words the
 * refusal and carries a change of covers to the lines.
 */
#include "menus/CalcoliMenu.h"

#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "costing/RegoleIngredienti.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/CasellaNumero.h"
#include "services/Messaggi.h"

#include <QHash>

#include <cmath>

namespace menus {

// Position n here and in kColonneNutrienti must mean the same nutrient: recipes are read by these
// codes, products by those columns, and Calcoli adds both into f.nutrienti[n].
const std::array<const char*, kNutrienti> kCodiciNutrienti = {"K", "P", "L", "G", "F", "GS",
                                                              "GM", "GP", "ZU", "PO", "AM", "SA"};
const std::array<const char*, kNutrienti> kColonneNutrienti = {
    "KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre", "GrassiSaturi",
    "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli", "Amido", "Sale"};

// The result can be 0, and covers are a divisor later on, so Calcoli leaves with SenzaCoperti
// before it divides.
double LeggiCoperti(const QString& testo)
{
    return vb::Val(testo);
}

// The rate is used as a whole number: a text read as 9.6 counts as 10.
double LeggiAliquota(const QString& testo)
{
    return vb::Round(vb::Val(testo), 0);
}

// Text that is no figure, or one that is not finite, comes back as 0. Callers therefore test for a
// value above 0 to know whether there is a figure to work with.
double FiguraOZero(const QString& testo)
{
    const std::optional<double> v = NumeroDigitato(testo);
    return v && std::isfinite(*v) ? *v : 0.0;
}

double LeggiDoruVaze(const QString& testo)
{
    return FiguraOZero(testo);
}

double LetturaVerificata(const QString& testo)
{
    if (!vb::IsNumeric(testo))
        return 0;
    // Text that passes IsNumeric may still fail to convert, for instance when out of range, and
    // then counts as 0 like text that is not numeric.
    try {
        return vb::CDbl(testo);
    } catch (...) {
        return 0;
    }
}

namespace {

// Goes forward from cost to final price. A net price of 10 at a rate of 10 gives VAT 1.00 and a
// final price of 11. Only the VAT is rounded here, and the margin is the final price, VAT
// included, less the cost.
FigureRiga Prezzi(double costo, double fc, double aliquota)
{
    FigureRiga f;
    f.costo = costo;
    f.prezzo = costing::PrezzoVenditaServizio(costo, fc);
    f.iva = vb::Round(f.prezzo / 100 * aliquota, 2);
    f.finale = f.prezzo + f.iva;
    f.controvalore = CalcolaImporto(f.finale, G().FattoreCambio).toDouble();
    f.margine = f.finale - costo;
    return f;
}

// Adds VAT to a cost, so that it can be compared with a price that includes VAT: 3 at a rate of 10
// gives 3.30.
double CostoLordoCifra(double costo, double aliquota)
{
    return costo / 100 * aliquota + costo;
}

// The food cost of a price per cover with VAT: 0 without a price.
double DoruVazeCifra(double costoCoperto, double aliquota, double prezzoCoperto)
{
    // With cost 3, rate 10 and price 11 this is 3.30 * 100 / 11 = 30. The test on the price also
    // keeps the division from meeting 0.
    return prezzoCoperto > 0 ? vb::Round(CostoLordoCifra(costoCoperto, aliquota) * 100 / prezzoCoperto, 2) : 0.0;
}

// What a product line reads of its product.
struct Prodotto {
    QString descrizione;
    // Kept as raw variants, so a Null or unreadable value reaches the cost calculation, where
    // callers catch the failure, and is not turned into 0 here.
    QVariant prezzo, qtaContenuta, qtaPorzione, unitaMisura, pesoRiferimento;
    // An entry without a value means the archive holds none for that nutrient, which is different
    // from a stored 0.
    std::array<std::optional<double>, kNutrienti> nutrienti{};
};

// Gives nothing both for a code that is not a whole number and for an id without a row, so callers
// handle a deleted product and a malformed code alike.
std::optional<Prodotto> LeggiProdotto(dao::Database& db, const QString& codice)
{
    bool ok = false;
    const qint64 id = codice.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;      // no product has such an id
    // Built once, on first use. The nutrient columns follow the six fixed ones in the order of
    // kColonneNutrienti, and the reading loop relies on that when it takes field 6 + n.
    static const QString sql = [] {
        QString s = QStringLiteral("SELECT Descrizione, Prezzo, QtaContenuta, QtaPorzione, "
                                   "Id_UnitaMisura, PesoRiferimento");
        for (const char* c : kColonneNutrienti)
            s += QStringLiteral(", ") + QLatin1String(c);
        return s + QStringLiteral(" FROM Prodotti WHERE Id_Prodotto = ?");
    }();
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
    if (rs.Eof())
        return std::nullopt;
    Prodotto p;
    p.descrizione = ValoreCampo(rs.Fields(0));
    p.prezzo = rs.Fields(1).Value();
    p.qtaContenuta = rs.Fields(2).Value();
    p.qtaPorzione = rs.Fields(3).Value();
    p.unitaMisura = rs.Fields(4).Value();
    p.pesoRiferimento = rs.Fields(5).Value();
    for (int n = 0; n < kNutrienti; ++n) {
        // an empty value is unknown, not 0
        const QString v = ValoreCampo(rs.Fields(6 + n));
        if (!v.trimmed().isEmpty())
            p.nutrienti[n] = LetturaVerificata(v);
    }
    rs.Close();
    return p;
}

} // namespace

// Nothing means there is no such product; 0 means the product exists but its cost cannot be worked
// out or is not finite.
std::optional<double> CostoPorzioneProdottoMenu(const QString& codice, dao::Database db)
{
    const std::optional<Prodotto> p = LeggiProdotto(db, codice);
    if (!p)
        return std::nullopt;
    try {
        const double v = costing::CostoPorzioneProdotto(p->prezzo, p->qtaContenuta, p->qtaPorzione,
                                                         p->unitaMisura, p->pesoRiferimento);
        return std::isfinite(v) ? v : 0;
    } catch (...) {
        return 0.0;
    }
}

FigureMenu Calcoli(const TestataCalcoli& testata, const RigheMenu& righe, dao::Database db)
{
    FigureMenu f;
    // Named whatever the menu's kind: an à la carte line prices its dish by
    // the same cost.
    // Nor a line every recalculation stops on: named as they name it, on an
    // à la carte menu too (its lines are priced from those costs).
    FermoMenu fermo = MenuFermato(testata.descrizione, righe, db);
    // Stored before the early returns below, so an à la carte menu or one without covers still
    // reports the line that blocks it.
    f.escluso = std::move(fermo.escluso);
    f.fermo = std::move(fermo.fermo);
    if (testata.tipo.trimmed() == QLatin1String("010")) {
        f.esito = FigureMenu::Esito::AllaCarta;
        return f;
    }
    const double coperti = LeggiCoperti(testata.coperti);
    // Covers divide both the line costs and the total, so nothing below may run with 0.
    if (coperti == 0) {
        f.esito = FigureMenu::Esito::SenzaCoperti;
        return f;
    }
    f.esito = FigureMenu::Esito::Calcolato;
    // A recipe whose cost leaves a product out gives the menu no cost: the
    // menu is named by that recipe and product, never costed without it.
    if (f.escluso || f.fermo) {
        f.esito = FigureMenu::Esito::NonPrezzabile;
        return f;
    }

    // A recipe (or product) on several lines is read once; the serving
    // costs of all the recipe lines are read together for each kind.
    QStringList carta, banchetto;
    for (int i = 1; i <= righe.UBound(); ++i)
        if (righe[i].Tipo == QLatin1String("R"))
            (righe[i].Grammatura == 1 ? carta : banchetto) << righe[i].Codice;
    // Keyed by kind and code, "C" for Grammatura 1 and "B" for any other value. A recipe used in
    // both kinds has two entries, since its serving cost may differ.
    QHash<QString, double> servizi;
    for (const auto& [codici, tipo] : {std::pair{&carta, QStringLiteral("C")}, std::pair{&banchetto, QStringLiteral("B")}}) {
        if (codici->isEmpty())
            continue;
        const QHash<QString, double> costi = CostiRicetteGrammaturaPerCodice(*codici, tipo, db);
        for (auto it = costi.cbegin(); it != costi.cend(); ++it)
            servizi.insert(tipo + it.key(), it.value());
    }
    // These hold what has been read during this call. A product that was not found is remembered
    // too, as an empty optional, so its other lines do not query again.
    QHash<QString, std::array<std::optional<double>, kNutrienti>> valori;
    QHash<QString, std::optional<Prodotto>> prodotti;

    double costoMenu = 0;
    for (int i = 1; i <= righe.UBound(); ++i) {
        const RigaMenu& r = righe[i];
        double porzione = 0;
        const std::array<std::optional<double>, kNutrienti>* nutrienti = nullptr;
        if (r.Tipo == QLatin1String("R")) {
            const QString tipo = r.Grammatura == 1 ? QStringLiteral("C") : QStringLiteral("B");
            const QString chiave = tipo + r.Codice;
            // A recipe missing from the costs read above counts as 0 here.
            porzione = servizi.value(chiave);
            auto v = valori.find(chiave);
            if (v == valori.end()) {
                std::array<std::optional<double>, kNutrienti> a{};
                for (int n = 0; n < kNutrienti; ++n)
                    a[n] = ValoreNutrizionaleNoto(r.Codice, QLatin1String(kCodiciNutrienti[n]), tipo, db);
                v = valori.insert(chiave, a);
            }
            // Points into the hash, whose entries may move on a later insert. It is used up within
            // this pass of the loop and must not be kept for the next one.
            nutrienti = &*v;
        } else {
            auto p = prodotti.find(r.Codice);
            if (p == prodotti.end())
                p = prodotti.insert(r.Codice, LeggiProdotto(db, r.Codice));
            // Such a line adds neither cost nor nutrients, and its product is not listed in
            // nonPrezzati.
            if (!*p)
                continue;      // the product is no longer there
            try {
                porzione = costing::CostoPorzioneProdotto((*p)->prezzo, (*p)->qtaContenuta, (*p)->qtaPorzione,
                                                         (*p)->unitaMisura, (*p)->pesoRiferimento);
            } catch (...) {
                // No price (or a number that cannot be read): the line costs
                // nothing and the user is told which product it is.
                porzione = 0;
                if (!f.nonPrezzati.contains((*p)->descrizione))
                    f.nonPrezzati << (*p)->descrizione;
            }
            if (!std::isfinite(porzione))
                porzione = 0;
            nutrienti = &(*p)->nutrienti;
        }
        // The line's cost per cover is rounded first and then multiplied back. Ten portions at
        // 1.25 for 12 covers give 1.04 per cover and add 12.48 to the menu, not 12.50, so the menu
        // total agrees with the rounded costs per cover.
        const double linea = vb::Round(r.Porzioni * porzione / coperti, 2);
        costoMenu += coperti * linea;
        for (int n = 0; n < kNutrienti; ++n)
            costing::AggiungiNoto(f.nutrienti[n], (*nutrienti)[n]);
    }

    const double aliquota = LeggiAliquota(testata.iva);
    const double costoCoperto = vb::Round(costoMenu / coperti, 2);
    f.CostoCopertoCorrente = costoCoperto;
    f.CostoMenuCorrente = costoMenu;
    // A price the cook typed stands: the other price follows it and the
    // food cost is worked out from it.
    const double digitato = testata.fisso == PrezzoFisso::Nessuno ? 0.0 : FiguraOZero(testata.prezzo);
    // With 30 covers, a typed 20 per cover gives a menu price of 600, while a typed 500 for the
    // menu gives 16.67 per cover. The food cost uses the unrounded 500 / 30, and is not set when
    // the cost per cover is 0.
    if (digitato > 0) {
        const bool coperto = testata.fisso == PrezzoFisso::Coperto;
        const double finaleCoperto = coperto ? digitato : vb::Round(digitato / coperti, 2);
        const double finaleMenu = coperto ? vb::Round(digitato * coperti, 2) : digitato;
        f.coperto = DaPrezzoFinale(costoCoperto, finaleCoperto, aliquota);
        f.menu = DaPrezzoFinale(costoMenu, finaleMenu, aliquota);
        if (costoCoperto > 0)
            f.doruVaze = DoruVazeCifra(costoCoperto, aliquota, coperto ? digitato : digitato / coperti);
        return f;
    }
    // Reached when no price is fixed or the fixed one holds no positive figure: both prices then
    // follow from the food cost.
    const double fc = LeggiDoruVaze(testata.doruVaze);
    f.coperto = Prezzi(costoCoperto, fc, aliquota);
    f.menu = Prezzi(costoMenu, fc, aliquota);
    return f;
}

namespace {

// Lines count from 1, so element 0 is not passed on. The order is kept, because MenuFermato
// reports the first match.
QVector<costing::LineaDelMenu> LineeDi(const RigheMenu& righe)
{
    QVector<costing::LineaDelMenu> linee;
    for (int i = 1; i <= righe.UBound(); ++i)
        linee.append({righe[i].Tipo, righe[i].Codice});
    return linee;
}

} // namespace

FermoMenu MenuFermato(const QString& menu, const RigheMenu& righe, dao::Database db)
{
    const QVector<std::optional<costing::RicalcoloFermato>> ferme =
        costing::LineeNonCostabili(db, menu, LineeDi(righe));
    FermoMenu m;
    for (const std::optional<costing::RicalcoloFermato>& f : ferme)
        if (f && f->escluso()) {
            m.escluso = f->escluso();
            return m;
        }
    for (const std::optional<costing::RicalcoloFermato>& f : ferme)
        if (f) {
            m.fermo = f;
            break;
        }
    return m;
}

// Asks about a single line by treating it as a menu made of that line alone.
std::optional<costing::RicalcoloFermato> LineaFerma(const QString& menu, const QString& tipo, const QString& codice,
                                                   dao::Database db)
{
    return costing::MenuNonCostabile(db, menu, {{tipo, codice}});
}

QVector<bool> LineeFerme(const RigheMenu& righe, dao::Database db)
{
    QVector<bool> ferme;
    // The menu name is left empty because only whether a line is stopped is kept here, not the
    // details.
    for (const std::optional<costing::RicalcoloFermato>& f : costing::LineeNonCostabili(db, QString(), LineeDi(righe)))
        ferme.append(f.has_value());
    return ferme;
}

// The reverse of Prezzi: the final price is given and the net price is what remains after VAT.
// Subtracting the rounded VAT makes the two parts add up to the final price again.
FigureRiga DaPrezzoFinale(double costo, double finale, double aliquota)
{
    FigureRiga f;
    f.costo = costo;
    f.finale = finale;
    f.iva = IvaNelPrezzo(finale, aliquota);
    f.prezzo = finale - f.iva;
    f.controvalore = CalcolaImporto(f.finale, G().FattoreCambio).toDouble();
    f.margine = f.finale - costo;
    return f;
}

// Extracts the VAT already contained in a price: 11 at a rate of 10 gives 11 / 110 * 10 = 1.00. A
// rate below 1 or a price that is not positive contains none.
double IvaNelPrezzo(double finale, double aliquota)
{
    return aliquota < 1 || finale <= 0 ? 0.0 : vb::Round(finale / (aliquota + 100) * aliquota, 2);
}

// Finds out which price was typed by repeating the calculation from the saved costs and food cost.
// If both saved prices come out again, they were calculated and none is fixed.
PrezzoFisso PrezzoStabilito(const PrezziSalvati& p)
{
    const double pv = FiguraOZero(p.prezzoVCop);
    const double pm = FiguraOZero(p.prezzoVMenu);
    if (pv <= 0 && pm <= 0)
        return PrezzoFisso::Nessuno;
    const double aliquota = LeggiAliquota(p.iva);
    const double fc = LeggiDoruVaze(p.doruVaze);
    // Figures less than half a cent apart count as equal, which absorbs rounding and
    // floating-point differences.
    auto uguali = [](double a, double b) { return std::abs(a - b) < 0.005; };
    if (uguali(Prezzi(FiguraOZero(p.costoCoperto), fc, aliquota).finale, pv)
        && uguali(Prezzi(FiguraOZero(p.costoMenu), fc, aliquota).finale, pm))
        return PrezzoFisso::Nessuno;
    // Uses the rounding Calcoli applies to a price typed per cover. With 30 covers, 20 and 600
    // agree, so the price per cover is the fixed one; 16.67 and 500 do not (500.10), so the menu
    // price is.
    return uguali(vb::Round(pv * LeggiCoperti(p.coperti), 2), pm) ? PrezzoFisso::Coperto : PrezzoFisso::Menu;
}

// ---------------------------------------------------------------- price boxes

namespace {

double CostoLordo(const QString& costoMostrato, const QString& iva)
{
    return CostoLordoCifra(FiguraOZero(costoMostrato), LeggiAliquota(iva));
}

} // namespace

// Cost 3, rate 10 and food cost 30 give 3.30 * (100 / 30) = 11.00. Without a positive cost and
// food cost there is no result, rather than a price of 0.
std::optional<double> PrezzoDaDoruVaze(const QString& costoMostrato, const QString& iva, const QString& doruVaze)
{
    const double fc = LeggiDoruVaze(doruVaze);
    const double costo = FiguraOZero(costoMostrato);
    if (!(fc > 0) || !(costo > 0))
        return std::nullopt;
    return vb::Round(CostoLordo(costoMostrato, iva) * (100 / fc), 2);
}

// The inverse of PrezzoDaDoruVaze: cost 3, rate 10 and price 11 give back 30.
std::optional<double> DoruVazeDaPrezzo(const QString& costoMostrato, const QString& iva,
                                       const QString& prezzoCoperto)
{
    const double pv = FiguraOZero(prezzoCoperto);
    const double costo = FiguraOZero(costoMostrato);
    if (!(pv > 0) || !(costo > 0))
        return std::nullopt;
    return vb::Round(CostoLordo(costoMostrato, iva) * 100 / pv, 2);
}

std::optional<DaPrezzoMenu> DaPrezzoTotale(const QString& costoMostrato, const QString& iva,
                                           const QString& prezzoMenu, const QString& coperti)
{
    const double n = vb::Val(coperti);
    const double pm = FiguraOZero(prezzoMenu);
    if (!(n > 0) || !(pm > 0))
        return std::nullopt;
    DaPrezzoMenu d;
    // Left unrounded, so the food cost below is worked out from the exact share of the menu price.
    d.prezzoCoperto = pm / n;
    if (FiguraOZero(costoMostrato) > 0)
        d.doruVaze = vb::Round(CostoLordo(costoMostrato, iva) * 100 / d.prezzoCoperto, 2);
    return d;
}

// The two patterns are needed because VB's Format with "##0.##" leaves a decimal separator behind
// a whole figure, showing 30 as "30" plus a stray separator.
QString TestoDoruVaze(double doruVaze)
{
    return doruVaze - std::floor(doruVaze) > 0 ? vb::Format(doruVaze, QStringLiteral("##0.##"))
                                               : vb::Format(doruVaze, QStringLiteral("##0"));
}

// ---------------------------------------------------------------- figures stored

FiguraCalcolata FiguraOltreCasella(double costoCoperto, double costoMenu, const QString& prezzoCoperto,
                                   const QString& prezzoMenu)
{
    // The limit itself is accepted and the sign is ignored; a figure that is not finite counts as
    // beyond it.
    auto oltre = [](double v) { return !std::isfinite(v) || std::abs(v) > MassimoCifra; };
    // Text that is not a figure is not reported as too large.
    auto oltreTesto = [&](const QString& t) {
        const std::optional<double> v = NumeroDigitato(t);
        return v && oltre(*v);
    };
    // The order decides which figure is named when several are too large: costs come before the
    // prices derived from them.
    if (oltre(costoCoperto))
        return FiguraCalcolata::CostoCoperto;
    if (oltre(costoMenu))
        return FiguraCalcolata::CostoMenu;
    if (oltreTesto(prezzoCoperto))
        return FiguraCalcolata::PrezzoCoperto;
    if (oltreTesto(prezzoMenu))
        return FiguraCalcolata::PrezzoMenu;
    return FiguraCalcolata::Nessuna;
}

QString TestoFiguraOltre(const QString& figura, const QString& valore, const QString& massimo, const QString& prima,
                         const QString& seconda)
{
    const QString origine = seconda.isEmpty() ? TestoMessaggio(1017).arg(prima)
                                              : TestoMessaggio(1016).arg(prima, seconda);
    // The four values go in with one arg call, so a percent sign followed by a digit inside a
    // value is not taken for a placeholder.
    return TestoMessaggio(1015).arg(TestoMessaggio(1017).arg(figura), origine, valore.trimmed(), massimo);
}

// ---------------------------------------------------------------- covers

QStringList RiportaCoperti(RigheMenu& righe, bool allaCarta, qint32 precedenti, qint32 nuovi)
{
    QStringList cambiate;
    // Starts at 0, unlike the costing loops; elements without a code are skipped.
    for (int i = 0; i <= righe.UBound(); ++i) {
        RigaMenu& r = righe[i];
        if (r.Codice.isEmpty())
            continue;
        qint32& valore = allaCarta ? r.CopertiSpesa : r.Porzioni;
        // Only a line that still holds the old covers follows the change. Going from 30 to 40, a
        // line at 30 becomes 40 and one set to 12 stays. The keys of the changed lines are
        // returned.
        if (valore == precedenti) {
            valore = nuovi;
            cambiate << r.Chiave();
        }
    }
    return cambiate;
}

} // namespace menus
