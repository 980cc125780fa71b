#include "printing/SchedaRicetta.h"

#include "costing/UnitaRiga.h"
#include "printing/ImmagineScheda.h"

#include "costing/Costi.h"
#include "services/ChiaveRecord.h"
#include "services/EsisteRiga.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "services/Riprova.h"

#include <QDir>
#include <cmath>

namespace {

const QString Luogo = QStringLiteral("#036");

// One step of the preparation: a failure shows the "#036" box and the
// preparation goes on.
template <class F>
void passo(F&& f)
{
    Protetto(Luogo, std::forward<F>(f));
}

// The recipe id as a number; an id that is no whole number finds nothing.
qint64 idRicettaNumerico(const QString& id)
{
    bool ok = false;
    const qint64 v = id.trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// A number read from a field; Null and blanks give `vuoto`.
double numero(const QVariant& v, double vuoto = 0)
{
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return vuoto;
    return vb::CDbl(v);
}

// Whole grams shown for a scaled weight. A computed weight that should be a
// whole number can come out a hair below it (0.07 kg for 20 covers out of
// 10 portions is 139.99999999999997 g): that still counts as the whole gram.
double grammiInteri(double g)
{
    return std::floor(g + 1e-7 * std::max(1.0, std::fabs(g)));
}

// The photo of the recipe as one path (its folder followed by its file
// name), "" when it has no photo row or an empty file name.
QString percorsoFoto(dao::Database& db, qint64 id)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT PathFile, NomeFile FROM Fotografie WHERE Id_Ricetta = ? ORDER BY Id_Fotografia"),
        QVariantList{id}, dao::dbOpenSnapshot);
    QString percorso;
    if (!rs.Eof()) {
        const QString nome = ValoreCampo(rs.Fields(1));
        if (!nome.trimmed().isEmpty()) {
            QString cartella = QDir::fromNativeSeparators(ValoreCampo(rs.Fields(0)));
            if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
                cartella += QLatin1Char('/');
            percorso = cartella + nome;
        }
    }
    rs.Close();
    return percorso;
}

} // namespace

double FattoriScheda::valore(const QVariant& fattore)
{
    return dato(fattore) ? vb::CDbl(fattore) : 1.0;
}

bool FattoriScheda::dato(const QVariant& fattore)
{
    if (fattore.isNull() || !fattore.isValid())
        return false;
    if (!vb::IsNumeric(fattore))
        return false;
    return vb::CDbl(fattore) != 0;
}

