// The supplier store: codes of new suppliers and copies, the text rule, the
// region and state lookups checked before anything is written, the delete,
// and the retries kept for a busy archive only.

#include "AmbienteRiferimento.h"

#include "reference/ArchivioFornitori.h"
#include "reference/Codici.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "support/FotoArchivio.h"
#include "support/MessaggiSorgente.h"

#include <QTest>

#include <functional>

using reference::ArchivioFornitori;
using reference::SchedaFornitore;
using Esito = reference::ArchivioFornitori::Esito;

// Lets an Esito travel through the QVariant cells of the data tables. The macro has to stand at
// global scope, before the first use of the type as a column, which is why it names the type in
// full.
Q_DECLARE_METATYPE(reference::ArchivioFornitori::Esito)

namespace {

// Fills boxes 0 (code) and 1 (name) and leaves the others empty. The tests reach further boxes by
// index: 2 address, 5 Cap, 7 locality, 8 telephone, 15 notes.
SchedaFornitore Scheda(const QString& codice, const QString& descrizione)
{
    SchedaFornitore s;
    s.txt1[0] = codice;
    s.txt1[1] = descrizione;
    return s;
}

// Fixture the expected numbers depend on: two rows, so a save that adds one makes 3, and 12 as
// highest code, so a copy gets 13. Supplier 7 has a region and a state but no telephone; supplier
// 12 has Null in its optional columns.
void DueFornitori(AmbienteRiferimento& a)
{
    a.sql(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Descrizione, Localita, CodRegione, CodStato) VALUES"
        " (7, 'Caseificio Rossi', 'Parma', '008', 380),"
        " (12, 'Ortofrutta Bianchi', NULL, NULL, NULL)"));
}

} // namespace

