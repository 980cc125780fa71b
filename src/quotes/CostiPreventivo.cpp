#include "quotes/CostiPreventivo.h"

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "costing/CostiRicette.h"
#include "costing/RegoleIngredienti.h"
#include "menus/ModelloMenu.h"
#include "services/FiguraCalcolata.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace quotes {

namespace {

const QString kSuffisso = QStringLiteral("~");

// A number of a database column, 0 when Null or unreadable.
double numeroColonna(const QVariant& v)
{
    try {
        return costing::Numero(v).value_or(0);
    } catch (...) {
        return 0;
    }
}

// "###,###" and "###,###,###": grouped whole units, empty when they round to 0.
QString interi(double v, const QString& formato)
{
    return vb::Format(v, formato);
}

bool numeroFinito(double v) { return std::isfinite(v); }

} // namespace

double Dec2(double x)
{
    return vb::Round(x, 2);
}

PrezzoVendita PrezzoDaDoruVaze(double costo, double doruVaze, double aliquota)
{
    PrezzoVendita p;
    // read as every window reads a food cost: none sells at cost
    p.prezzo = costing::PrezzoVenditaServizio(costo, doruVaze);
    p.iva = Dec2(p.prezzo / 100 * aliquota);
    return p;
}

double NumeroCampo(const QString& testo)
{
    const QString t = QStringLiteral("0") + testo.trimmed();
    if (!vb::IsNumeric(t))
        return 0;
    try {
        const double v = vb::CDbl(t);
        return numeroFinito(v) ? v : 0;
    } catch (...) {
        return 0;
    }
}