SchedaPreparata PreparaScheda(const QString& idRicetta, const FattoriScheda& fattori, dao::Database db)
{
    SchedaPreparata esito;
    const qint64 id = idRicettaNumerico(idRicetta);

    // 1. the scale factors
    const double coperti = FattoriScheda::valore(fattori.coperti);
    const double porzioni = FattoriScheda::valore(fattori.porzioni);
    const double pesoRicetta = FattoriScheda::valore(fattori.pesoRicetta);
    const double pesoUtilizzato = FattoriScheda::valore(fattori.pesoUtilizzato);
    auto scala = [&](double q) { return q / pesoRicetta * pesoUtilizzato / porzioni * coperti; };

    passo([&] {
        esito.ricettaEsiste = EsisteRiga(db, QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Id_Ricetta = ?"), {id});
    });

    // 2-3. the card picture: the photo, or the blank picture
    QString foto;
    passo([&] { foto = percorsoFoto(db, id); });
    PreparaImmagineScheda(foto);

    // The card's rows are written in one transaction (many small writes);
    // every step runs whatever the others did, and what they wrote stays.
    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    transazione.inizia();
    struct Conferma {
        TransazioneRiprovata& t;
        ~Conferma() { Passo([&] { t.conferma(); }); }
    } conferma{transazione};

    // 4. the lines of the last card go
    passo([&] { db.Execute(QStringLiteral("DELETE FROM [x rptIngredienti]"), dao::dbFailOnError); });

    // 5. the ingredient lines, in their order; a product whose unit cost has
    // a zero divisor costs 0 and is named once in the status line
    const bool inChili = G().Impostazioni.UM == 1;
    QStringList senzaCosto;
    // The recipe's cost would leave a product out: so would the cost of a
    // line standing for a base recipe that leaves it out.
    QHash<QString, costing::ProdottoEscluso> basiEscluse;
    passo([&] {
        esito.escluso = costing::RicettaNonPrezzabile(id, db);
        if (esito.escluso)
            basiEscluse = costing::BasiNonPrezzabili(id, db);
    });
    passo([&] {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Ingredienti.Posizione, Ingredienti.Quantita, Ingredienti.Percentuale,"
                           " Ingredienti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Id_UnitaMisura,"
                           " T_UnitaMisura.Sigla1, T_UnitaMisura.Sigla2, Prodotti.Id_Base"
                           " FROM (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto)"
                           " LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura"
                           " WHERE Ingredienti.Id_Ricetta = ?"
                           " ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente"),
            QVariantList{id}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            passo([&] {
                const QVariant posizione = rs.Fields(0).Value();
                const double quantita = numero(rs.Fields(1).Value());
                const QVariant percentuale = rs.Fields(2).Value();
                const QVariant idProdotto = rs.Fields(3).Value();
                const QString testo = QString(8, QLatin1Char(' ')) + ValoreCampo(rs.Fields(4));
                // A unit shown a thousand times larger (a kilogram, a litre)
                // prints in grams below a kilogram; any other as it counts.
                const costing::UnitaRiga unita{ValoreCampo(rs.Fields(5)), ValoreCampo(rs.Fields(6)),
                                               ValoreCampo(rs.Fields(7))};

                double q = 0;
                QString sigla;
                double perUnita = 1;          // the cost's unit: 1 recipe unit, or 1/1000 of it (grams)
                if (!unita.scalata(inChili ? 1 : 0)) {
                    q = scala(quantita);
                    sigla = ValoreCampo(rs.Fields(6));
                } else {
                    const double grammi = scala(quantita * 1000);
                    if (grammi < 1000) {
                        q = grammiInteri(grammi);
                        sigla = ValoreCampo(rs.Fields(7));
                        perUnita = 1000;
                    } else {
                        q = grammi / 1000;
                        sigla = ValoreCampo(rs.Fields(6));
                    }
                }
                // The cost of the line is priced as the recipe editor prices
                // it: the product's unit cost (per kilogram, or per piece)
                // times the quantity.
                QVariant costo;
                passo([&] {
                    bool divisoreZero = false;
                    const double c = CostoUnitarioProdotto(NumeroChiave(idProdotto).value_or(0), &divisoreZero, db) / perUnita * q;
                    // A cost too large for a double is not known, nor is one
                    // of a purchase unit holding nothing: the card prints
                    // none rather than an infinity or a line at no cost, and
                    // the status line names the product.
                    // Nor is a base recipe's that leaves such a product out.
                    const bool baseEsclusa = basiEscluse.contains(ValoreCampo(rs.Fields(8)).trimmed());
                    if (std::isfinite(c) && !divisoreZero && !baseEsclusa)
                        costo = c;
                    const QString nome = testo.trimmed();
                    if (divisoreZero && !senzaCosto.contains(nome))
                        senzaCosto << nome;
                });
                db.Execute(QStringLiteral("INSERT INTO [x rptIngredienti] (Posizione, Testo, Quantita, UM,"
                                          " Percentuale, Costo) VALUES (?, ?, ?, ?, ?, ?)"),
                           QVariantList{posizione, testo, q, sigla,
                                        percentuale.isNull() ? QVariant() : percentuale, costo},
                           dao::dbFailOnError);
            });
        }
        rs.Close();
    });

    if (!senzaCosto.isEmpty())
        ScriviStato(TestoMessaggio(881) + senzaCosto.join(QStringLiteral(", ")));

    // 6. the group titles
    passo([&] {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Testo, Posizione FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Posizione"),
            QVariantList{id}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            passo([&] {
                db.Execute(QStringLiteral("INSERT INTO [x rptIngredienti] (Posizione, Testo, Quantita, UM)"
                                          " VALUES (?, ?, 0, '')"),
                           QVariantList{rs.Fields(1).Value(), ValoreCampo(rs.Fields(0))}, dao::dbFailOnError);
            });
        }
        rs.Close();
    });

    // 7. a base recipe: the weight to prepare
    passo([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?"),
                                             QVariantList{id}, dao::dbOpenSnapshot);
        const QString base = rs.Eof() ? QString() : ValoreCampo(rs.Fields(0));
        rs.Close();
        if (vb::Val(base) > 0)
            esito.pesoDaPreparare = pesoUtilizzato / porzioni * coperti;
    });
    esito.scalataPerPeso = FattoriScheda::dato(fattori.pesoUtilizzato) && pesoUtilizzato != 1;
    return esito;
}

SchedaPreparata PreparaSchedaRicetta(const QString& idRicetta, const QVariant& coperti, const QVariant& porzioni,
                                     const QVariant& pesoRicetta, const QVariant& pesoUtilizzato, dao::Database db)
{
    const SchedaPreparata esito = PreparaScheda(idRicetta, {coperti, porzioni, pesoRicetta, pesoUtilizzato}, db);
    if (esito.pesoDaPreparare) {
        passo([&] {
            db.Execute(QStringLiteral("UPDATE [x rptSchedeRicette] SET PesoRicetta = ? WHERE IdRicetta = ?"),
                       QVariantList{*esito.pesoDaPreparare, idRicettaNumerico(idRicetta)}, dao::dbFailOnError);
        });
    }
    return esito;
}
