#include "lists/CalcoloLista.h"

#include "lists/ElencoMenu.h"
#include "lists/Letture.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <QHash>

namespace lists {

namespace {

// The message entry of a circle of base recipes.
constexpr int MessaggioCiclo = 650;
constexpr int MessaggioBaseSenzaPeso = 1107;
// A menu's recipe whose batch cannot be shared out over the menu's portions.
constexpr int MessaggioRicettaSenzaPorzioni = 1123;
constexpr int MessaggioBanchettoSenzaPorzione = 1124;
// The message entry naming the products counted without a reference weight
// that the list cannot give in its unit.
constexpr int MessaggioNonContabili = 928;
constexpr int MessaggioPesoDiUno = 971;
// Their cost is unknown and the total leaves it out.
constexpr int MessaggioCostoIgnoto = 976;
// The message entry naming the products left out for an incomplete card.
constexpr int MessaggioIncompleti = 949;
// A row whose cost is not known says so in its cost column, and a total
// that leaves such rows out says it beside its figure.
constexpr int MessaggioNonCostato = 1190;
constexpr int MessaggioTotaleParziale = 1191;
// The products counted in pieces without the weight of one while their
// purchase unit holds kilograms, in the words the recipes use for them.
constexpr int MessaggioPezziSenzaPeso = 1192;

QString NomeTabella(Variante v)
{
    return v == Variante::Spesa ? QStringLiteral("x rptSpesamenu") : QStringLiteral("x rptScaricoMenu");
}

// The stops worded by an entry of their own, shown as a warning box.
bool SospensioneInParole(const Sospensione& s)
{
    return s.codice == Sospensione::Ciclo || s.codice == Sospensione::SenzaPeso
        || s.codice == Sospensione::SenzaPorzioni || s.codice == Sospensione::BanchettoSenzaPorzione
        || s.codice == Sospensione::PorzioneNegativa
        || s.codice == Sospensione::PorzioneNulla || s.codice == Sospensione::PesoPorzioneIgnoto;
}

void MostraSospensione(const Sospensione& s)
{
    if (SospensioneInParole(s))
        MostraBox(TestoSospensione(s), 48);
    else
        Messaggio(TestoSospensione(s), false);
}

// Empties the work table and writes the priced rows, in one transaction,
// many rows a statement.
void ScriviTabella(dao::Database& db, Variante variante, const QString& cancella,
                   const QVector<RigaProdotto>& righe, const QVector<Prezzo>& prezzi,
                   const QVariant& idMenuComune)
{
    const bool scarico = variante == Variante::Scarico;
    const QString colonne = QStringLiteral("Id_Prodotto, Id_Menu, Id_Tipo, Id_SottoTipo, DescrizioneT, DescrizioneST, "
                                           "DescrizioneP, Quantita, QuantitaAcq, SiglaUM, Costo")
                            + (scarico ? QStringLiteral(", CodiceBarre, SiglaUMScarico") : QString());
    const QString riga = scarico ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)");
    auto testo = [](const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); };
    // Blocks of a few sizes, so each statement is prepared once.
    static const int misure[] = {64, 8, 1};

    dao::Workspace ws = db.workspace();
    InTransazioneSenzaBox(ws, 0, [&](TransazioneRiprovata&) {
        db.Execute(cancella, dao::dbFailOnError);
        int i = 0;
        while (i < righe.size()) {
            int n = 1;
            for (int m : misure)
                if (righe.size() - i >= m) {
                    n = m;
                    break;
                }
            QStringList segnaposto;
            QVariantList valori;
            for (int k = i; k < i + n; ++k) {
                const RigaProdotto& r = righe[k];
                const Prezzo& p = prezzi[k];
                segnaposto << riga;
                valori << r.idProdotto
                       << (idMenuComune.isValid() ? idMenuComune : QVariant(qint64(NumeroIniziale(r.idMenu))))
                       << r.tipo << r.sottoTipo << testo(r.descrizioneT) << testo(r.descrizioneST)
                       << r.descrizioneP << r.quantita << p.quantitaAcq << p.siglaUM
                       << (p.nonContabile ? QVariant() : QVariant(p.costo));
                if (scarico)
                    valori << r.codiceBarre << p.siglaUMScarico;
            }
            db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES %3")
                           .arg(NomeTabella(variante), colonne, segnaposto.join(QLatin1Char(','))),
                       valori, dao::dbFailOnError);
            i += n;
        }
    });
}

} // namespace

QString TabellaLavoro(Variante variante)
{
    return QLatin1Char('[') + NomeTabella(variante) + QLatin1Char(']');
}

