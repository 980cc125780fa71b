#include "products/ArchivioProdotti.h"

#include "costing/UnitaRiga.h"
#include "costing/RegoleIngredienti.h"
#include "products/CambioUnita.h"

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "services/CifraCaricata.h"
#include "services/ValoriRiga.h"
#include "services/EsisteRiga.h"
#include "services/FiguraCalcolata.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include "services/NomiArchivio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace products {

namespace {

constexpr int kTentativi = 10;        // a busy archive is tried this many times more

// A refusal or failure that a part of the save reports as text: shown as it
// stands, never tried again.
struct Rifiuto {
    QString testo;
    bool critico;
    QString campo = QString();     // the control that takes the focus
};

bool numeroIntero(const QString& testo, qint64* n)
{
    bool ok = false;
    const qint64 v = testo.trimmed().toLongLong(&ok);
    if (ok && n)
        *n = v;
    return ok;
}

QString formatta(const QVariant& v, const char* maschera)
{
    const QString t = ValoreCampo(v);
    return t.isEmpty() ? t : vb::Format(t, QString::fromLatin1(maschera));
}

QString data(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return vb::Format(v, QStringLiteral("DD/MM/YYYY"));
}

QString testoErrore(const char* luogo, int numero, const QString& descrizione)
{
    return QStringLiteral("#0060 %1\nErrore Nr. %2\n%3")
        .arg(QString::fromLatin1(luogo)).arg(numero).arg(descrizione);
}

QString testoErrore(const char* luogo, const std::exception& e)
{
    // a table without numbers left is said in words, with no code
    if (const auto* finita = dynamic_cast<const dao::NumberingExhausted*>(&e))
        return TestoNumerazioneFinita(*finita);
    const ErroreLetto errore = LeggiErrore(e);
    return testoErrore(luogo, errore.numero, errore.descrizione);
}

bool occupato(const std::exception& e)
{
    auto* d = dynamic_cast<const dao::DaoError*>(&e);
    return d && d->number() == dao::err::Locked;
}

// A figure typed with more decimals than its box keeps.
constexpr int kDecimaliOltreCasella = 1122;

double numero(const QString& testo)
{
    return testo.trimmed().isEmpty() ? 0.0 : vb::CDbl(testo.trimmed());
}

} // namespace

// ---------------------------------------------------------------- reading

bool RigaMovimento::movimentoScheda() const
{
    return ValoreCasella(idCarico).value_or(1) == 0 && ValoreCasella(idRettifica).value_or(1) == 0;
}

QList<RigaMovimento> LeggiMovimenti(dao::Database db, const QString& id)
{
    QList<RigaMovimento> righe;
    qint64 n = 0;
    if (!numeroIntero(id, &n))
        return righe;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Movimenti.*, Fornitori.Descrizione AS DescrizioneFornitore "
                       "FROM (Prodotti_Ext LEFT JOIN Movimenti ON Prodotti_Ext.ext_Id_Prodotto = "
                       "Movimenti.M_Id_Prodotto) LEFT JOIN Fornitori ON Movimenti.M_CodFornitore = "
                       "Fornitori.Codice WHERE Movimenti.M_Id_Prodotto = ? ORDER BY Movimenti.M_Id_Movimento"),
        QVariantList{n}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        RigaMovimento r;
        r.fornitore = ValoreCampo(rs.Fields(QStringLiteral("DescrizioneFornitore")));
        r.quantita = formatta(rs.Fields(QStringLiteral("M_Quantita")).Value(), "###,##0.000");
        r.costo = formatta(rs.Fields(QStringLiteral("M_CostoTotale")).Value(), "###,##0.00");
        r.dataAcquisto = data(rs.Fields(QStringLiteral("M_DataAcquisto")).Value());
        r.dataScadenza = data(rs.Fields(QStringLiteral("M_DataScadenza")).Value());
        r.codFornitore = ValoreCampo(rs.Fields(QStringLiteral("M_CodFornitore")));
        r.idMovimento = ValoreCampo(rs.Fields(QStringLiteral("M_Id_Movimento")));
        r.idCarico = ValoreCampo(rs.Fields(QStringLiteral("M_Id_Carico")));
        r.idRettifica = ValoreCampo(rs.Fields(QStringLiteral("M_Id_Rettifica")));
        const QString cs = ValoreCampo(rs.Fields(QStringLiteral("M_CarScar")));
        const double carico = ValoreCasella(r.idCarico).value_or(0);
        const double rettifica = ValoreCasella(r.idRettifica).value_or(0);
        r.origine = QStringLiteral(" ");
        if (carico != 0) {
            if (cs == QLatin1String("C")) r.origine = QStringLiteral("CAR");
            else if (cs == QLatin1String("S")) r.origine = QStringLiteral("SCA");
        } else if (rettifica != 0) {
            if (cs == QLatin1String("C")) r.origine = QStringLiteral("R-CAR");
            else if (cs == QLatin1String("S")) r.origine = QStringLiteral("R-SCA");
        }
        righe.append(r);
        rs.MoveNext();
    }
    rs.Close();
    return righe;
}

