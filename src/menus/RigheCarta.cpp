/*
 * Builds and reads back the fixed-width entries of the pick list, and prices the lines of an à la
 * carte menu. One of the Sql functions gives a statement with its bound values, LeggiScelte walks
 * the rows and VoceScelta lays out the entries, which PartiVoceScelta, TipoVoce and IdVoce take
 * apart by position. Writer and readers share kFineImporto and kLarghezzaTesto, so a layout change
 * touches both sides. CalcolaRigaCarta prices one line from texts, CalcoliRicetteCarta the recipe
 * lines of a whole menu; both ask PrezzoTenuto first, then use PrezzoCarta, FinaleConIva and
 * RegolaFinale.
 */
#include "menus/RigheCarta.h"

#include "costing/FigureArchivio.h"
#include "costing/Costi.h"
#include "costing/CostiRicette.h"
#include "costing/RegoleIngredienti.h"
#include "menus/ArchivioMenu.h"
#include "menus/CalcoliMenu.h"
#include "services/Formato.h"
#include "services/FiguraCalcolata.h"
#include "services/Funzioni.h"

#include <QSet>

#include <cmath>

namespace menus {

namespace {

// The amount column: a recipe's serving cost 6 characters, a product's
// price 11; both widen for a longer amount.
constexpr int kColonnaRicetta = 6;
constexpr int kColonnaProdotto = 11;

// Padded with blanks or cut to exactly n characters.
QString Adatta(const QString& testo, int n)
{
    return testo.left(n).leftJustified(n, QLatin1Char(' '));
}

// Turns NaN and the infinities into 0, so that a failed division cannot spread into the sums,
// comparisons and formatted amounts that follow.
double Finito(double v)
{
    return std::isfinite(v) ? v : 0;
}

} // namespace

// ---------------------------------------------------------------- pick list

QString VoceScelta(const QString& descrizione, const QString& tipo, const QString& id,
                   const std::optional<QString>& importo)
{
    QString testo;
    if (importo) {
        const int minima = tipo == QLatin1String("R") ? kColonnaRicetta : kColonnaProdotto;
        // For a recipe at "12,50" (5 characters) the column stays at 6 and the description gets 65
        // - 1 - 6 = 58, so 58 + 1 + 6 ends exactly at 65. An 8-character amount widens the column
        // to 8 and leaves the description 56.
        const int colonna = qMin(kFineImporto - 1, qMax(minima, int(importo->size())));
        const int larghezza = qMax(0, kFineImporto - 1 - colonna);
        testo = Adatta(descrizione, larghezza) + QLatin1Char(' ') + importo->rightJustified(colonna, QLatin1Char(' '));
    } else {
        testo = Adatta(descrizione, kFineImporto);
    }
    // The width is at least the text's own size, so this step pads and does not cut. Only the
    // first character of the kind is written, because TipoVoce reads one character and IdVoce
    // takes the rest as the id.
    return Adatta(testo, qMax(kLarghezzaTesto, int(testo.size()))) + tipo.left(1) + id;
}

// Undoes VoceScelta by position: the first 65 characters, without their trailing blanks, are split
// at the last blank. This relies on the formatted amount having no blank inside it.
std::pair<QString, QString> PartiVoceScelta(const QString& voce, bool conImporto)
{
    QString riga = voce.left(kFineImporto);
    while (!riga.isEmpty() && riga.back() == QLatin1Char(' '))
        riga.chop(1);
    if (!conImporto)
        return {riga, QString()};
    // the amount is right-aligned at the column's end, a blank before it
    const qsizetype spazio = riga.lastIndexOf(QLatin1Char(' '));
    // With no blank at all lastIndexOf gives -1: the description is empty and mid(0) below returns
    // the whole text as the amount.
    QString descrizione = spazio < 0 ? QString() : riga.left(spazio);
    while (!descrizione.isEmpty() && descrizione.back() == QLatin1Char(' '))
        descrizione.chop(1);
    return {descrizione, riga.mid(spazio + 1)};
}

QString TipoVoce(const QString& voce)
{
    // Positions count from 0, so index 99 is character 100. An entry shorter than that gives an
    // empty text, here and in IdVoce.
    return voce.mid(kLarghezzaTesto, 1);
}

QString IdVoce(const QString& voce)
{
    return voce.mid(kLarghezzaTesto + 1).trimmed();
}

double PrezzoSceltaProdotto(const QVariant& prezzo, const QVariant& prezzoIntero, const QVariant& qtaPorzione,
                            const QVariant& qtaContenuta, const QVariant& unitaMisura,
                            const QVariant& pesoRiferimento)
{
    const QString porzione = ValoreCampo(qtaPorzione);
    bool intero = false;
    // A Null flag, or one that CBool cannot convert, counts as not sold whole. It has its own try
    // block so that a bad flag still leaves the price to be worked out below.
    try {
        intero = !prezzoIntero.isNull() && vb::CBool(prezzoIntero);
    } catch (...) {
        intero = false;
    }
    try {
        // The portion price needs both conditions; a product not sold whole but without a portion
        // quantity falls through to its plain price.
        if (!intero && !porzione.isEmpty())
            return Finito(costing::CostoPorzioneProdotto(prezzo, qtaContenuta, qtaPorzione, unitaMisura,
                                                         pesoRiferimento));
        return Finito(vb::CDbl(prezzo));
    } catch (...) {
        // No price, or a zero divisor: shown as 0, the list goes on.
        return 0;
    }
}

// Products become entries while the rows are walked. Recipes are first collected and become
// entries after the recordset is closed, so that their costs are read in one call for the whole
// list instead of one for each row.
ListaScelte LeggiScelte(const QString& sql, const QVariantList& parametri, const QString& entita, bool nascondi,
                        dao::Database db)
{
    ListaScelte l;
    if (sql.isEmpty())
        return l;
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const bool ricette = entita == QLatin1String("R");
    const bool prodotti = entita == QLatin1String("P");
    const QString maschera = G().MascheraBase;
    QSet<QString> elencate;
    // The recipes listed, costed together once the rows are read.
    QVector<std::pair<QString, QString>> ricetteElencate;    // description, id
    while (!rs.Eof()) {
        // Counts the row before any filter, so righe can exceed the number of entries when base
        // recipes or repeated rows are skipped.
        ++l.righe;
        if (ricette) {
            const QString id = ValoreCampo(rs.Fields(QStringLiteral("Id_Ricetta"))).trimmed();
            // A base recipe has a kind ("1" or "2"); none is stored as "0"
            // (or, in older archives, as an empty text).
            if (vb::Val(ValoreCampo(rs.Fields(QStringLiteral("Base")))) <= 0 && !elencate.contains(id)) {
                elencate.insert(id);
                ricetteElencate.append({ValoreCampo(rs.Fields(QStringLiteral("Descrizione"))), id});
            }
        } else if (prodotti) {
            const QString id = ValoreCampo(rs.Fields(QStringLiteral("Id_Prodotto"))).trimmed();
            std::optional<QString> importo;
            if (!nascondi)
                importo = FormattaNumero(
                    PrezzoSceltaProdotto(rs.Fields(QStringLiteral("Prezzo")).Value(),
                                         rs.Fields(QStringLiteral("PrezzoIntero")).Value(),
                                         rs.Fields(QStringLiteral("QtaPorzione")).Value(),
                                         rs.Fields(QStringLiteral("QtaContenuta")).Value(),
                                         rs.Fields(QStringLiteral("Id_UnitaMisura")).Value(),
                                         rs.Fields(QStringLiteral("PesoRiferimento")).Value()),
                    maschera);
            l.voci << VoceScelta(ValoreCampo(rs.Fields(QStringLiteral("Descrizione"))), QStringLiteral("P"), id,
                                 importo);
        }
        rs.MoveNext();
    }
    rs.Close();
    if (!ricetteElencate.isEmpty()) {
        QHash<QString, double> costi;
        QHash<QString, costing::ProdottoEscluso> esclusi;
        // Hidden amounts skip both costing calls; the two hashes stay empty and are not consulted
        // below.
        if (!nascondi) {
            QStringList ids;
            ids.reserve(ricetteElencate.size());
            for (const auto& r : std::as_const(ricetteElencate))
                ids << r.second;
            costi = CostiRicetteGrammaturaPerCodice(ids, QStringLiteral("C"), db);
            esclusi = costing::RicetteNonPrezzabiliPerCodice(ids, db);
        }
        for (const auto& [descrizione, id] : std::as_const(ricetteElencate)) {
            // No value and an empty text differ here: without a value VoceScelta gives the
            // description the full width, while an empty text still keeps the amount column, left
            // blank.
            std::optional<QString> importo;
            // a dish whose cost would leave a product out shows no amount
            if (!nascondi)
                importo = esclusi.contains(id) ? QString() : FormattaNumero(costi.value(id), maschera);
            l.voci << VoceScelta(descrizione, QStringLiteral("R"), id, importo);
        }
    }
    return l;
}

// The inner joins return a recipe once for each of its ingredient rows that has a product, and not
// at all without one. LeggiScelte relies on its set of ids to list such a recipe once.
SqlScelte SqlRicettePortata(const QString& portata)
{
    return {QStringLiteral("SELECT Ricette.Id_Ricetta, Ricette.Descrizione, Classificazioni.Id_Portata, "
                           "Classificazioni.Base "
                           " FROM ((Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = "
                           "Classificazioni.Id_Ricetta) "
                           " INNER JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta) "
                           " INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
                           " WHERE Ricette.Id_Ricetta > 0 AND Classificazioni.Id_Portata = ?"
                           " AND Classificazioni.Id_Portata <> '200' ORDER BY Classificazioni.Id_Portata, "
                           "Ricette.Descrizione"),
            {portata}};
}

// Ingredients are not joined here, so a classified recipe is offered even when it has none, unlike
// in SqlRicettePortata.
SqlScelte SqlTutteLeRicette()
{
    return {QStringLiteral(
                "SELECT Ricette.Id_Ricetta, Ricette.Descrizione, Classificazioni.Id_Portata, Classificazioni.Base "
                "FROM Ricette LEFT JOIN (Classificazioni LEFT JOIN T_Portate ON Classificazioni.Id_Portata = "
                "T_Portate.Id_Portata) ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta "
                "WHERE Classificazioni.Id_Portata <> '200' ORDER BY Classificazioni.Id_Portata, Ricette.Descrizione;"),
            {}};
}

// LeggiScelte reads the price, portion, content, unit and weight from Prodotti.*, and PrezzoIntero
// from the sub-type. The sub-type is matched on its own code and the type's together.
SqlScelte SqlProdottiTipo(const QString& tipo)
{
    return {QStringLiteral("SELECT Prodotti.*, T_SottoTipoProdotto.PrezzoIntero "
                           "FROM (Prodotti INNER JOIN T_SottoTipoProdotto ON  "
                           "(Prodotti.Id_SottoTipo = T_SottoTipoProdotto.Id_SottoTipo) AND (Prodotti.Id_Tipo = "
                           "T_SottoTipoProdotto.Id_Tipo)) "
                           "LEFT JOIN PRODOTTI_EXT ON Prodotti.Id_Prodotto = PRODOTTI_EXT.ext_Id_Prodotto "
                           "WHERE (((Prodotti.Id_Tipo)=?)) AND T_SottoTipoProdotto.VisMenu = True "
                           "ORDER BY Prodotti.Descrizione"),
            {tipo}};
}

std::optional<DescrizioneScelta> LeggiDescrizioneScelta(const QString& id, const QString& tipo, dao::Database db)
{
    bool ok = false;
    // An id that is not a whole number ends here without a query; a valid one is bound as a
    // number, not as text.
    const qint64 n = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Any kind other than "R" is looked up as a product.
    const bool ricetta = tipo == QLatin1String("R");
    dao::Recordset rs = db.OpenRecordset(ricetta ? QStringLiteral("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?")
                                                 : QStringLiteral("SELECT Descrizione, QtaPorzione FROM Prodotti "
                                                                  "WHERE Id_Prodotto = ?"),
                                         QVariantList{n}, dao::dbOpenSnapshot);
    if (rs.Eof())
        return std::nullopt;
    DescrizioneScelta d;
    d.descrizione = ValoreCampo(rs.Fields(0));
    // The second column exists only in the product statement, so it must not be read for a recipe.
    if (!ricetta)
        d.senzaPorzione = ValoreCampo(rs.Fields(1)).isEmpty();
    rs.Close();
    return d;
}

// ---------------------------------------------------------------- serving cost

double CostoServizioRiga(const QString& codice, const QString& tipo, dao::Database db)
{
    if (tipo == QLatin1String("R"))
        return CostoRicettaGrammatura(codice, QStringLiteral("C"), db);
    return CostoPorzioneProdottoMenu(codice, db).value_or(0);
}

// ---------------------------------------------------------------- à la carte

double PrezzoCarta(double costo, double perc)
{
    return costing::PrezzoVenditaServizio(costo, perc);
}

double FinaleConIva(double prezzo, double aliquota)
{
    // The VAT alone is rounded, then added: 12.50 at 10 gives 1.25 and so 13.75. A rate below 1
    // returns the price as it came.
    return aliquota < 1 ? prezzo : prezzo + vb::Round(prezzo / 100 * aliquota, 2);
}

bool PrezzoTenuto(double costo, double perc, double finale, double aliquota)
{
    // Written as a negation so that NaN, which fails every comparison, also counts as no price to
    // keep.
    if (!(finale > 0))
        return false;
    if (costo == 0 || perc <= 0)
        return true;
    // Both shares are meant to have two decimals, so the tolerance absorbs binary rounding but not
    // a step of 0.01. With a cost of 3 and a net price of 10 the share is 30: a line at 30 keeps
    // its price, one at 30.01 is priced again.
    return std::abs(PercDaFinale(costo, finale, aliquota).perc - perc) < 1e-9;
}

RegolaNumero RegolaFinale()
{
    // Both pricing paths check against this one rule, so a change here moves the limit for the
    // single line and for the whole menu together.
    return figure::RegolaColonna(u"Menu_Ricette", u"Importo");
}

PrezzoRiga CalcolaRigaCarta(const QString& costo, const QString& perc, const QString& iva, double tenuto)
{
    const double c = LetturaVerificata(costo);
    const double pc = LetturaVerificata(perc);
    const double aliquota = LeggiAliquota(iva);
    PrezzoRiga p;
    // Not final yet: a worked-out price beyond the rule sets it to true further down, which is why
    // the block that uses the held price is a second if and not an else.
    bool tenere = PrezzoTenuto(c, pc, Finito(tenuto), aliquota);
    if (!tenere) {
        const double prezzo = PrezzoCarta(c, pc);
        const double finale = FinaleConIva(prezzo, aliquota);
        // A price beyond its box is shown nowhere and given to no line.
        if (FiguraAmmessa(prezzo, RegolaFinale()) && FiguraAmmessa(finale, RegolaFinale())) {
            p.prezzo = prezzo;
            p.finale = finale;
        } else {
            p.oltre = true;
            tenere = true;
        }
    }
    if (tenere) {
        p.finale = Finito(tenuto);
        // Here the net price is derived backwards from the final one, the reverse of the branch
        // above, so that the held price itself is not altered.
        p.prezzo = Finito(p.finale - IvaNelPrezzo(p.finale, aliquota));
    }
    if (p.finale > 0) {
        p.controvalore = CalcolaImporto(p.finale, G().FattoreCambio).toDouble();
        p.margine = p.finale - c;
    }
    return p;
}

DaFinale PercDaFinale(const QString& costo, const QString& finale, const QString& iva)
{
    return PercDaFinale(LetturaVerificata(costo), LetturaVerificata(finale), LeggiAliquota(iva));
}

DaFinale PercDaFinale(double c, double f, double aliquota)
{
    DaFinale d;
    if (f > 0)
        d.netto = f - IvaNelPrezzo(f, aliquota);
    // The test on the net price avoids a division by zero; a final price not above 0 leaves it at
    // 0 and gives a share of 0. With a cost of 3 and a net price of 9, 300 / 9 becomes 33.33.
    d.perc = d.netto > 0 ? Finito(vb::Round(c * 100 / d.netto, 2)) : 0;
    return d;
}

// Reads the costs in bulk, reprices the recipe lines in place, then averages the percentages. The
// new prices stay in `righe` even when the average is refused and nothing is returned, so an empty
// result does not mean that the lines are unchanged.
std::optional<double> CalcoliRicetteCarta(const QString& tipo, const QString& iva, RigheMenu& righe,
                                          dao::Database db, QList<int>* tenute)
{
    if (tipo != kTipoAllaCarta)
        return std::nullopt;
    const double aliquota = LeggiAliquota(iva);
    // The serving costs of every recipe line, read together for each kind.
    QStringList carta, banchetto;
    // The lines count from 1 to UBound inclusive. The split by Grammatura must match the choice of
    // hash in the pricing loop, or a line would look up its cost in the wrong one and get 0.
    for (int i = 1; i <= righe.UBound(); ++i)
        if (righe[i].Tipo == QLatin1String("R"))
            (righe[i].Grammatura == 1 ? carta : banchetto) << righe[i].Codice;
    const QHash<QString, double> costiCarta =
        carta.isEmpty() ? QHash<QString, double>() : CostiRicetteGrammaturaPerCodice(carta, QStringLiteral("C"), db);
    const QHash<QString, double> costiBanchetto =
        banchetto.isEmpty() ? QHash<QString, double>()
                            : CostiRicetteGrammaturaPerCodice(banchetto, QStringLiteral("B"), db);
    // A dish whose cost would leave a product or a row out (a row without a
    // quantity or with one that is no number) is not priced from it: its
    // line keeps the price it holds (the menu names it).
    const QVector<bool> ferme = LineeFerme(righe, db);
    int conta = 0;
    double somma = 0;
    bool prezzata = false;      // some line has a percentage above 0
    for (int i = 1; i <= righe.UBound(); ++i) {
        RigaMenu& r = righe[i];
        // `ferme` counts from 0 and the lines from 1, hence i - 1; a position past its end reads
        // as false, so that line is priced.
        if (r.Tipo == QLatin1String("R") && !ferme.value(i - 1)) {
            const double costo = (r.Grammatura == 1 ? costiCarta : costiBanchetto).value(r.Codice);
            if (!PrezzoTenuto(costo, r.Perc, r.Finale, aliquota)) {
                // A cost of 3 at 30 % gives 100 / 30 * 3 = 10.00, and 11.00 with VAT at 10. Beyond
                // the rule, Finale is left alone and the position is appended to `tenute` if the
                // caller gave a list, which is not cleared here first.
                const double finale = vb::Round(FinaleConIva(PrezzoCarta(costo, r.Perc), aliquota), 2);
                if (FiguraAmmessa(finale, RegolaFinale()))
                    r.Finale = finale;
                else if (tenute)
                    tenute->append(i);
            }
        }
        // Every line weighs the same, a line at 0 % too: one line's
        // percentage never stands for the whole menu.
        ++conta;
        somma += r.Perc;
        prezzata = prezzata || r.Perc > 0;
    }
    // No line has a percentage: there is no food cost to average, and the
    // menu keeps the one it holds (0 would wipe it).
    if (conta == 0 || !prezzata)
        return std::nullopt;
    // Lines at 30, 0 and 25 give 55 / 3, rounded to 18.33.
    const double media = vb::Round(somma / conta, 2);
    if (!FiguraAmmessa(media, RegolaNumero::DoruVaze()))
        return std::nullopt;
    return media;
}

QString TestoMedia(double media)
{
    return vb::CStr(media);
}

} // namespace menus