int CopertiDaTesto(const QString& testo)
{
    const double v = vb::Val(testo);
    const double r = vb::Round(v, 0);
    if (!numeroFinito(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return 0;
    return int(r);
}

QString IdDaChiave(const QString& chiave)
{
    QString id = chiave.mid(1);
    const int p = int(id.indexOf(kSuffisso));
    if (p >= 0)
        id.truncate(p);
    return id;
}

std::optional<double> CostoPorzioneProdottoMenu(const QString& idProdotto, QString* avviso, dao::Database db)
{
    if (avviso)
        avviso->clear();
    const QString t = idProdotto.trimmed();
    bool ok = false;
    const qint64 id = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Prezzo, QtaContenuta, QtaPorzione, Descrizione, Id_UnitaMisura, PesoRiferimento "
                       "FROM Prodotti WHERE Id_Prodotto = ?"),
        QVariantList{id}, dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    QVariant prezzo = rs.Fields(0).Value();
    const QVariant contenuta = rs.Fields(1).Value();
    const QVariant porzione = rs.Fields(2).Value();
    const QString descrizione = ValoreCampo(rs.Fields(3).Value());
    const QVariant unita = rs.Fields(4).Value();
    const QVariant riferimento = rs.Fields(5).Value();
    rs.Close();
    try {
        // A quote reads the price with "0" in front: no price is a price of 0.
        if (!costing::Numero(prezzo).has_value())
            prezzo = 0.0;
        return costing::CostoPorzioneProdotto(prezzo, contenuta, porzione, unita, riferimento);
    } catch (const dao::DaoError&) {
        // A contained quantity of 0 (or a number that cannot be read): the
        // portion has no price, and the cook is told which product it is.
        if (avviso)
            *avviso = descrizione;
        return 0.0;
    }
}

QVector<LineaMenu> LeggiLineeMenu(const QString& idMenu, dao::Database db)
{
    QVector<LineaMenu> linee;
    bool ok = false;
    const qint64 menu = idMenu.trimmed().toLongLong(&ok);
    if (!ok)
        return linee;

    struct Gruppo { QString id, titolo; };
    QVector<Gruppo> gruppi;
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Gruppo, Titolo FROM Menu_Gruppi WHERE Id_Menu = ? ORDER BY Posizione, Id_MenuGruppo"),
            QVariantList{menu}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            gruppi.append({ValoreCampo(rs.Fields(0).Value()), ValoreCampo(rs.Fields(1).Value())});
        rs.Close();
    }
    if (gruppi.isEmpty())
        return linee;

    // The lines of every group at once, in their stored order.
    struct Riga { QString id, descrizione, tipo, grammatura; double porzioni; };
    QHash<QString, QVector<Riga>> righe;
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, GrammaturaUsata "
                           "FROM Menu_Ricette WHERE Id_Menu = ? ORDER BY Posizione, Id_MenuRicetta"),
            QVariantList{menu}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            righe[ValoreCampo(rs.Fields(0).Value())].append(
                {ValoreCampo(rs.Fields(1).Value()).trimmed(), ValoreCampo(rs.Fields(2).Value()),
                 ValoreCampo(rs.Fields(3).Value()), ValoreCampo(rs.Fields(5).Value()).trimmed(),
                 numeroColonna(rs.Fields(4).Value())});
        rs.Close();
    }

    QHash<QString, int> usate;      // keys given so far: repeats get a suffix
    auto chiaveUnica = [&](const QString& base) {
        const int n = ++usate[base];
        return n == 1 ? base : base + kSuffisso + QString::number(n);
    };
    // The serving costs of every recipe line, read together for each kind.
    QStringList carta, banchetto;
    for (const QVector<Riga>& rr : std::as_const(righe))
        for (const Riga& r : rr)
            if (r.tipo == QLatin1String("R"))
                (r.grammatura == QLatin1String("1") ? carta : banchetto) << r.id;
    // A recipe whose cost would leave a product out is given none.
    const QHash<QString, costing::ProdottoEscluso> esclusi =
        carta.isEmpty() && banchetto.isEmpty() ? QHash<QString, costing::ProdottoEscluso>()
                                               : costing::RicetteNonPrezzabiliPerCodice(carta + banchetto, db);
    QHash<QString, double> serviziRicette;   // kind and recipe -> serving cost
    for (const auto& [codici, tipo] : {std::pair{&carta, QStringLiteral("C")}, std::pair{&banchetto, QStringLiteral("B")}}) {
        if (codici->isEmpty())
            continue;
        const QHash<QString, double> costi = CostiRicetteGrammaturaPerCodice(*codici, tipo, db);
        for (auto it = costi.cbegin(); it != costi.cend(); ++it)
            serviziRicette.insert(tipo + it.key(), it.value());
    }
    for (const Gruppo& g : gruppi) {
        LineaMenu lg;
        lg.chiave = chiaveUnica(QStringLiteral("G") + g.id);
        lg.id = g.id;
        lg.testo = g.titolo.toUpper();
        lg.tag = QStringLiteral("G");
        linee.append(lg);
        for (const Riga& r : righe.value(g.id)) {
            LineaMenu l;
            l.chiave = chiaveUnica(menus::ChiaveRiga(r.tipo, r.id));
            l.id = r.id;
            l.testo = QString(8, QLatin1Char(' ')) + r.descrizione;
            l.tag = r.tipo;
            l.porzioni = r.porzioni;
            if (r.tipo == QLatin1String("R")) {
                l.grammatura = r.grammatura == QLatin1String("1") ? QStringLiteral("C") : QStringLiteral("B");
                const QString chiave = l.grammatura + r.id;
                if (const auto e = esclusi.constFind(r.id); e != esclusi.cend())
                    l.escluso = *e;
                else
                    l.costo = serviziRicette.value(chiave);
            } else if (r.tipo == QLatin1String("P")) {
                l.costo = CostoPorzioneProdottoMenu(r.id, &l.avviso, db);
            }
            linee.append(l);
        }
    }
    return linee;
}

std::optional<costing::ProdottoEscluso> LineaNonPrezzabile(const QVector<LineaMenu>& linee)
{
    for (const LineaMenu& l : linee)
        if (l.escluso)
            return l.escluso;
    return std::nullopt;
}

namespace {

// What the one stop is asked about the quote's lines: the menu's name and
// each recipe or product line.
QVector<std::optional<costing::RicalcoloFermato>> LineeFerme(const QString& idMenu, const QVector<LineaMenu>& linee,
                                                             dao::Database& db)
{
    QVector<costing::LineaDelMenu> righe;
    for (const LineaMenu& l : linee)
        if (l.tag == QLatin1String("R") || l.tag == QLatin1String("P"))
            righe.append({l.tag, l.id});
    if (righe.isEmpty())
        return {};
    bool ok = false;
    const qint64 menu = idMenu.trimmed().toLongLong(&ok);
    QString nome;
    if (ok) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Menu WHERE Id_Menu = ?"),
                                             QVariantList{menu}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            nome = ValoreCampo(rs.Fields(0).Value());
        rs.Close();
    }
    return costing::LineeNonCostabili(db, nome, righe);
}

} // namespace