bool LeggiScheda(dao::Database db, const QString& id, SchedaProdotto& s)
{
    qint64 n = 0;
    if (!numeroIntero(id, &n))
        return false;
    dao::Recordset rp = db.OpenRecordset(QStringLiteral("Prodotti"), dao::dbOpenTable);
    rp.setIndex(QStringLiteral("Id_Prodotto"));
    rp.Seek(QStringLiteral("="), n);
    if (rp.NoMatch()) {
        rp.Close();
        return false;
    }
    dao::Recordset re = db.OpenRecordset(QStringLiteral("Prodotti_Ext"), dao::dbOpenTable);
    re.setIndex(QStringLiteral("Id_Prodotto"));
    re.Seek(QStringLiteral("="), n);
    const bool conExt = !re.NoMatch();

    for (int i = 0; i < kNumeroCaselle; ++i) {
        const QString colonna = ColonnaCasella(i);
        QString testo;
        if (colonna.startsWith(QLatin1String("ext"), Qt::CaseInsensitive))
            testo = conExt ? ValoreCampo(re.Fields(colonna)) : QString();
        else if (!colonna.startsWith(QLatin1String("M_"), Qt::CaseInsensitive))
            testo = ValoreCampo(rp.Fields(colonna));
        switch (i) {
        case kPrezzo: case kGiacenza: case kScortaMinima: case kPrezzoV: case kCostoLordo: case kSconto:
            if (vb::IsNumeric(testo))
                testo = F3(vb::CDbl(testo));
            break;
        default:
            break;
        }
        s.txt1[size_t(i)] = testo;
    }
    const double kcal = ValoreCasella(s.txt1[kKiloCalorie]).value_or(0);
    s.joule = vb::Format(kcal * 4.184, QStringLiteral("###,##0"));
    s.pesoRiferimento = ValoreCampo(rp.Fields(QStringLiteral("PesoRiferimento")));
    s.tipo = ValoreCampoTrim(rp.Fields(QStringLiteral("Id_Tipo")));
    s.sottoTipo = ValoreCampoTrim(rp.Fields(QStringLiteral("Id_SottoTipo")));
    s.unitaAcquisto = ValoreCampoTrim(rp.Fields(QStringLiteral("Id_UnitaMisuraAcq")));
    s.unitaRicetta = ValoreCampoTrim(rp.Fields(QStringLiteral("Id_UnitaMisura")));
    const QVariant congelato = rp.Fields(QStringLiteral("Congelato")).Value();
    s.congelato = !congelato.isNull() && congelato.toInt() != 0;
    s.fornitorePreferito = conExt ? ValoreCampoTrim(re.Fields(QStringLiteral("ext_CodFornitore"))) : QString();
    const QVariant deperibile = conExt ? re.Fields(QStringLiteral("ext_Deperibile")).Value() : QVariant();
    s.deperibile = !deperibile.isNull() && deperibile.toInt() != 0;
    rp.Close();
    re.Close();
    s.movimenti = LeggiMovimenti(db, id);
    s.eliminazioni.clear();
    s.azzeraGiacenza = false;
    return true;
}

// ---------------------------------------------------------------- checks

namespace {

// The nutrition boxes per 100 g: kcal, proteins, fats, carbohydrates, fibre,
// then saturated fats to salt.
constexpr int kCaselleNutrienti[] = {3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30};

// The caption beside a nutrition box, in the language shown: captions 40
// and 42 to 52 (41 is the kJ figure, which has no box of its own).
QString DidascaliaNutriente(int casella)
{
    const int didascalia = casella == kKiloCalorie ? 40 : casella <= kFibre ? casella + 38 : casella + 22;
    return TestoLingua(QStringLiteral("Prodotti.pnl1.%1.C").arg(didascalia), ColonnaCasella(casella)).trimmed();
}

} // namespace