// The tests that touch the archive each build their own AmbienteRiferimento, so no row stored by
// one is seen by the next or by the next line of the same data table. Most cases go through Salva,
// whose first argument is the mode: A adds, M changes the supplier given as third argument, CC
// copies it. Outcomes the user can correct come back as an Esito, while engine errors and an
// exhausted numbering come out as exceptions.
class TestArchivioFornitori : public QObject {
    Q_OBJECT
private slots:
    // A code the archive keeps, refused otherwise; `oltre` tells a whole
    // number past the range (said with the range) from no whole number.
    void codiceIntero_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<qint64>("atteso");   // -1: refused
        QTest::addColumn<bool>("oltre");
        QTest::newRow("cifre") << "12" << qint64(12) << false;
        QTest::newRow("zeri iniziali") << "007" << qint64(7) << false;
        QTest::newRow("spazi attorno") << " 15 " << qint64(15) << false;
        // 2147483647 is 2^31-1, the last code accepted; one more is refused and flagged as past
        // the range.
        QTest::newRow("massimo Long") << "2147483647" << qint64(2147483647) << false;
        QTest::newRow("oltre il Long") << "2147483648" << qint64(-1) << true;
        QTest::newRow("dieci nove") << "9999999999" << qint64(-1) << true;
        // Twenty digits do not fit even in 64 bits, so a failed conversion alone cannot tell a
        // number that is too large from text that is no number.
        QTest::newRow("venti cifre") << "99999999999999999999" << qint64(-1) << true;
        QTest::newRow("vuoto") << "" << qint64(-1) << false;
        QTest::newRow("lettera incollata") << "12a" << qint64(-1) << false;
        // The trailing letter decides: this is no whole number, so it is not reported as past the
        // range although its digits are.
        QTest::newRow("lettera dopo un numero troppo grande") << "9999999999a" << qint64(-1) << false;
        QTest::newRow("segno") << "-3" << qint64(-1) << false;
        QTest::newRow("decimali") << "1,5" << qint64(-1) << false;
        QTest::newRow("istruzione incollata") << "1 OR 1=1" << qint64(-1) << false;
    }
    // Checks three functions on the same text. The typing rule differs from the reading rule at
    // two points: an empty box may stand though it is no code, and " 15 " may not stand though it
    // reads as 15.
    void codiceIntero()
    {
        QFETCH(QString, testo);
        QFETCH(qint64, atteso);
        QFETCH(bool, oltre);
        const std::optional<qint64> c = reference::LeggiCodiceIntero(testo);
        // -1 can stand for a refusal because no negative code is accepted, as the "-3" row shows.
        QCOMPARE(c ? *c : qint64(-1), atteso);
        QCOMPARE(reference::CodiceOltreIlMassimo(testo), oltre);
        // what the code box lets stand while typing
        QCOMPARE(reference::TestoCodiceAmmesso(testo), testo.isEmpty() || (c && testo.size() <= 10 && !testo.contains(QLatin1Char(' '))));
    }

    void nuovoFornitore_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("regione");
        QTest::addColumn<QString>("stato");
        QTest::addColumn<Esito>("esito");
        QTest::addColumn<int>("righe");   // suppliers afterwards

        QTest::newRow("nuovo") << "20" << "Toscana" << "Francia" << Esito::Salvato << 3;
        // The zeros are dropped on reading: the supplier is stored and shown as 20, which the
        // common checks of the saved rows rely on.
        QTest::newRow("zeri iniziali") << "0020" << "" << "" << Esito::Salvato << 3;
        QTest::newRow("codice usato") << "12" << "" << "" << Esito::CodiceEsistente << 2;
        QTest::newRow("codice incollato non numerico") << "12 OR 1=1" << "" << "" << Esito::CodiceNonValido << 2;
        QTest::newRow("codice troppo grande") << "9999999999" << "" << "" << Esito::CodiceNonValido << 2;
        // An unknown region refuses the whole save, so the count stays at the two fixture rows.
        QTest::newRow("regione sconosciuta") << "20" << "Atlantide" << "" << Esito::RegioneSconosciuta << 2;
        QTest::newRow("stato sconosciuto") << "20" << "" << "Utopia" << Esito::StatoSconosciuto << 2;
        // The lookups ignore letter case, and must give the same codes as the first row does.
        QTest::newRow("maiuscole e minuscole") << "20" << "TOSCANA" << "francia" << Esito::Salvato << 3;
    }
    void nuovoFornitore()
    {
        QFETCH(QString, codice);
        QFETCH(QString, regione);
        QFETCH(QString, stato);
        AmbienteRiferimento a;
        DueFornitori(a);
        SchedaFornitore s = Scheda(codice, QStringLiteral("Pescheria del porto"));
        s.regione = regione;
        s.stato = stato;

        ArchivioFornitori f;
        // No third argument: a new supplier takes its code from box 0.
        const ArchivioFornitori::Risultato r = f.Salva(QStringLiteral("A"), s);

        QTEST(r.esito, "esito");
        QTEST(a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), "righe");
        QCOMPARE(a.attese, 0);   // nothing was retried
        // The rows expected to save all use code 20, so the queries below can name it outright.
        if (r.esito == Esito::Salvato) {
            QCOMPARE(r.codice, qint64(20));
            QCOMPARE(r.testoNodo, QStringLiteral("20 - Pescheria del porto"));
            // An empty region must be stored as Null, not as an empty text or "0"; Toscana is
            // stored as its code "009".
            QCOMPARE(a.valore(QStringLiteral("SELECT CodRegione FROM Fornitori WHERE Codice = 20")),
                     regione.isEmpty() ? QVariant() : QVariant(QStringLiteral("009")));
            // toInt turns a Null into 0, the value a row without a state is compared with; Francia
            // is stored as 250.
            QCOMPARE(a.valore(QStringLiteral("SELECT CodStato FROM Fornitori WHERE Codice = 20")).toInt(),
                     stato.isEmpty() ? 0 : 250);
            // The insert has to stamp the date of change as well, though the card carries none.
            QVERIFY(!a.valore(QStringLiteral("SELECT DataAgg FROM Fornitori WHERE Codice = 20")).isNull());
        }
    }

    // Saves a card with blanks in various places, looks at the raw columns, then loads it again.
    // Both halves are needed because trimming happens on loading: the address keeps its blanks in
    // the archive and loses them in the card.
    void regolaDelTesto()
    {
        AmbienteRiferimento a;
        DueFornitori(a);
        SchedaFornitore s = Scheda(QStringLiteral("7"), QStringLiteral("   "));
        s.txt1[2] = QStringLiteral("  Via Emilia 3  ");
        s.txt1[15] = QStringLiteral("Consegna il lunedì\nsolo mattina  ");
        s.txt1[7] = QStringLiteral(" Parma ");
        s.txt1[6] = QString();
        s.regione = QStringLiteral("Emilia-Romagna");

        ArchivioFornitori f;
        const auto r = f.Salva(QStringLiteral("M"), s, 7);
        QCOMPARE(r.esito, Esito::Salvato);
        // blanks alone: Null; anything else as typed
        QVERIFY(a.valore(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = 7")).isNull());
        // A supplier without a name still gets a node text, the code and the separator with
        // nothing after them.
        QCOMPARE(r.testoNodo, QStringLiteral("7 - "));
        QCOMPARE(a.valore(QStringLiteral("SELECT Indirizzo FROM Fornitori WHERE Codice = 7")).toString(),
                 QStringLiteral("  Via Emilia 3  "));
        QVERIFY(a.valore(QStringLiteral("SELECT Provincia FROM Fornitori WHERE Codice = 7")).isNull());
        // a change keeps its code whatever box 0 holds
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Codice = 7")), 1);

        // Reloaded: trimmed but the notes, the locality and the hamlet.
        const std::optional<SchedaFornitore> c = f.CaricaFornitore(7);
        QVERIFY(c);
        QCOMPARE(c->txt1[0], QStringLiteral("7"));
        QCOMPARE(c->txt1[2], QStringLiteral("Via Emilia 3"));
        QCOMPARE(c->txt1[7], QStringLiteral(" Parma "));
        QCOMPARE(c->txt1[15], QStringLiteral("Consegna il lunedì\nsolo mattina  "));
        // The name went to the archive as a code and comes back as the name.
        QCOMPARE(c->regione, QStringLiteral("Emilia-Romagna"));
        // The fixture gave supplier 7 state 380; the saved card had no state, so the change
        // cleared it.
        QCOMPARE(c->stato, QString());
        // A code without a row gives an empty optional, so callers must test it before reading the
        // card.
        QVERIFY(!f.CaricaFornitore(99));
    }

    // A supplier another tool stored (blanks around an address, an empty
    // phone, a region whose row is gone, state 0) with its name changed:
    // only the name and the date of the change move, every other column as
    // stored, a 0 no Null and a Null no 0.
    void soloIlNomeCambiato()
    {
        AmbienteRiferimento a;
        // The two rows mirror each other: an empty text in one column and a Null in another, a
        // state 0 in the first and Null in the second. A save that normalised either value would
        // show up as a changed column.
        a.sql(QStringLiteral(
            "INSERT INTO Fornitori (Codice, Descrizione, Indirizzo, Telefono, Fax, Cap, CodRegione, CodStato) VALUES"
            " (30, 'Pescheria Mori', ' Via Po 1 ', '', NULL, '40100', 'ZZZ', 0),"
            " (31, 'Forno Neri', NULL, NULL, NULL, NULL, '', NULL)"));
        ArchivioFornitori f;
        for (const qint64 codice : {30, 31}) {
            const QString dove = QStringLiteral("Codice = %1").arg(codice);
            const supporto::RigaEsatta prima = supporto::LeggiRigaEsatta(QStringLiteral("Fornitori"), dove);
            std::optional<SchedaFornitore> s = f.CaricaFornitore(codice);
            QVERIFY(s);
            // 'ZZZ' has no name to show, so the card holds an empty region, exactly as for the ''
            // of supplier 31. Salva therefore cannot work out the stored code from the card and
            // must leave the column alone when the region was not edited.
            QCOMPARE(s->regione, QString());
            s->txt1[1] += QStringLiteral(" s.r.l.");
            QCOMPARE(f.Salva(QStringLiteral("M"), *s, codice).esito, Esito::Salvato);
            const supporto::RigaEsatta dopo = supporto::LeggiRigaEsatta(QStringLiteral("Fornitori"), dove);
            // Compares column names, not values, so that the two expected changes pass whatever
            // the date is; on failure the message lists the columns that differ.
            QVERIFY2(supporto::NomiCambiati(prima, dopo) == (QStringList{"DataAgg", "Descrizione"}),
                     qPrintable(supporto::ColonneCambiate(prima, dopo).join(QLatin1Char('\n'))));
        }
    }

    void modificaDiUnFornitoreSparito()
    {
        AmbienteRiferimento a;
        DueFornitori(a);
        ArchivioFornitori f;
        // The row goes after the store was created, as if another session had deleted it.
        a.sql(QStringLiteral("DELETE FROM Fornitori WHERE Codice = 12"));
        const auto r = f.Salva(QStringLiteral("M"), Scheda(QStringLiteral("12"), QStringLiteral("X")), 12);
        // A change whose row is gone must not turn into an insert: the count below stays at 1, and
        // a missing row is no reason to retry.
        QCOMPARE(r.esito, Esito::RecordAssente);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), 1);
        QCOMPARE(a.attese, 0);
    }

    // The copy's code: after the highest one the archive's numbering holds,
    // whatever another tool stored beyond it; at its last number the copy is
    // refused as the numbering's end (-1 below), nothing stored.
    void copia_data()
    {
        QTest::addColumn<bool>("vuoto");
        QTest::addColumn<qint64>("piantato");   // another tool's supplier, 0 none
        QTest::addColumn<qint64>("codice");
        // Highest code 12, so the next is 13.
        QTest::newRow("il più alto più uno") << false << qint64(0) << qint64(13);
        QTest::newRow("archivio vuoto") << true << qint64(0) << qint64(1);
        // The planted code still lies in the range, so it counts as the highest and the copy takes
        // the very last number.
        QTest::newRow("piantato a 2^31-2") << false << Q_INT64_C(2147483646) << Q_INT64_C(2147483647);
        // The last number is taken. The next would be 2^31, which the numbering does not hold,
        // although lower codes are free: gaps are not filled.
        QTest::newRow("piantato a 2^31-1") << false << Q_INT64_C(2147483647) << qint64(-1);
        // One past the range, so it is ignored and the highest is again 12. The 2^32+1 row tests
        // the same with a value whose low 32 bits would read as 1.
        QTest::newRow("piantato a 2^31") << false << Q_INT64_C(2147483648) << qint64(13);
        QTest::newRow("piantato a 2^32+1") << false << Q_INT64_C(4294967297) << qint64(13);
    }
    void copia()
    {
        QFETCH(bool, vuoto);
        QFETCH(qint64, piantato);
        QFETCH(qint64, codice);
        AmbienteRiferimento a;
        if (!vuoto)
            DueFornitori(a);
        if (piantato)
            a.sql(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (%1, 'Piantato')").arg(piantato));
        ArchivioFornitori f;
        if (codice < 0) {
            const int prima = a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori"));
            // Asking for the code and saving a copy must both throw; the save is tried too because
            // it has to fail before it writes anything.
            for (const auto& prova : std::initializer_list<std::function<void()>>{
                     [&] { f.ProssimoCodice(); },
                     [&] { f.Salva(QStringLiteral("CC"), Scheda(QStringLiteral("7"), QStringLiteral("Caseificio Rossi")), 7); }}) {
                try {
                    prova();
                    // Reached only when the call above returned without throwing.
                    QFAIL("a code past the numbering given");
                } catch (const dao::NumberingExhausted& e) {
                    // The exception names the table whose numbering ended.
                    QCOMPARE(e.table(), QStringLiteral("Fornitori"));
                }
            }
            QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), prima);
            return;
        }
        // Asking reserves nothing: the save below gets the same code that was told here.
        QTEST(f.ProssimoCodice(), "codice");
        // The copy of the panel as shown (with its unsaved edits), whatever
        // the code box says.
        SchedaFornitore s = Scheda(QStringLiteral("7"), QStringLiteral("Caseificio Rossi"));
        // This telephone is in the card alone, not in row 7, so finding it in the copy proves that
        // the copy is made from the card.
        s.txt1[8] = QStringLiteral("0521 123456");
        // In the empty-archive case there is no supplier 7 at all and the copy still succeeds, so
        // its source row need not exist.
        const auto r = f.Salva(QStringLiteral("CC"), s, 7);
        QCOMPARE(r.esito, Esito::Salvato);
        QTEST(r.codice, "codice");
        // a name of its own: two suppliers of one name are one at a receipt
        QCOMPARE(a.valore(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = ?"), {r.codice}).toString(),
                 QStringLiteral("Copia di Caseificio Rossi"));
        QCOMPARE(a.valore(QStringLiteral("SELECT Telefono FROM Fornitori WHERE Codice = ?"), {r.codice}).toString(),
                 QStringLiteral("0521 123456"));
        // With an empty archive there is no source row to compare.
        if (!vuoto) {
            // the source row stays as it was
            QVERIFY(a.valore(QStringLiteral("SELECT Telefono FROM Fornitori WHERE Codice = 7")).isNull());
            QCOMPARE(a.valore(QStringLiteral("SELECT CodRegione FROM Fornitori WHERE Codice = 7")).toString(),
                     QStringLiteral("008"));
        }
    }

    // A supplier's name under the names' rule: stored trimmed; one that
    // another supplier bears (same letters, other case, a trailing blank)
    // refused naming the other by its code, nothing written. A name an
    // older archive left on two suppliers is not asked again on a save that
    // leaves it as it is.
    void unNomeUnFornitore_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<qint64>("codice");       // the supplier changed, or the new one's code
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("salvato");     // "" when refused
        QTest::newRow("nuovo, stesse lettere") << "A" << qint64(20) << "Caseificio Rossi" << "";
        QTest::newRow("nuovo, altre maiuscole") << "A" << qint64(20) << "CASEIFICIO rossi" << "";
        QTest::newRow("nuovo, spazio in coda") << "A" << qint64(20) << "Caseificio Rossi " << "";
        // The blanks are cut from both ends before storing, unlike those of an address, which are
        // stored as typed.
        QTest::newRow("nuovo, nome suo tagliato") << "A" << qint64(20) << " Latteria Verdi  " << "Latteria Verdi";
        QTest::newRow("rinominato come un altro") << "M" << qint64(12) << "caseificio rossi" << "";
        // Suppliers 40 and 41 bear one name under the rule. Saving 40 with its name unchanged must
        // pass, or old archives could not be edited.
        QTest::newRow("omonimo di un archivio vecchio lasciato") << "M" << qint64(40) << "Forno Neri" << "Forno Neri";
        // The copy is given its prefix before the name is checked; under the bare name it would
        // collide with its own source.
        QTest::newRow("copia") << "CC" << qint64(7) << "Caseificio Rossi" << "Copia di Caseificio Rossi";
    }
    void unNomeUnFornitore()
    {
        QFETCH(QString, modo);
        QFETCH(qint64, codice);
        QFETCH(QString, nome);
        QFETCH(QString, salvato);
        AmbienteRiferimento a;
        DueFornitori(a);
        // Written straight to the engine, since Salva would refuse the second of these names.
        a.sql(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (40, 'Forno Neri'), (41, 'FORNO NERI ')"));
        const QStringList sorgente = supporto::TestiSorgente(1);
        // Pads the list so that the indexed assignments below fall inside it.
        while (G().TestiMessaggi.size() < sorgente.size())
            G().TestiMessaggi << QString();
        for (int n : {MsgVoceDistinta, MsgNomeFornitorePortato})
            G().TestiMessaggi[n] = sorgente.value(n);
        // Takes the four existing suppliers column by column, to prove after a refusal that none
        // was touched.
        const auto righe = [] {
            std::vector<supporto::RigaEsatta> r;
            for (int c : {7, 12, 40, 41})
                r.push_back(supporto::LeggiRigaEsatta(QStringLiteral("Fornitori"), QStringLiteral("Codice = %1").arg(c)));
            return r;
        };
        const auto prima = righe();
        const int quanti = a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori"));
        ArchivioFornitori f;
        // A new supplier starts from a bare card; a change or a copy starts from the stored one,
        // so that only the name differs. The codes used there, 7, 12 and 40, exist, so the
        // optional can be read directly.
        SchedaFornitore s = modo == QLatin1String("A") ? Scheda(QString::number(codice), nome) : *f.CaricaFornitore(codice);
        s.txt1[1] = nome;
        // 0 means that no existing supplier is being changed.
        const auto r = f.Salva(modo, s, modo == QLatin1String("A") ? 0 : codice);
        if (salvato.isEmpty()) {
            QCOMPARE(r.esito, Esito::NomeEsistente);
            // The message is built in two steps: the inner text names the bearer by name and code,
            // the outer one puts it beside the typed name, trimmed. The refused rows all collide
            // with supplier 7, hence the fixed "Caseificio Rossi" and "7".
            QCOMPARE(r.rifiuto, TestoMessaggio(MsgNomeFornitorePortato)
                                    .arg(nome.trimmed(), TestoMessaggio(MsgVoceDistinta)
                                                             .arg(QStringLiteral("Caseificio Rossi"), QStringLiteral("7"))));
            // The count rules out an added row, the comparison below a changed one.
            QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), quanti);
            QVERIFY(righe() == prima);
            return;
        }
        QCOMPARE(r.esito, Esito::Salvato);
        // Read by the code the save returned, because the copy's code is new and not in the table.
        QCOMPARE(a.valore(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = ?"), {r.codice}).toString(),
                 salvato);
    }

    void elimina()
    {
        AmbienteRiferimento a;
        DueFornitori(a);
        // Product 1 refers to supplier 7, which is about to be deleted.
        a.sql(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione) VALUES (1, 'Parmigiano');"
                             "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodFornitore) VALUES (1, 7)"));
        ArchivioFornitori f;
        // Salvato is also the outcome of a delete that succeeded.
        QCOMPARE(f.Elimina(7), Esito::Salvato);
        QVERIFY(!f.EsistenzaCodice(7));
        QVERIFY(f.EsistenzaCodice(12));
        // references are not looked at
        QCOMPARE(a.conta(QStringLiteral("SELECT ext_CodFornitore FROM Prodotti_Ext WHERE ext_Id_Prodotto = 1")), 7);
        // A second delete finds no row and says so, instead of passing as done.
        QCOMPARE(f.Elimina(7), Esito::RecordAssente);
    }

    void nodi()
    {
        AmbienteRiferimento a;
        DueFornitori(a);
        // SQLite sorts Null before any text, so this nameless supplier is expected as the first
        // node.
        a.sql(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (3, NULL)"));
        ArchivioFornitori f;
        const auto n = f.CaricaNodi(QStringLiteral("SELECT * FROM FORNITORI ORDER BY Descrizione"));
        QCOMPARE(n.size(), 3);
        // A node's key is K followed by the code; CodiceDaChiave takes the code back out and gives
        // an empty text for a key of another form, such as the root's.
        QCOMPARE(n[0].chiave, QStringLiteral("K3"));
        QCOMPARE(n[0].testo, QStringLiteral("3 - "));
        QCOMPARE(n[1].chiave, QStringLiteral("K7"));
        QCOMPARE(n[1].testo, QStringLiteral("7 - Caseificio Rossi"));
        QCOMPARE(ArchivioFornitori::CodiceDaChiave(QStringLiteral("K12")), QStringLiteral("12"));
        QCOMPARE(ArchivioFornitori::CodiceDaChiave(QStringLiteral("Radice")), QString());
    }

    void verificaELookup_data()
    {
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("atteso");
        // For a town the answer is its province, not its name.
        QTest::newRow("provincia del comune") << "Parma" << "T_COMUNI" << "PR";
        QTest::newRow("comune senza maiuscole") << "bologna" << "T_COMUNI" << "BO";
        QTest::newRow("comune sconosciuto") << "Vattelapesca" << "T_COMUNI" << "";
        // For a region or a state the answer is the name as the archive spells it, so "toscana"
        // comes back as "Toscana".
        QTest::newRow("regione") << "toscana" << "T_REGIONI" << "Toscana";
        QTest::newRow("stato") << "Francia" << "T_STATI" << "Francia";
        // The apostrophe must not end the SQL text early.
        QTest::newRow("apice") << "Valle d'Aosta" << "T_REGIONI" << "Valle d'Aosta";
        // A table that is none of the lookups gives an empty answer, not an error.
        QTest::newRow("altra tabella") << "Parma" << "Fornitori" << "";
    }
    void verificaELookup()
    {
        QFETCH(QString, descrizione);
        QFETCH(QString, tabella);
        AmbienteRiferimento a;
        ArchivioFornitori f;
        QTEST(f.Verifica(descrizione, tabella), "atteso");
    }

    void codiciDeiLookup()
    {
        AmbienteRiferimento a;
        ArchivioFornitori f;
        // No region chosen gives "0", which is different from an unknown name, where the optional
        // is empty; Salva needs the difference to refuse the second and accept the first.
        QCOMPARE(f.LeggiCodiceRegione(QString()), std::optional<QString>(QStringLiteral("0")));
        // Region codes are text, and their leading zeros count.
        QCOMPARE(f.LeggiCodiceRegione(QStringLiteral("Valle d'Aosta")), std::optional<QString>(QStringLiteral("002")));
        QCOMPARE(f.LeggiCodice(QStringLiteral("T_STATI"), QStringLiteral("Germania")),
                 std::optional<QString>(QStringLiteral("276")));
        QVERIFY(!f.LeggiCodice(QStringLiteral("T_STATI"), QStringLiteral("Atlantide")));
        // The lengths are keyed by the index of the card's box, not by column name.
        const QHash<int, int> l = f.LunghezzeCampi();
        QCOMPARE(l.value(1), 100);   // Descrizione
        // The limit that the 14-character Cap of the next test exceeds.
        QCOMPARE(l.value(5), 10);    // Cap
        QCOMPARE(l.value(13), 16);   // PIvaCodFiscale
    }

    // Another session holding the archive: the save waits and tries again;
    // a value that does not fit is reported at once. (The lock is found at
    // once, so that the retry, not the engine's own wait, is what runs.)
    void soloLArchivioOccupatoSiRiprova()
    {
        AmbienteRiferimento a;
        DueFornitori(a);
        sqlite3_busy_timeout(G().DB.handle(), 0);
        // A workspace of its own gives a second connection, without which there would be no other
        // session to hold the lock.
        dao::Workspace altro(QStringLiteral("Altro"));
        dao::Database db2 = altro.OpenDatabase(a.archivio(), PasswordArchivio());
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
        // write, and the save would find the archive free.
        supporto::EseguiGrezzo(db2, QStringLiteral("BEGIN IMMEDIATE"));
        int prove = 0;
        // Replaces the counter installed by the environment. The first wait releases the lock, so
        // the second attempt succeeds: one wait, two attempts.
        ImpostaAttesaRiprova([&](double) {
            if (++prove == 1)
                supporto::EseguiGrezzo(db2, QStringLiteral("COMMIT"));
        });
        ArchivioFornitori f;
        const auto r = f.Salva(QStringLiteral("A"), Scheda(QStringLiteral("30"), QStringLiteral("Enoteca")));
        QCOMPARE(r.esito, Esito::Salvato);
        QCOMPARE(prove, 1);
        QVERIFY(f.EsistenzaCodice(30));

        // Starts the count again for the second half, where no wait is expected.
        prove = 0;
        SchedaFornitore lunga = Scheda(QStringLiteral("31"), QStringLiteral("Enoteca del porto"));
        lunga.txt1[5] = QStringLiteral("12345678901234");   // Cap holds 10
        // The error leaves Salva as an exception, not as an Esito, and without a retry, since
        // waiting would not make the value fit.
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, f.Salva(QStringLiteral("A"), lunga));
        QCOMPARE(prove, 0);
        QVERIFY(!f.EsistenzaCodice(31));
        // The second session is closed before the environment closes the archive it shares.
        db2.Close();
        altro.Close();
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_MAIN(TestArchivioFornitori)
#include "tst_archiviofornitori.moc"