QString TestoSospensione(const Sospensione& s)
{
    if (s.codice == Sospensione::Ciclo)
        return TestoMessaggio(MessaggioCiclo) + s.testo + QLatin1Char('.');
    if (s.codice == Sospensione::SenzaPeso)
        return TestoMessaggio(MessaggioBaseSenzaPeso).arg(ValoreMostrato(s.testo));
    if (s.codice == Sospensione::SenzaPorzioni)
        return TestoMessaggio(MessaggioRicettaSenzaPorzioni).arg(ValoreMostrato(s.testo));
    if (s.codice == Sospensione::BanchettoSenzaPorzione)
        return TestoMessaggio(MessaggioBanchettoSenzaPorzione).arg(ValoreMostrato(s.testo));
    if (s.codice == Sospensione::PorzioneNegativa)
        return TestoMessaggio(MsgPorzioneNegativa).arg(ValoreMostrato(s.testo));
    if (s.codice == Sospensione::PorzioneNulla)
        return TestoMessaggio(MsgPorzioneNulla)
            .arg(ValoreMostrato(s.testo), vb::Format(s.porzioni, QStringLiteral("###,###,##0")));
    if (s.codice == Sospensione::PesoPorzioneIgnoto)
        return TestoMessaggio(MsgPesoPorzioneIgnoto).arg(ValoreMostrato(s.testo), ValoreMostrato(s.prodotto));
    // The last stop has an entry of its own: entry 76, where its code points,
    // is the recipe window's base-recipe notice.
    if (s.codice == 11)
        return QStringLiteral("652") + s.testo;
    return QString::number(s.codice + 50).rightJustified(3, QLatin1Char('0')) + s.testo;
}