EsitoControllo ControllaCampiObbligatori(const SchedaProdotto& s)
{
    auto manca = [](int n, int voce, const char* campo) {
        return EsitoControllo{n, QStringLiteral("002") + TestoMessaggio(voce), QString::fromLatin1(campo)};
    };
    if (s.txt1[kDescrizione].trimmed().isEmpty())
        return manca(1, 327, "txt1_0");
    if (s.txt1[kPrezzo].trimmed().isEmpty())
        return manca(2, 328, "txt1_1");
    if (s.tipo.isEmpty())
        return manca(3, 329, "cboTipo");
    if (s.sottoTipo.isEmpty())
        return manca(4, 330, "cboStipo");
    if (s.unitaAcquisto.isEmpty())
        return manca(5, 331, "cboUmAcq");
    if (s.unitaRicetta.isEmpty())
        return manca(6, 332, "cboUM");
    // A counted product whose purchase unit holds kilograms needs the weight
    // of one piece whatever its type: without it no piece can be priced
    // (costing::PezzoSenzaPeso), and every recipe holding it goes uncosted.
    const bool pezzoDaPesare = costing::PesoPezzoRichiesto(ValoreCasella(s.txt1[kQtaContenuta].trimmed()),
                                                           costing::MisuraDi(s.unitaRicetta));
    if (figure::ProdottoContato(s.tipo, s.unitaRicetta) || pezzoDaPesare) {
        const QString rif = s.pesoRiferimento.trimmed();
        if (rif.isEmpty())
            return {7, QStringLiteral("003"), QStringLiteral("txtRif")};
        const auto v = ValoreCasella(rif);
        if (!v || *v == 0)
            return {8, QStringLiteral("003"), QStringLiteral("txtRif")};
    }
    // More than the whole product cannot be wasted: such a waste would take
    // nutrition values away from the rest of a recipe.
    if (const auto scarto = ValoreCasella(s.txt1[kScarto].trimmed()); scarto && *scarto > 100)
        return {9, TestoMessaggio(956), QStringLiteral("txt1_18")};
    // The contents of one purchase unit divides its price into a price per
    // kilo or litre in every recipe and list: zero prices nothing. Empty
    // says the unit is priced as it stands.
    if (const QString contenuta = s.txt1[kQtaContenuta].trimmed();
        !contenuta.isEmpty()
        && figure::DifettoFigura(*figure::FiguraColonna(u"Prodotti", u"QtaContenuta"), ValoreCasella(contenuta), false)
               == figure::Difetto::Zero)
        return {11,
                TestoMessaggio(1075).arg(TestoLingua(QStringLiteral("Prodotti.pnl1.7.C"),
                                                     QStringLiteral("Quantit\u00e0 contenuta (Kg/Lt)")).trimmed()),
                QStringLiteral("txt1_9")};
    // The nutrition boxes take any text; one that is no number would stop
    // the save at the archive's conversion with its bare error. The cook is
    // told which box, by the caption the card shows beside it.
    for (int i : kCaselleNutrienti) {
        if (!s.txt1[i].trimmed().isEmpty() && !ValoreCasella(s.txt1[i].trimmed()))
            return {10, TestoMessaggio(957).arg(DidascaliaNutriente(i)), QStringLiteral("txt1_%1").arg(i)};
    }
    return {};
}

// ---------------------------------------------------------------- save

QString SalvataggioProdotto::SalvaProdottoExt(const QString& id, const SchedaProdotto& s, double& giacenza)
{
    try {
        const qint64 n = id.trimmed().toLongLong();
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT * FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), QVariantList{n},
            dao::dbOpenDynaset);
        const bool esistente = !rs.Eof();
        if (esistente) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs.Fields(QStringLiteral("ext_Id_Prodotto")) = n;
        }
        rs.Fields(QStringLiteral("ext_CodFornitore")) =
            s.fornitorePreferito.trimmed().isEmpty() ? QVariant() : QVariant(s.fornitorePreferito.trimmed());
        // a figure box still showing the stored figure leaves it as it is
        SchedaProdotto letta;
        const bool riletta = esistente && LeggiScheda(m_db, id, letta);
        auto cifra = [&](const char* colonna, int casella) {
            dao::Field f = rs.Fields(QLatin1String(colonna));
            if (!(riletta && CifraComeCaricata(s.txt1[size_t(casella)], letta.txt1[size_t(casella)])))
                f = numero(s.txt1[size_t(casella)]);
            return f.Value().toDouble();
        };
        giacenza = cifra("ext_Giacenza", kGiacenza);
        cifra("ext_QuantitaScM", kScortaMinima);
        rs.Fields(QStringLiteral("ext_CodiceBarre")) = s.txt1[kCodiceBarre].trimmed();
        if (!riletta || s.deperibile != letta.deperibile)
            rs.Fields(QStringLiteral("ext_Deperibile")) = s.deperibile;
        rs.Update();
        rs.Close();
        return QString();
    } catch (const std::exception& e) {
        if (occupato(e))
            throw;
        return testoErrore("SaveProdottoExt", e);
    }
}