std::optional<costing::RicalcoloFermato> MenuNonCostabile(const QString& idMenu, const QVector<LineaMenu>& linee,
                                                         dao::Database db)
{
    for (const std::optional<costing::RicalcoloFermato>& f : LineeFerme(idMenu, linee, db))
        if (f)
            return f;
    return std::nullopt;
}

FermoPreventivo MenuFermato(const QString& idMenu, const QVector<LineaMenu>& linee, dao::Database db)
{
    const QVector<std::optional<costing::RicalcoloFermato>> ferme = LineeFerme(idMenu, linee, db);
    FermoPreventivo m;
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

ColonneLinea Colonne(const LineaMenu& linea, bool importiNascosti)
{
    ColonneLinea c;
    if (linea.gruppo())
        return c;
    c.coperti = interi(linea.porzioni, QStringLiteral("###,###"));
    if (linea.tag == QLatin1String("R")) {
        c.grammatura = linea.grammatura;
        if (!importiNascosti && linea.costo) {
            c.costoUnitario = FormattaNumero(*linea.costo, G().MascheraBase);
            c.totale = FormattaNumero(linea.porzioni * *linea.costo, G().MascheraBase);
        }
    } else if (linea.tag == QLatin1String("P")) {
        if (!importiNascosti && linea.costo) {
            c.costoUnitario = interi(*linea.costo, QStringLiteral("###,###,###"));
            c.totale = interi(linea.porzioni * *linea.costo, QStringLiteral("###,###,###"));
        }
    }
    return c;
}

Figure CalcolaFigure(const QVector<LineaMenu>& linee, int coperti, const CampiPreventivo& campi)
{
    const double n = coperti;
    double t = 0;
    for (const LineaMenu& l : linee) {
        if (l.gruppo() || !l.costo)
            continue;
        double u;
        if (l.tag == QLatin1String("R"))
            u = *l.costo;
        else if (l.tag == QLatin1String("P"))
            u = Dec2(*l.costo);
        else
            continue;
        // Each line's share of a cover is rounded on its own.
        if (n > 0)
            t += n * Dec2(l.porzioni * u / n);
    }

    Figure f;
    const double iva = vb::Round(NumeroCampo(campi.iva), 0);
    const double doruVaze = NumeroCampo(campi.doruVaze);
    const double kf = NumeroCampo(campi.percFissi), af = NumeroCampo(campi.importoFissi);
    const double kv = NumeroCampo(campi.percVariabili), av = NumeroCampo(campi.importoVariabili);
    f.prezzoFinale = NumeroCampo(campi.prezzoFinale);

    // A menu of no covers has no cost per cover.
    double c = n > 0 ? Dec2(t / n) : 0;
    if (kf > 0) {
        c += Dec2(c / 100 * kf);
        t += Dec2(t / 100 * kf);
    }
    if (n > 0)
        c += Dec2(af / n);
    t += af;
    // Variable costs apply to the cost that already holds the fixed ones.
    if (kv > 0) {
        c += Dec2(c / 100 * kv);
        t += Dec2(t / 100 * kv);
    }
    if (n > 0)
        c += Dec2(av / n);
    t += av;

    const PrezzoVendita coperto = PrezzoDaDoruVaze(c, doruVaze, iva);
    const PrezzoVendita menu = PrezzoDaDoruVaze(t, doruVaze, iva);
    const double w = coperto.prezzo, vc = coperto.iva;
    double m = menu.prezzo, vm = menu.iva;
    if (n > 0) {
        t = Dec2(c) * n;
        vm = Dec2(vc) * n;
        m = Dec2(w) * n;
    }
    f.costoCoperto = c;
    f.venditaCoperto = w;
    f.ivaCoperto = vc;
    f.costoMenu = t;
    f.venditaMenu = m;
    f.ivaMenu = vm;
    return f;
}

Didascalie DidascalieRisultati(const Figure& f, bool importiNascosti)
{
    Didascalie d;
    if (importiNascosti) {
        for (int i = 1; i <= 16; ++i)
            d.lblPnl[i] = QString();
        return d;
    }
    const QString& base = G().MascheraBase;
    const QString& contro = G().MascheraControvalore;
    auto inBase = [&](double v) { return FormattaNumero(v, base); };
    auto inContro = [&](double v) { return FormattaNumero(CalcolaImporto(v, G().FattoreCambio), contro); };
    const struct { int base, contro; double valore; } posti[] = {
        {1, 4, f.costoCoperto},
        {13, 14, f.venditaCoperto},
        {2, 5, f.ivaCoperto},
        {3, 6, f.venditaCoperto + f.ivaCoperto},
        {7, 10, f.costoMenu},
        {15, 16, f.venditaMenu},
        {8, 11, f.ivaMenu},
        {9, 12, f.venditaMenu + f.ivaMenu},
    };
    for (const auto& p : posti) {
        d.lblPnl[p.base] = inBase(p.valore);
        d.lblPnl[p.contro] = inContro(p.valore);
    }
    d.lblPnl[0] = f.prezzoFinale > 0 ? inContro(f.prezzoFinale) : QString();
    return d;
}

std::optional<RegolaNumero> RegolaCampo(int indice)
{
    // the rule of the column the box is stored in (the food cost above 100
    // for a price below the cost, the amounts in the base currency's
    // decimals)
    static constexpr const char16_t* kColonne[] = {
        u"AliquotaIva", u"PercDoruVaze", u"PercCostiFissi", u"ImportoCostiFissi",
        u"PercCostiVariabili", u"ImportoCostiVariabili", u"CostoCoperto",
    };
    if (indice < 2 || indice > 8)
        return std::nullopt;
    return figure::RegolaColonna(u"Preventivi", kColonne[indice - 2]);
}

std::optional<Riscrittura> AggiornamentoIncrociato(int indice, const QString& costoMostrato,
                                                    const CampiPreventivo& campi, bool importiNascosti)
{
    if (importiNascosti || (indice != 2 && indice != 3 && indice != 8))
        return std::nullopt;
    // A partner is worked out only from figures that are there and above 0:
    // a cost per cover of 0 (no menu yet, a menu that costs nothing), a food
    // cost or a final price emptied, 0 or no figure leaves the partner as it
    // stands. A 0 written there would be stored with the quote: the final
    // price agreed with the client, or the food cost it was priced at, lost
    // without a word. The VAT rate only multiplies: a rate of 0 is a rate.
    const double c = NumeroCampo(costoMostrato);
    if (!(c > 0))
        return std::nullopt;
    const double iva = CopertiDaTesto(campi.iva);       // leading digits, a whole number
    const double conIva = c / 100 * iva + c;
    if (indice == 8) {
        const double pf = NumeroCampo(campi.prezzoFinale);
        if (!(pf > 0))
            return std::nullopt;
        // a food cost beyond its box is written: the save refuses it naming
        // the final price it comes from, as the menu's does
        return Riscrittura{3, vb::Format(Dec2(conIva * 100 / pf), QStringLiteral("##0.#0"))};
    }
    const double doruVaze = NumeroCampo(campi.doruVaze);
    if (!(doruVaze > 0))
        return std::nullopt;
    // The price with VAT the quote shows for this food cost, to the cent:
    // the final price filled in is never a cent from the computed one.
    const double pf = PrezzoDaDoruVaze(c, doruVaze, iva).ivato();
    return Riscrittura{8, vb::Format(pf, QStringLiteral("###,##0.#0")), !FiguraAmmessa(pf, *RegolaCampo(8))};
}

bool PrezzoFinaleSotto(const QString& prezzoMostrato, const QString& costoMostrato, const CampiPreventivo& campi)
{
    const int decimali = int(G().MascheraBase.count(QLatin1Char('0')));
    const double calcolato = vb::Round(NumeroCampo(prezzoMostrato), decimali);
    const double finale = vb::Round(NumeroCampo(campi.prezzoFinale), decimali);
    if (!(calcolato > finale))
        return false;
    const std::optional<Riscrittura> eco = AggiornamentoIncrociato(8, costoMostrato, campi, false);
    return !eco || NumeroCampo(eco->testo) != NumeroCampo(campi.doruVaze);
}

} // namespace quotes
