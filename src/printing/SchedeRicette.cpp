#include "printing/SchedeRicette.h"
#include "printing/ControlloReport.h"
#include "printing/SchedaRicetta.h"
#include "printing/CostiStampati.h"
#include "printing/StampaReport.h"
#include "platform/report/ReportPreview.h"

#include "costing/RegoleIngredienti.h"
#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "services/Riprova.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// An id of the batch as a number; an id that is no whole number is none.
std::optional<qint64> idNumerico(const QString& testo)
{
    bool ok = false;
    const qint64 v = testo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// A number read from a field; Null and blanks give 0.
double numero(const QVariant& v)
{
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return 0;
    return vb::CDbl(v);
}

// A base recipe's weight as the cost engine reads it: its final weight when
// above 0, else its rows' weight when above 0; none with neither (a 0, an
// empty or unreadable figure, or a negative one left by another tool, never
// counts).
std::optional<double> pesoBase(const QVariant& ottenuto, const QVariant& impiegata)
{
    auto cifra = [](const QVariant& v) -> std::optional<double> {
        if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || !vb::IsNumeric(v))
            return std::nullopt;
        return vb::CDbl(v);
    };
    return costing::PesoRicettaBase({.pesoOttenuto = cifra(ottenuto), .qtaImpiegata = cifra(impiegata), .nutrienti = {}});
}

// Portions as a whole number (halves to the even neighbour); empty is 0.
double porzioniIntere(const QVariant& v)
{
    return std::nearbyint(numero(v));
}

// One card of the batch, as appended to the card list.
struct Riga {
    qint64 idRicetta = 0;
    QVariant porzioni;
    QVariant coperti;
    QVariant pesoRicetta;
    QVariant pesoUtilizzato;
};

class Lotto {
public:
    explicit Lotto(dao::Database db) : m_db(std::move(db)) {}

    void aggiungi(const Riga& r)
    {
        m_db.Execute(QStringLiteral("INSERT INTO [x rptSchedeRicette] (IdRicetta, Porzioni, Coperti, PesoRicetta,"
                                    " PesoUtilizzato) VALUES (?, ?, ?, ?, ?)"),
                     QVariantList{r.idRicetta, r.porzioni, r.coperti, r.pesoRicetta, r.pesoUtilizzato},
                     dao::dbFailOnError);
    }

    // A card of the batch whose base recipes are still to be looked for,
    // with the covers and portions it was printed for.
    void daCercare(qint64 id, const QVariant& coperti, const QVariant& porzioni)
    {
        m_ids.insert(id);
        m_coda.push_back({id, coperti, porzioni});
    }