QString SalvataggioProdotto::SalvaMovimenti(const QString& id, SchedaProdotto& s, double& giacenza)
{
    try {
        const qint64 n = id.trimmed().toLongLong();
        auto cambia = [&](bool aumenta, double quanto) {
            m_db.Execute(aumenta
                             ? QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = ext_Giacenza + ? WHERE ext_Id_Prodotto = ?")
                             : QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = ext_Giacenza - ? WHERE ext_Id_Prodotto = ?"),
                         QVariantList{quanto, n}, dao::dbFailOnError);
        };
        // A decrease past the stock the card showed refuses the save.
        auto applica = [&](double q) -> bool {
            if (q > 0) {
                cambia(true, q);
                return true;
            }
            if (giacenza - std::abs(q) < 0)
                return false;
            cambia(false, std::abs(q));
            giacenza -= std::abs(q);
            return true;
        };
        auto riprendi = [&](double q) -> bool {
            if (q > 0) {
                if (giacenza - q < 0)
                    return false;
                cambia(false, q);
                giacenza -= q;
                return true;
            }
            cambia(true, std::abs(q));
            return true;
        };
        // A stored movement keeps every column whose box still shows what
        // the row holds (the decimals the list does not show, an empty
        // cost, a supplier or date in the form stored): the card writes
        // back only what the cook changed.
        auto scrivi = [&](dao::Recordset& rs, const RigaMovimento& r, bool nuova) {
            const auto comeLetta = [&](const QString& testo, const QString& letto) {
                return !nuova && testo.trimmed() == letto.trimmed();
            };
            const auto cifraComeLetta = [&](const char* colonna, const QString& testo, const char* maschera) {
                return !nuova && CifraComeCaricata(testo, formatta(rs.Fields(QLatin1String(colonna)).Value(), maschera));
            };
            rs.Fields(QStringLiteral("M_Id_Prodotto")) = n;
            rs.Fields(QStringLiteral("M_Id_Carico")) = 0;
            rs.Fields(QStringLiteral("M_Id_Rettifica")) = 0;
            if (nuova)
                rs.Fields(QStringLiteral("M_CodFornitore")) = r.codFornitore;
            else if (!comeLetta(r.codFornitore, ValoreCampo(rs.Fields(QStringLiteral("M_CodFornitore")))))
                rs.Fields(QStringLiteral("M_CodFornitore")) =
                    r.codFornitore.trimmed().isEmpty() ? 0.0 : vb::Val(r.codFornitore);
            if (!comeLetta(r.dataAcquisto, data(rs.Fields(QStringLiteral("M_DataAcquisto")).Value())))
                rs.Fields(QStringLiteral("M_DataAcquisto")) =
                    r.dataAcquisto.trimmed().isEmpty() ? QVariant() : QVariant(r.dataAcquisto.trimmed());
            if (!cifraComeLetta("M_Quantita", r.quantita, "###,##0.000"))
                rs.Fields(QStringLiteral("M_Quantita")) = numero(r.quantita);
            if (!comeLetta(r.dataScadenza, data(rs.Fields(QStringLiteral("M_DataScadenza")).Value())))
                rs.Fields(QStringLiteral("M_DataScadenza")) =
                    r.dataScadenza.trimmed().isEmpty() ? QVariant() : QVariant(r.dataScadenza.trimmed());
            // a cost emptied is no cost, not one of 0
            if (!cifraComeLetta("M_CostoTotale", r.costo, "###,##0.00"))
                rs.Fields(QStringLiteral("M_CostoTotale")) =
                    r.costo.trimmed().isEmpty() ? QVariant() : QVariant(numero(r.costo));
            rs.Fields(QStringLiteral("M_CarScar")) = QStringLiteral("C");
        };

        for (const RigaMovimento& r : s.movimenti) {
            if (!r.movimentoScheda())
                continue;
            if (s.deperibile && r.dataScadenza.trimmed().isEmpty())
                return TestoMessaggio(359);
            const double nuova = numero(r.quantita);
            if (!r.idMovimento.trimmed().isEmpty()) {
                dao::Recordset rs = m_db.OpenRecordset(
                    QStringLiteral("SELECT * FROM Movimenti WHERE M_Id_Movimento = ?"),
                    QVariantList{r.idMovimento.trimmed().toLongLong()}, dao::dbOpenDynaset);
                if (rs.Eof())
                    throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
                const QVariant vecchia = rs.Fields(QStringLiteral("M_Quantita")).Value();
                const double q = vecchia.isNull() ? 0.0 : vecchia.toDouble();
                // a quantity still shown as stored moves no stock
                const bool stessa = CifraComeCaricata(r.quantita, formatta(vecchia, "###,##0.000"));
                if (!stessa && q != nuova) {
                    if (!riprendi(q))
                        return TestoMessaggio(375);
                    if (!applica(nuova))
                        return TestoMessaggio(376);
                }
                rs.Edit();
                scrivi(rs, r, false);
                rs.Update();
                rs.Close();
            } else {
                dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("Movimenti"), dao::dbOpenTable);
                rs.AddNew();
                scrivi(rs, r, true);
                rs.Update();
                rs.Close();
                if (!applica(nuova))
                    return TestoMessaggio(376);
            }
        }
        for (const QString& voce : s.eliminazioni) {
            const int sep = int(voce.indexOf(QLatin1String(" - ")));
            const QString idMov = sep < 0 ? QString() : voce.mid(sep + 3).trimmed();
            // the stock gives back what the row holds, not the quantity to
            // the decimals the list showed
            double q = numero(sep < 0 ? voce : voce.left(sep));
            if (!idMov.isEmpty()) {
                dao::Recordset rs = m_db.OpenRecordset(
                    QStringLiteral("SELECT M_Quantita FROM Movimenti WHERE M_Id_Movimento = ?"),
                    QVariantList{qint64(vb::CDbl(idMov))}, dao::dbOpenSnapshot);
                if (!rs.Eof() && !rs.Fields(0).Value().isNull())
                    q = rs.Fields(0).Value().toDouble();
                rs.Close();
            }
            if (q > 0)
                cambia(false, q);
            else
                cambia(true, std::abs(q));
            m_db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Movimento = ?"),
                         QVariantList{qint64(vb::CDbl(idMov))}, dao::dbFailOnError);
        }
        return QString();
    } catch (const std::exception& e) {
        if (occupato(e))
            throw;
        return testoErrore("SalvaMovimenti", e);
    }
}