EsitoLista CalcolaLista(ParametriLista& par, dao::Database db)
{
    MostraStato(QStringLiteral("188"), true);
    EsitoLista esito;
    const bool scarico = par.variante == Variante::Scarico;
    const QString cancella = QStringLiteral("DELETE FROM ") + TabellaLavoro(par.variante);
    QStringList nonContabili, pezziSenzaPeso, incompleti;
    try {
        // 1. Explosion.
        ArchivioLista archivio(db, scarico);
        Esplosione esplosione(archivio, scarico, par.scopo, par.mascheraBase);
        const QStringList menu = MenuDellElenco(par.unMenu ? BloccoMenu(par.idMenu) : par.selezione);
        QVector<qint64> ids;
        for (const QString& m : menu)
            ids << qint64(NumeroIniziale(m));
        archivio.Precarica(ids);
        const bool eseguita = esplosione.Esegui(menu, &par.idMenu);
        incompleti = esplosione.incompleti();
        if (!eseguita) {
            esito.sospensione = esplosione.sospensione();
            db.Execute(cancella, dao::dbFailOnError);
        } else if (esplosione.righe().isEmpty()) {
            esito.sospensione.codice = 10;
            db.Execute(cancella, dao::dbFailOnError);
        } else {
            // 2. Pricing, each product on its total.
            const QVector<RigaProdotto>& righe = esplosione.righe();
            QVector<Prezzo> prezzi;
            prezzi.reserve(righe.size());
            QHash<qint64, bool> interi;
            for (const RigaProdotto& r : righe) {
                const Prodotto& p = *r.prodotto;
                const QString unita = par.scopo == Scopo::Acquisto ? p.unitaAcquisto : p.unita;
                prezzi << Prezza(r.quantita, par.scopo, p.datiPrezzo(par.scopo, r.tipo),
                                 archivio.unita(unita), par.mascheraBase);
                interi.insert(r.idProdotto, prezzi.back().interi);
                if (prezzi.back().pezzoSenzaPeso) {
                    pezziSenzaPeso << r.descrizioneP;
                } else if (prezzi.back().nonContabile) {
                    // What is missing is the weight of one unit the recipe
                    // counts it in: a litre of oil, a piece of egg.
                    const UnitaMisura* ur = archivio.unita(p.unita);
                    nonContabili << QStringLiteral("%1 (%2 %3)").arg(r.descrizioneP, TestoMessaggio(MessaggioPesoDiUno),
                                                                     ur ? ur->sigla1 : p.unita);
                }
            }

            // 3. The work table; several menus combined are told by minus
            // their covers.
            QVariant idMenuComune;
            if (!par.unMenu && ContaMenu(par.selezione) > 1)
                idMenuComune = -esplosione.totaleCoperti();
            ScriviTabella(db, par.variante, cancella, righe, prezzi, idMenuComune);

            // The list, in the work table's report order.
            const QString mascheraCosto = MascheraCosto(par.mascheraBase);
            // The order of the table's index "Report".
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT Id_Prodotto, DescrizioneT, DescrizioneP, Quantita, QuantitaAcq, SiglaUM, Costo%1 "
                               "FROM %2 ORDER BY DescrizioneT, DescrizioneST, DescrizioneP")
                    .arg(scarico ? QStringLiteral(", CodiceBarre, SiglaUMScarico") : QString(),
                         TabellaLavoro(par.variante)),
                dao::dbOpenSnapshot);
            const dao::Field fId = rs.Fields(QStringLiteral("Id_Prodotto")),
                             fTipo = rs.Fields(QStringLiteral("DescrizioneT")),
                             fProdotto = rs.Fields(QStringLiteral("DescrizioneP")),
                             fQuantita = rs.Fields(QStringLiteral("Quantita")),
                             fQuantitaAcq = rs.Fields(QStringLiteral("QuantitaAcq")),
                             fSigla = rs.Fields(QStringLiteral("SiglaUM")),
                             fCosto = rs.Fields(QStringLiteral("Costo"));
            double totale = 0;
            bool parziale = false;
            QString tipoPrecedente;
            esito.righe.reserve(rs.RecordCount());
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString id = Testo(fId.Value());
                const QString tipo = Testo(fTipo.Value());
                const QString sigla = Testo(fSigla.Value());
                const QVariant costo = fCosto.Value();
                RigaElenco riga;
                riga.chiave = QLatin1Char('P') + id;
                riga.colonne << (tipo != tipoPrecedente ? tipo : QStringLiteral(" "));
                tipoPrecedente = tipo;
                riga.colonne << Testo(fProdotto.Value());
                const bool decimali = MostraDecimali(fQuantita.Value().toDouble(), sigla,
                                                     interi.value(id.toLongLong()));
                riga.colonne << vb::Format(fQuantitaAcq.Value(), decimali ? QStringLiteral("###,##0.000")
                                                                          : QStringLiteral("###,##0"));
                riga.colonne << sigla;
                if (par.nascondiImporti) {
                    riga.colonne << QString() << QString();
                } else if (costo.isNull()) {
                    // A cost that is not known is said to be so, never a 0
                    // nor a blank that reads as nothing to pay.
                    riga.colonne << TestoMessaggio(MessaggioNonCostato) << QString();
                    parziale = true;
                } else {
                    riga.colonne << FormattaNumero(costo, mascheraCosto)
                                 << FormattaNumero(CalcolaImporto(costo, par.fattoreCambio),
                                                   par.mascheraControvalore);
                }
                if (scarico) {
                    riga.colonne << Testo(rs.Fields(QStringLiteral("CodiceBarre")).Value()) << id
                                 << Testo(rs.Fields(QStringLiteral("SiglaUMScarico")).Value());
                }
                totale += LocaleOZero(costo);
                esito.righe << riga;
            }
            rs.Close();
            if (!par.nascondiImporti) {
                esito.totale = FormattaNumero(totale, par.mascheraBase);
                esito.totaleControvalore =
                    FormattaNumero(CalcolaImporto(totale, par.fattoreCambio), par.mascheraControvalore);
                // A total without the rows of unknown cost is not the whole.
                if (parziale) {
                    esito.totale = TestoMessaggio(MessaggioTotaleParziale).arg(esito.totale);
                    esito.totaleControvalore = TestoMessaggio(MessaggioTotaleParziale).arg(esito.totaleControvalore);
                }
            }
            esito.coperti = vb::Format(esplosione.totaleCoperti(), QStringLiteral("###,###"));
        }
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#042"), e);
        esito = EsitoLista();
        esito.errore = true;
        try {
            db.Execute(cancella, dao::dbFailOnError);
        } catch (...) {
        }
    }
    if (!esito.errore && !incompleti.isEmpty())
        MostraBox(TestoMessaggio(MessaggioIncompleti) + incompleti.join(QStringLiteral(", ")) + QLatin1Char('.'), 48);
    if (esito.sospensione.codice == 0 && !esito.errore && !pezziSenzaPeso.isEmpty())
        MostraBox(TestoMessaggio(MessaggioPezziSenzaPeso).arg(pezziSenzaPeso.join(QStringLiteral(", "))), 48);
    if (esito.sospensione.codice != 0)
        MostraSospensione(esito.sospensione);
    else if (!esito.errore && !nonContabili.isEmpty())
        // Their rows stay in the list without a quantity: never a silent 0.
        MostraBox(TestoMessaggio(MessaggioNonContabili) + nonContabili.join(QStringLiteral(", ")) + QLatin1Char('.')
                      + (par.nascondiImporti ? QString() : QLatin1Char(' ') + TestoMessaggio(MessaggioCostoIgnoto)),
                  48);
    MostraStato(QString(), false);
    return esito;
}

} // namespace lists