    void menu(qint64 idMenu)
    {
        dao::Recordset righe = m_db.OpenRecordset(
            QStringLiteral("SELECT Id_Ricetta, Tipo, Porzioni_Coperti FROM Menu_Ricette WHERE Id_Menu = ?"
                           " ORDER BY Posizione, Id_MenuRicetta"),
            QVariantList{idMenu}, dao::dbOpenSnapshot);
        for (; !righe.Eof(); righe.MoveNext()) {
            if (ValoreCampo(righe.Fields(1)) != QLatin1String("R"))
                continue;      // a product line has no card
            // the recipe's number read whole, as the line holds it
            const std::optional<qint64> letto = NumeroChiave(righe.Fields(0).Value());
            if (!letto)
                continue;
            const qint64 id = *letto;
            const QVariant coperti = righe.Fields(2).Value();

            double porzioni = 1;
            dao::Recordset ricetta = m_db.OpenRecordset(
                QStringLiteral("SELECT Porzioni FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{id},
                dao::dbOpenSnapshot);
            if (!ricetta.Eof()) {
                porzioni = porzioniIntere(ricetta.Fields(0).Value());
                // the covers the card of this recipe is printed for
                m_db.Execute(QStringLiteral("UPDATE Ricette SET Coperti = ? WHERE Id_Ricetta = ?"),
                             QVariantList{numero(coperti), id}, dao::dbFailOnError);
            }
            ricetta.Close();
            aggiungi({id, porzioni, coperti, 1.0, 1.0});
            daCercare(id, coperti, porzioni);
        }
        righe.Close();
    }

    void singola(qint64 id)
    {
        double porzioni = 1;
        // A recipe that no longer exists weighs 1; one without a weight
        // gets none, and its card shows its rows as stored.
        std::optional<double> peso = 1.0;
        dao::Recordset ricetta = m_db.OpenRecordset(
            QStringLiteral("SELECT Porzioni, PesoOttenuto, QtaImpiegata FROM Ricette WHERE Id_Ricetta = ?"),
            QVariantList{id}, dao::dbOpenSnapshot);
        if (!ricetta.Eof()) {
            porzioni = porzioniIntere(ricetta.Fields(0).Value());
            peso = pesoBase(ricetta.Fields(1).Value(), ricetta.Fields(2).Value());
        }
        ricetta.Close();

        const bool base = vb::Val(leggiBase(id)) != 0;
        const QVariant pesoScheda = !base ? QVariant(1.0) : peso ? QVariant(*peso) : QVariant();
        aggiungi({id, porzioni, porzioni, pesoScheda, pesoScheda});
        daCercare(id, porzioni, porzioni);
    }

    void ricette(const QString& origine)
    {
        m_db.Execute(QStringLiteral("UPDATE Ricette SET Coperti = null"), dao::dbFailOnError);
        // Every id ends with "~"; a last one without it counts too.
        const QStringList ids = origine.split(QLatin1Char('~'));
        for (const QString& testo : ids) {
            if (testo.trimmed().isEmpty())
                continue;
            if (const auto id = idNumerico(testo))
                aggiungi({*id, QVariant(), QVariant(), QVariant(), QVariant()});
        }
    }

    // The base recipes of the cards, breadth first: a base recipe found in
    // the ingredients of a card gets a card of its own after the cards
    // already listed, scaled to the grams the using recipe needs, with the
    // covers and portions of that recipe; each recipe gets one card only,
    // so a circle of base recipes ends.
    void ricetteBase()
    {
        while (!m_coda.empty()) {
            const InCoda corrente = m_coda.front();
            m_coda.pop_front();
            dao::Recordset ingredienti = m_db.OpenRecordset(
                QStringLiteral("SELECT Ingredienti.Quantita, Prodotti.Id_Base FROM Ingredienti INNER JOIN Prodotti"
                               " ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto"
                               " WHERE Ingredienti.Id_Ricetta = ?"
                               " ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente"),
                QVariantList{corrente.id}, dao::dbOpenSnapshot);
            for (; !ingredienti.Eof(); ingredienti.MoveNext()) {
                const auto idBase = idNumerico(ValoreCampo(ingredienti.Fields(1)));
                if (!idBase || m_ids.contains(*idBase))
                    continue;
                const QVariant quantita = ingredienti.Fields(0).Value();
                Riga r{*idBase, corrente.porzioni, corrente.coperti, QVariant(), 1.0};
                dao::Recordset base = m_db.OpenRecordset(
                    QStringLiteral("SELECT PesoOttenuto, QtaImpiegata FROM Ricette WHERE Id_Ricetta = ?"),
                    QVariantList{*idBase}, dao::dbOpenSnapshot);
                bool senzaPeso = false;
                if (!base.Eof()) {
                    // The weight the base recipe makes, as the cost engine
                    // weighs a base recipe.
                    const std::optional<double> peso = pesoBase(base.Fields(0).Value(), base.Fields(1).Value());
                    if (peso)
                        r.pesoRicetta = *peso;
                    senzaPeso = !peso;
                }
                base.Close();
                if (!quantita.isNull() && !ValoreCampo(quantita).trimmed().isEmpty())
                    r.pesoUtilizzato = numero(quantita) * 1000;     // the grams the using recipe takes
                // A base recipe that weighs nothing cannot be scaled to the
                // grams taken: its card shows its rows as stored, never
                // multiplied by those grams or by the using recipe's covers.
                if (senzaPeso)
                    r = Riga{*idBase, QVariant(), QVariant(), QVariant(), QVariant()};
                aggiungi(r);
                daCercare(*idBase, corrente.coperti, corrente.porzioni);
            }
            ingredienti.Close();
        }
    }

private:
    QString leggiBase(qint64 id)
    {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?"),
                                               QVariantList{id}, dao::dbOpenSnapshot);
        const QString base = rs.Eof() ? QString() : ValoreCampo(rs.Fields(0));
        rs.Close();
        return base;
    }

    struct InCoda {
        qint64 id;
        QVariant coperti;
        QVariant porzioni;
    };
    dao::Database m_db;
    QSet<qint64> m_ids;              // every recipe given a card so far
    std::deque<InCoda> m_coda;       // cards whose base recipes are still to be looked for
};

// The parameters of one card's print: what its quantities were scaled for.
// Coperti: the covers, when they scale the recipe's portions (a menu line,
// or a base recipe needed for one); Porzioni: the portions; PesoDaPreparare:
// the grams of a base recipe to prepare.
QVariantMap parametriScheda(const FattoriScheda& f, const SchedaPreparata& p)
{
    QVariantMap m;
    const bool conCoperti = FattoriScheda::dato(f.coperti)
        && FattoriScheda::valore(f.coperti) != FattoriScheda::valore(f.porzioni);
    m.insert(QStringLiteral("Coperti"), conCoperti ? QVariant(FattoriScheda::valore(f.coperti)) : QVariant());
    m.insert(QStringLiteral("Porzioni"),
             FattoriScheda::dato(f.porzioni) ? QVariant(FattoriScheda::valore(f.porzioni)) : QVariant());
    m.insert(QStringLiteral("PesoDaPreparare"),
             p.pesoDaPreparare && p.scalataPerPeso ? QVariant(*p.pesoDaPreparare) : QVariant());
    if (p.escluso)
        m.insert(QStringLiteral("CostoEscluso"), true);
    return m;
}

} // namespace