void SalvataggioProdotto::ControllaCodiceBarre(const QString& id, const QString& codice)
{
    // An empty barcode is no barcode; one left as stored is not asked again.
    const QString barre = codice.trimmed();
    if (barre.isEmpty())
        return;
    const qint64 n = id.trimmed().toLongLong();
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT ext_Id_Prodotto, ext_CodiceBarre FROM Prodotti_Ext WHERE Trim(ext_CodiceBarre) = ?"
                       " ORDER BY ext_Id_Prodotto"),
        QVariantList{barre}, dao::dbOpenSnapshot);
    QList<qint64> altri;
    bool proprio = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 chi = rs.Fields(0).Value().toLongLong();
        if (chi == n)
            proprio = ValoreCampo(rs.Fields(1)).trimmed() == barre;
        else
            altri << chi;
    }
    rs.Close();
    if (altri.isEmpty() || proprio)
        return;
    throw Rifiuto{TestoMessaggio(MsgCodiceBarrePortato).arg(ValoreMostrato(barre), ProdottiDistinti(m_db, altri)), false,
                  QStringLiteral("txt1_%1").arg(kCodiceBarre)};
}

QString SalvataggioProdotto::nome(int indice) const
{
    if (nomeCasella)
        return nomeCasella(indice);
    return TestoLingua(QStringLiteral("Prodotti.pnl1.%1.C").arg(PannelloCasella(indice)), ColonnaCasella(indice))
        .trimmed();
}

