#include "products/AggiornamentoPrezzi.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "costing/FigureArchivio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace products {

namespace {

// A box's figure as every number box reads it, 0 when blank. Only a text
// the box's rule took reaches the update; anything else reads 0.
double cifra(const QString& testo)
{
    return NumeroDigitato(testo).value_or(0.0);
}

// A figure as a price shows in a message.
QString TestoPrezzo(double v)
{
    return vb::Format(v, QStringLiteral("###,###,###,###,##0.00"));
}

// A list the final message names: the first items, the others counted
// (one beyond those named is named too: "e altri 1" reads as no Italian).
QString PrimiNominati(const QStringList& voci)
{
    const qsizetype nominati =
        voci.size() == kPrezziLasciatiNominati + 1 ? voci.size() : qsizetype(kPrezziLasciatiNominati);
    QStringList nomi = voci.mid(0, nominati);
    if (voci.size() > nominati)
        nomi << TestoMessaggio(kAltriPrezziLasciati).arg(voci.size() - nominati);
    return nomi.join(QStringLiteral(", "));
}

} // namespace

RegolaNumero RegolaAggiornamento()
{
    // the price's own rule: a bound or an amount is a price, and a new price
    // holds what the card takes
    return figure::RegolaColonna(u"Prodotti", u"Prezzo");
}

SqlAggiornamento CreaSql(const SceltaAggiornamento& s)
{
    SqlAggiornamento q;
    q.sql = QStringLiteral("SELECT Prezzo, Id_Prodotto, Descrizione, PercScarto, PercPerditaPeso FROM Prodotti ");
    QStringList condizioni;
    const QString tipo = s.tipo.trimmed();
    const QString sotto = s.sottoTipo.trimmed();
    if (!tipo.isEmpty()) {
        condizioni << QStringLiteral("Id_Tipo = ?");
        q.parametri << tipo;
        if (!sotto.isEmpty() && sotto != QLatin1String("*")) {
            condizioni << QStringLiteral("Id_SottoTipo = ?");
            q.parametri << sotto;
        }
    }
    if (!s.da.trimmed().isEmpty() && !s.a.trimmed().isEmpty()) {
        condizioni << QStringLiteral("Prezzo >= ?") << QStringLiteral("Prezzo <= ?");
        q.parametri << cifra(s.da) << cifra(s.a);
    }
    if (!condizioni.isEmpty())
        q.sql += QStringLiteral("WHERE ") + condizioni.join(QStringLiteral(" AND "));
    return q;
}

double NuovoPrezzo(double prezzo, const SceltaAggiornamento& s, const QString& mascheraBase)
{
    const double variazione = !s.percentuale.trimmed().isEmpty()
                                  ? prezzo * cifra(s.percentuale) / 100
                                  : cifra(s.valore);
    double nuovo = s.direzione < 0 ? prezzo - variazione : prezzo + variazione;
    const QString maschera = mascheraBase == QLatin1String(".00") ? QStringLiteral(".000") : mascheraBase;
    // No update prices a product at nothing: a new price below a cent, or
    // below the smallest amount the base currency writes (a whole unit when
    // it has no decimals), is that smallest amount, so the menus and recipes
    // it goes into never cost 0.
    const double minimo = std::max(0.01, std::pow(10.0, -CifreMaschera(maschera)));
    if (!(nuovo >= minimo))
        nuovo = minimo;
    return vb::CDbl(FormattaNumero(nuovo, maschera));
}