QString schede::ListaIdRicette(const QStringList& ids)
{
    QString lista;
    for (const QString& id : ids)
        lista += id + QLatin1Char('~');
    return lista;
}

void PreparaSchedeRicette(const QString& tipo, const QString& origine, const QString& schedeBase, dao::Database db)
{
    // The rows are written in one transaction (many small writes); what was
    // written before a failure stays and is printed.
    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    try {
        transazione.inizia();
        db.Execute(QStringLiteral("DELETE FROM [x rptSchedeRicette]"), dao::dbFailOnError);
        Lotto lotto(db);
        const bool conBase = schedeBase != QLatin1String("0");
        if (tipo == schede::Menu) {
            if (const auto id = idNumerico(origine))
                lotto.menu(*id);
            if (conBase)
                lotto.ricetteBase();
        } else if (tipo == schede::Ricette) {
            lotto.ricette(origine);
        } else if (tipo == schede::Singola) {
            if (const auto id = idNumerico(origine))
                lotto.singola(*id);
            if (conBase)
                lotto.ricetteBase();
        }
    } catch (const std::exception& e) {
        Passo([&] { transazione.conferma(); });
        ErroreCritico(QStringLiteral("#037"), e);
        return;
    }
    transazione.conferma();
}

void StampaSchedeRicette(const QString& nomeReport, bool destinazioneAttuale, dao::Database db)
{
    ControlloReport& controllo = ControlloReport::Istanza();
    const int destinazionePrima = controllo.Destination();
    if (!destinazioneAttuale)
        controllo.setDestination(ControlloReport::Stampante);
    struct Ripristino {
        ControlloReport& c;
        int destinazione;
        ~Ripristino() { c.setDestination(destinazione); }
    } ripristino{controllo, destinazionePrima};

    const QString percorso = G().PercorsoProgramma + nomeReport;
    // The first card is the one asked for (the recipe, the menu's first
    // dish); the base cards that follow it open their previews after it.
    QPointer<QWidget> primaAnteprima;
    const QPointer<QWidget> anteprimaDiPrima = controllo.UltimaAnteprima;
    struct Davanti {
        ControlloReport& c;
        QPointer<QWidget>& prima;
        ~Davanti()
        {
            if (prima && prima != c.UltimaAnteprima)
                report::ReportPreview::bringToFront(qobject_cast<report::ReportPreview*>(prima.data()),
                                                    c.WindowState == 2);
        }
    } davanti{controllo, primaAnteprima};
    // The first card whose cost leaves a product out is named once the
    // cards are printed.
    std::optional<costing::ProdottoEscluso> escluso;
    struct Nomina {
        std::optional<costing::ProdottoEscluso>& e;
        ~Nomina() { stampe::NominaEscluso(e); }
    } nomina{escluso};
    try {
        dao::Recordset lista = db.OpenRecordset(QStringLiteral("x rptSchedeRicette"), dao::dbOpenTable);
        for (; !lista.Eof(); lista.MoveNext()) {
            const QVariant idValore = lista.Fields(QStringLiteral("IdRicetta")).Value();
            const QString id = ValoreCampo(idValore);
            const FattoriScheda fattori{lista.Fields(QStringLiteral("Coperti")).Value(),
                                        lista.Fields(QStringLiteral("Porzioni")).Value(),
                                        lista.Fields(QStringLiteral("PesoRicetta")).Value(),
                                        lista.Fields(QStringLiteral("PesoUtilizzato")).Value()};
            const SchedaPreparata scheda = PreparaScheda(id, fattori, db);
            if (scheda.pesoDaPreparare) {
                // the weight to prepare goes on this card's own row only
                lista.Edit();
                lista.Fields(QStringLiteral("PesoRicetta")) = *scheda.pesoDaPreparare;
                lista.Update();
            }
            if (!scheda.ricettaEsiste)
                continue;
            if (!escluso)
                escluso = scheda.escluso;
            StampaReport(percorso, QStringLiteral("Scheda Ricetta"), QStringLiteral("{Ricette.Id_Ricetta} = ") + id,
                         parametriScheda(fattori, scheda));
            if (!primaAnteprima && controllo.UltimaAnteprima != anteprimaDiPrima)
                primaAnteprima = controllo.UltimaAnteprima;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        lista.Close();
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#050"), e);
    }
}