void SalvataggioProdotto::scriviProdotto(SchedaProdotto& s, const QString& modoScheda, bool copia,
                                         const QString& id, EsitoSalvataggio& e, int& origine)
{
    // The boxes a product's unit cost is worked out from: the first one
    // changed is where the figures the recipes carry from it come from.
    static const int costo[] = {kPrezzo, kQtaContenuta, kScarto, kPerditaPeso};
    origine = kPrezzo;
    bool origineTrovata = false;
    const bool inserimento = modoScheda == QLatin1String("~INS~");
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("Prodotti"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Id_Prodotto"));
    e.nuovo = inserimento || copia;
    if (e.nuovo) {
        rs.AddNew();
        e.id = ValoreCampo(rs.Fields(QStringLiteral("Id_Prodotto")));
        // A typed name is stored under the names' rule; a copy takes a name
        // of its own, which the cook changes afterwards.
        e.descrizione = inserimento ? NomeArchivio(s.txt1[kDescrizione])
                                    : NomeCopia(QStringLiteral("P"), NomeArchivio(s.txt1[kDescrizione]));
    } else {
        e.id = id.trimmed();
        qint64 n = 0;
        if (!numeroIntero(e.id, &n))
            throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
        rs.Seek(QStringLiteral("="), n);
        if (rs.NoMatch())
            throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
        // A name left as stored stays as it is (an older archive's trailing
        // blank included); a name typed is stored under the rule.
        e.descrizione = s.txt1[kDescrizione] == ValoreCampo(rs.Fields(QStringLiteral("Descrizione")))
                            ? s.txt1[kDescrizione]
                            : NomeArchivio(s.txt1[kDescrizione]);
        // A unit changed under the figures stored in it would have them
        // read in the new one: refused, naming a recipe or the stock.
        const CambioUnita regola(m_db);
        if (const std::optional<UnitaProdotto> prima = regola.Unita(n))
            if (const std::optional<RifiutoUnita> r =
                    regola.Controlla(n, *prima, UnitaProdotto{s.unitaAcquisto, s.unitaRicetta}))
                throw Rifiuto{r->testo + QLatin1Char('\n') + TestoMessaggio(MsgUnitaNonSalvata), false,
                              r->ricetta ? QStringLiteral("cboUM") : QStringLiteral("cboUmAcq")};
        rs.Edit();
    }
    // A name given to this product that another product bears would make
    // the two one wherever a name picks a product (the recipes' rows, the
    // receipts, the packages): refused, the other named. A name left as
    // stored is not asked again, so that an older archive's namesakes can
    // still be saved and renamed one by one.
    const bool nomeDato = e.nuovo || e.descrizione != ValoreCampo(rs.Fields(QStringLiteral("Descrizione")));
    if (nomeDato) {
        const QList<NomeTrovato> altri = AltriDiNome(m_db, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"),
                                                     QStringLiteral("Descrizione"), e.descrizione, e.id.toLongLong());
        if (!altri.isEmpty()) {
            QList<qint64> chiavi;
            for (const NomeTrovato& t : altri)
                chiavi << t.chiave;
            throw Rifiuto{TestoMessaggio(MsgNomeProdottoPortato)
                              .arg(ValoreMostrato(NomeArchivio(e.descrizione)), ProdottiDistinti(m_db, chiavi)),
                          false, QStringLiteral("txt1_%1").arg(kDescrizione)};
        }
    }
    // A copy is another product: the barcode names the product copied, and
    // stays with it.
    if (copia)
        s.txt1[kCodiceBarre].clear();
    ControllaCodiceBarre(e.id, s.txt1[kCodiceBarre]);

    // The card as the stored record shows it: a figure box still showing its
    // figure leaves the column as it is (decimals the box does not show
    // included).
    SchedaProdotto letta;
    const bool riletta = !e.nuovo && LeggiScheda(m_db, e.id, letta);
    const QVariantList letti = e.nuovo ? QVariantList() : ValoriRiga(rs);
    for (int i = 0; i < kNumeroCaselle; ++i) {
        const QString colonna = ColonnaCasella(i);
        if (colonna.startsWith(QLatin1String("ext"), Qt::CaseInsensitive)
            || colonna.startsWith(QLatin1String("M_"), Qt::CaseInsensitive))
            continue;
        dao::Field f = rs.Fields(colonna);
        const QString& testo = s.txt1[size_t(i)];
        switch (f.Type()) {
        case dao::DataType::Integer: case dao::DataType::Long: case dao::DataType::Double:
        case dao::DataType::Single: case dao::DataType::Currency: case dao::DataType::Date: {
            // a box still showing the stored figure as the card shows it
            // leaves the column as it was, every decimal kept
            if (riletta && f.Type() != dao::DataType::Date && CifraComeCaricata(testo, letta.txt1[size_t(i)]))
                break;
            // A figure changed is held to its box's rule whoever handed it
            // over; one stored before and handed back unchanged stays.
            const QVariant prima = f.Value();
            const std::optional<double> nuovo = testo.trimmed().isEmpty() ? std::nullopt : ValoreCasella(testo);
            const bool invariato = nuovo ? !prima.isNull() && prima.toDouble() == *nuovo : prima.isNull();
            if (!invariato) {
                if (const std::optional<RegolaNumero> regola = RegolaCasella(i))
                    if (const auto rifiuto = RifiutoTesto(nome(i), testo, *regola))
                        throw Rifiuto{*rifiuto, false, QStringLiteral("txt1_%1").arg(i)};
                // nor with more decimals than the box keeps (a contents of
                // 0,0000001 kg would price a kilogram at millions)
                if (const std::optional<figure::Figura> f = figure::FiguraColonna(TabellaCasella(i), colonna);
                    f && nuovo && figure::DifettoFigura(*f, nuovo, false) == figure::Difetto::Decimali)
                    throw Rifiuto{TestoMessaggio(kDecimaliOltreCasella).arg(nome(i), testo.trimmed()).arg(f->decimali),
                                  false, QStringLiteral("txt1_%1").arg(i)};
                if (!origineTrovata && std::find(std::begin(costo), std::end(costo), i) != std::end(costo)) {
                    origine = i;
                    origineTrovata = true;
                }
            }
            f = testo.trimmed().isEmpty() ? QVariant() : QVariant(testo);
            break;
        }
        case dao::DataType::Text: case dao::DataType::Memo:
            f = i == kDescrizione ? e.descrizione : testo;
            break;
        default:
            break;
        }
    }
    const QString rif = s.pesoRiferimento.trimmed();
    rs.Fields(QStringLiteral("PesoRiferimento")) = rif.isEmpty() ? QVariant() : QVariant(vb::CDbl(rif));
    if (!e.nuovo) {
        e.cambioGruppo = ValoreCampoTrim(rs.Fields(QStringLiteral("Id_Tipo"))) != s.tipo
                         || ValoreCampoTrim(rs.Fields(QStringLiteral("Id_SottoTipo"))) != s.sottoTipo;
    }
    rs.Fields(QStringLiteral("Id_Tipo")) = s.tipo;
    if (!s.sottoTipo.isEmpty())
        rs.Fields(QStringLiteral("Id_SottoTipo")) = s.sottoTipo;
    // a box left as the record showed it (unticked for a Null) keeps the column
    if (!riletta || s.congelato != letta.congelato)
        rs.Fields(QStringLiteral("Congelato")) = s.congelato;
    rs.Fields(QStringLiteral("Id_UnitaMisuraAcq")) = s.unitaAcquisto;
    rs.Fields(QStringLiteral("Id_UnitaMisura")) = s.unitaRicetta;
    // a row the save leaves as it was keeps its date
    if (letti.isEmpty() || ValoriRiga(rs) != letti)
        rs.Fields(QStringLiteral("Data")) = QDateTime::currentDateTime();
    rs.Update();
    rs.Close();

    double giacenza = 0;
    const QString ext = SalvaProdottoExt(e.id, s, giacenza);
    if (!ext.isEmpty())
        throw Rifiuto{ext, true};
    if (!copia) {
        // The stock the movements leave is worked out by the archive: one
        // they carry beyond what the stock box holds is refused by its
        // name, and the whole save with it; a stock another tool stored
        // beyond, left as it was or moved back toward the range, stays.
        const qint64 n = e.id.toLongLong();
        auto stock = [&] {
            dao::Recordset g = m_db.OpenRecordset(
                QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), QVariantList{n},
                dao::dbOpenSnapshot);
            const QVariant v = g.Eof() ? QVariant() : g.Fields(QStringLiteral("ext_Giacenza")).Value();
            g.Close();
            return v.isNull() ? 0.0 : v.toDouble();
        };
        const double prima = stock();
        const QString mov = SalvaMovimenti(e.id, s, giacenza);
        if (!mov.isEmpty())
            throw Rifiuto{mov, mov.startsWith(QLatin1String("#0060"))};
        const double dopo = stock();
        const RegolaNumero regola = RegolaCasella(kGiacenza).value_or(RegolaNumero::ConSegno());
        if (!std::isfinite(dopo) || (dopo < regola.minimo && dopo < prima) || (dopo > regola.massimo && dopo > prima))
            throw Rifiuto{MessaggioRifiuto(nome(kGiacenza), TestoCifra(dopo), regola), false,
                          QStringLiteral("txt1_%1").arg(kGiacenza)};
    }
    if (s.azzeraGiacenza) {
        const qint64 n = e.id.toLongLong();
        m_db.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = 0 WHERE ext_Id_Prodotto = ?"),
                     QVariantList{n}, dao::dbFailOnError);
        m_db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Prodotto = ?"), QVariantList{n},
                     dao::dbFailOnError);
        giacenza = 0;
    }
    e.giacenza = giacenza;
}