EsitoAggiornamento ApplicaAggiornamento(const SceltaAggiornamento& s, dao::Database db)
{
    EsitoAggiornamento e;
    // Every box holds a figure its rule takes, or nothing, before anything
    // is asked or changed: the refusal names the box.
    const QString* testi[4] = {&s.percentuale, &s.valore, &s.da, &s.a};
    for (int i = 0; i < 4; ++i) {
        if (const auto rifiuto = RifiutoTesto(s.nomi[i], *testi[i], RegolaAggiornamento())) {
            MostraBox(*rifiuto, 48);
            e.campo = QStringLiteral("txt1_%1").arg(i);
            return e;
        }
    }
    const double p = cifra(s.percentuale);
    const double a = cifra(s.valore);
    const double da = cifra(s.da);
    const double fino = cifra(s.a);
    if (p == 0 && a == 0) {
        Messaggio(QStringLiteral("082"));
        e.campo = QStringLiteral("txt1_0");
        return e;
    }
    // A range needs both its prices: a lower one alone names the upper box
    // it lacks, rather than comparing with an empty one.
    if (!s.da.trimmed().isEmpty() && s.a.trimmed().isEmpty() && da > 0) {
        MostraBox(TestoMessaggio(1019).arg(s.nomi[2], s.nomi[3]), 48);
        e.campo = QStringLiteral("txt1_3");
        return e;
    }
    if (fino < da) {
        Messaggio(QStringLiteral("085") + s.a);
        e.campo = QStringLiteral("txt1_3");
        return e;
    }
    if (s.direzione == 0) {
        MostraBox(TestoMessaggio(621), 48);
        e.campo = QStringLiteral("Option1_0");
        return e;
    }
    if (s.direzione < 0 && p == 100) {
        Messaggio(QStringLiteral("089"));
        e.campo = QStringLiteral("txt1_0");
        return e;
    }
    // No new price may go beyond what a price holds: the one that would is
    // named with the box that gives the change, before anything is asked.
    const SqlAggiornamento q = CreaSql(s);
    {
        std::optional<QString> rifiuto;
        try {
            dao::Recordset rs = db.OpenRecordset(q.sql, q.parametri, dao::dbOpenSnapshot);
            for (; !rs.Eof() && !rifiuto; rs.MoveNext()) {
                const QVariant prezzo = rs.Fields(0).Value();
                // a price that cannot be read fails the update itself
                if (prezzo.isNull())
                    continue;
                const double nuovo = NuovoPrezzo(vb::CDbl(prezzo), s, G().MascheraBase);
                if (!(nuovo <= RegolaAggiornamento().massimo)) {
                    const int casella = s.percentuale.trimmed().isEmpty() ? 1 : 0;
                    e.campo = QStringLiteral("txt1_%1").arg(casella);
                    rifiuto = TestoMessaggio(1020).arg(s.nomi[casella], rs.Fields(2).Value().toString(),
                                                       TestoPrezzo(nuovo), TestoPrezzo(RegolaAggiornamento().massimo));
                }
            }
            rs.Close();
        } catch (const std::exception&) {
            // the update reports what it cannot read, rolling back
        }
        if (rifiuto) {
            MostraBox(*rifiuto, 48);
            return e;
        }
    }
    if (Messaggio(QStringLiteral("087"), vbTrue) != vbYes)
        return e;

    MostraStato(QStringLiteral("197"), true);
    dao::Workspace ws = db.workspace();
    int scelti = 0, contati = 0;
    QStringList lasciati;
    QVector<ProdottoSenzaPrezzo> senzaPrezzo;
    bool fatto = false;
    TransazioneRiprovata transazione(ws, 0);
    try {
        transazione.inizia();
        dao::Recordset rs = db.OpenRecordset(q.sql, q.parametri, dao::dbOpenDynaset);
        while (!rs.Eof()) {
            ++scelti;
            const double prezzo = vb::CDbl(rs.Fields(0).Value());
            const double nuovo = NuovoPrezzo(prezzo, s, G().MascheraBase);
            // A price the step, rounded to the currency's decimals, cannot
            // move the way chosen (0,9 lowered in a currency of no
            // decimals would become 1) is left as it is, and named.
            if (s.direzione < 0 ? !(nuovo < prezzo) : !(nuovo > prezzo)) {
                lasciati << rs.Fields(2).Value().toString().trimmed();
                rs.MoveNext();
                continue;
            }
            ++contati;
            rs.Edit();
            rs.Fields(0) = nuovo;
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
        senzaPrezzo = RicalcolaMenu(db);
        transazione.conferma();
        fatto = true;
    } catch (const costing::RicalcoloFermato& f) {
        // A menu the new prices cannot cost (a recipe leaving a product
        // out, a row without a quantity, no covers, a line without portions):
        // named, nothing changed.
        transazione.annulla();
        MostraStato(QString(), false);
        MostraBox(f.motivo() + QStringLiteral("\n\n") + TestoMessaggio(210), 48);
    } catch (const std::exception& x) {
        transazione.annulla();
        MostraStato(QString(), false);
        ErroreCritico(TestoMessaggio(210), x);
    }
    if (!fatto)
        return e;
    MostraStato(QString(), false);
    // Below the final message: the prices left, then the products the
    // menus' costs count at 0 for want of a price, as the menu window names
    // them.
    QStringList note;
    if (!lasciati.isEmpty()) {
        QStringList nomi;
        for (const QString& nome : std::as_const(lasciati))
            nomi << TestoMessaggio(1017).arg(ValoreMostrato(nome));
        note << TestoMessaggio(kPrezziLasciati).arg(PrimiNominati(nomi));
    }
    if (!senzaPrezzo.isEmpty()) {
        QStringList nomi;
        for (const ProdottoSenzaPrezzo& p : std::as_const(senzaPrezzo))
            nomi << TestoMessaggio(kProdottoNelMenu).arg(ValoreMostrato(p.prodotto), ValoreMostrato(p.menu));
        note << TestoMessaggio(kMenuSenzaPrezzi).arg(PrimiNominati(nomi));
    }
    const QString codice = scelti == 0 ? QStringLiteral("088") : QStringLiteral("083");
    if (note.isEmpty()) {
        Messaggio(codice);
    } else {
        const BoxMessaggio fine = ComponiMessaggio(codice);
        MostraBox(fine.testo + QStringLiteral("\n\n") + note.join(QStringLiteral("\n\n")), fine.stile);
    }
    e.aggiornati = contati;
    e.lasciati = lasciati;
    return e;
}

} // namespace products