EsitoSalvataggio SalvataggioProdotto::Salva(SchedaProdotto& s, const QString& modoScheda, bool copia,
                                            const QString& id)
{
    EsitoSalvataggio e;
    const EsitoControllo c = ControllaCampiObbligatori(s);
    if (!c.ok()) {
        Messaggio(c.messaggio);
        e.campo = c.campo;
        return e;
    }
    MostraStato(QStringLiteral("349"), true);
    dao::Workspace ws = m_db.workspace();
    EsitoRicalcolo ricalcolo;
    int origine = kPrezzo;
    try {
        // The card's rows and the recipe figures its price changes are one
        // transaction: a failure anywhere leaves the product and every
        // recipe as they were, and a busy archive runs the whole save again.
        InTransazioneIntera(ws, kTentativi, [&] {
            e = EsitoSalvataggio();
            ricalcolo = EsitoRicalcolo();
            scriviProdotto(s, modoScheda, copia, id, e, origine);
            if (cascata) {
                // a recipe figure carried beyond its box names this box
                const OrigineRicalcolo da(0, nome(origine), QStringLiteral("txt1_%1").arg(origine));
                ricalcolo = RicalcolaNelSalvataggio(e.id, m_db);
            }
        });
        e.salvato = true;
    } catch (const Rifiuto& r) {
        MostraBox(r.testo, r.critico ? 16 : 48);
        e.campo = r.campo;
    } catch (const FiguraFuoriCasella& f) {
        // Shown after the rollback: nothing stored, the card kept as typed
        // and the box the figure comes from named. When the recipes' own
        // data already carry a figure beyond its box with the product as it
        // stands, the recipe is the one to correct, not the box just typed.
        MostraStato(QString(), false);
        const std::optional<FiguraFuoriCasella> neiDati =
            e.nuovo || copia || e.id.isEmpty() ? std::nullopt : FiguraOltreNeiDati(e.id, m_db);
        const FiguraFuoriCasella& rifiuto = neiDati ? *neiDati : f;
        MostraBox(rifiuto.testoBox(), rifiuto.stileBox());
        e.campo = rifiuto.campo();
    } catch (const RicalcoloFallito& f) {
        // Shown after the rollback: the recipe that cannot be costed named,
        // or the box of the rewrite that failed.
        MostraStato(QString(), false);
        f.Mostra();
    } catch (const std::exception& x) {
        auto* d = dynamic_cast<const dao::DaoError*>(&x);
        if (d && d->number() == dao::err::DuplicateKey) {
            Messaggio(QStringLiteral("007"));
        } else if (!MostraErroreDetto(x)) {
            // Anything else the archive refused (a trigger another tool
            // left, a type it will not store): the product named, then what
            // was met, the table too, in the user's words.
            MostraStato(QString(), false);
            MostraBox(TestoMessaggio(1057).arg(ValoreMostrato(s.txt1[kDescrizione].trimmed())) + QLatin1Char('\n')
                          + LeggiErrore(x).descrizione,
                      16);
        }
    }
    if (e.salvato) {
        s.eliminazioni.clear();
        s.azzeraGiacenza = false;
        // The base recipes of a circle were left as they stood: named once
        // the save has committed.
        MostraStato(QString(), false);
        AvvisaCircolo(ricalcolo.circolo, m_db);
    }
    MostraStato(QString(), false);
    return e;
}

// ---------------------------------------------------------------- stock, delete

double RicalcolaGiacenza(dao::Database db, const QString& id, bool* scritta)
{
    if (scritta)
        *scritta = false;
    const qint64 n = id.trimmed().toLongLong();
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT SUM(IIf(M_CarScar = 'C', M_Quantita, M_Quantita * -1)) AS Giacenza "
                       "FROM Movimenti WHERE M_Id_Prodotto = ?"),
        QVariantList{n}, dao::dbOpenSnapshot);
    double giacenza = 0;
    if (!rs.Eof()) {
        const QString v = ValoreCampo(rs.Fields(QStringLiteral("Giacenza")));
        if (vb::IsNumeric(v))
            giacenza = vb::CDbl(v);
    }
    rs.Close();
    // a sum of movements beyond what the stock box holds is stored nowhere
    const RegolaNumero regola = RegolaCasella(kGiacenza).value_or(RegolaNumero::ConSegno());
    if (!std::isfinite(giacenza) || giacenza < regola.minimo || giacenza > regola.massimo)
        return giacenza;
    db.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = ? WHERE ext_Id_Prodotto = ?"),
               QVariantList{giacenza, n}, dao::dbFailOnError);
    if (scritta)
        *scritta = true;
    return giacenza;
}

EsitoEliminazione EliminaProdotto(dao::Database db, const QString& id)
{
    qint64 n = 0;
    if (!numeroIntero(id, &n))
        return EsitoEliminazione::NonTrovato;
    try {
        if (!EsisteRiga(db, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"), {n}))
            return EsitoEliminazione::NonTrovato;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(Id_Prodotto) AS N FROM Ingredienti WHERE Id_Prodotto = ?"),
            QVariantList{n}, dao::dbOpenSnapshot);
        const double inRicetta = ValoreCasella(ValoreCampo(rs.Fields(0))).value_or(0);
        rs.Close();
        if (inRicetta > 0) {
            Messaggio(QStringLiteral("005"));
            return EsitoEliminazione::InRicetta;
        }
        // Menu costing reads every line that is not a recipe line ("R") as a
        // product line: those are the ones that use the product.
        rs = db.OpenRecordset(QStringLiteral("SELECT Tipo FROM Menu_Ricette WHERE Id_Ricetta = ?"),
                              QVariantList{n}, dao::dbOpenSnapshot);
        int inMenu = 0;
        while (!rs.Eof()) {
            if (rs.Fields(0).Value().toString() != QLatin1String("R"))
                ++inMenu;
            rs.MoveNext();
        }
        rs.Close();
        if (inMenu > 0) {
            Messaggio(QStringLiteral("045"));
            return EsitoEliminazione::InMenu;
        }
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
        return EsitoEliminazione::Fallito;
    }
    if (Messaggio(QStringLiteral("004"), vbTrue) != vbYes)
        return EsitoEliminazione::Rinunciato;

    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    try {
        transazione.inizia();
        if (!EsisteRiga(db, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"), {n})) {
            transazione.annulla();
            return EsitoEliminazione::NonTrovato;
        }
        db.Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{n});
        db.Execute(QStringLiteral("DELETE FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), QVariantList{n});
        db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Prodotto = ?"), QVariantList{n});
        transazione.conferma();
        return EsitoEliminazione::Eliminato;
    } catch (const std::exception& e) {
        transazione.annulla();
        ErroreCritico(QString(), e);
        return EsitoEliminazione::Fallito;
    }
}

} // namespace products
