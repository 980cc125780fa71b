// The address-book store: the contact checks, the saves of a new, changed and
// copied contact, the value rules and the delete.

#include "AmbienteRiferimento.h"

#include "platform/dao/dao.h"
#include "reference/ArchivioRubrica.h"
#include "services/Lingua.h"

#include <QTest>

using reference::ArchivioRubrica;
using reference::SchedaContatto;
using Esito = reference::ArchivioRubrica::Esito;

namespace {

// Only slots 1 and 2 are filled, surname and first name; a test sets any further slot by its
// number before it checks or saves the card.
SchedaContatto Contatto(const QString& cognome, const QString& nome = QString())
{
    SchedaContatto s;
    s[1] = cognome;
    s[2] = nome;
    return s;
}

} // namespace

class TestArchivioRubrica : public QObject {
    Q_OBJECT
private slots:
    // campo is the card slot the check points at, 1 for the surname, 13 for the VAT number and 14
    // for the fiscal code; -1 goes with an empty messaggio when the card is accepted.
    void verifica_data()
    {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("partitaIva");
        QTest::addColumn<QString>("codiceFiscale");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("campo");

        QTest::newRow("completo") << "Verdi" << "01234567897" << "RSSMRA80A01H501U" << "" << -1;
        QTest::newRow("solo cognome") << "Verdi" << "" << "" << "" << -1;
        QTest::newRow("cognome di spazi") << "   " << "" << "" << "002Cognome" << 1;
        // The surname is judged before the two tax fields: with "123" and "abc" also in the card,
        // the answer is still slot 1.
        QTest::newRow("cognome prima di tutto") << "" << "123" << "abc" << "002Cognome" << 1;
        // The last digit is a check digit. For 0123456789 the digits in odd places add up to 20
        // and the doubled others, less 9 when above 9, to 23; 43 needs a 7 to reach 50, so the 0
        // fails.
        QTest::newRow("partita IVA sbagliata") << "Verdi" << "01234567890" << "" << "39" << 13;
        QTest::newRow("codice fiscale minuscolo") << "Verdi" << "" << "rssmra80a01h501u" << "40" << 14;
        QTest::newRow("codice fiscale nel campo IVA") << "Verdi" << "RSSMRA80A01H501U" << "" << "" << -1;
        QTest::newRow("partita IVA nel campo fiscale") << "Verdi" << "" << "01234567897" << "" << -1;
        // Lower case is refused here too, with the message of the slot the text sits in: 39, not
        // the 40 it gets in slot 14.
        QTest::newRow("codice fiscale nel campo IVA, minuscolo") << "Verdi" << "rssmra80a01h501u" << "" << "39" << 13;
    }
    void verifica()
    {
        QFETCH(QString, cognome);
        QFETCH(QString, partitaIva);
        QFETCH(QString, codiceFiscale);
        SchedaContatto s = Contatto(cognome);
        s[13] = partitaIva;
        s[14] = codiceFiscale;
        const ArchivioRubrica::Verifica v = ArchivioRubrica::VerificaNominativo(s);
        QTEST(v.messaggio, "messaggio");
        QTEST(v.campo, "campo");
    }

    // The missing surname is named in the language in use: English after a
    // switch, the same Italian as ever after the switch back.
    void verificaNellaLingua()
    {
        AmbienteRiferimento a;
        // A failing QCOMPARE returns from the test at once, so the switch back to Italian sits in
        // a destructor; otherwise the tests that follow would run in English. Declared after the
        // environment, it is destroyed before it.
        struct Italiano {
            ~Italiano()
            {
                G().Impostazioni.Lingua = QStringLiteral("Italiano");
                ImpostaLingua();
            }
        } ritorno;
        // The setting is followed by ImpostaLingua() before the check runs, so the message is
        // built under the language just chosen.
        const auto messaggio = [](const char* lingua) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            ImpostaLingua();
            return ArchivioRubrica::VerificaNominativo(Contatto(QString())).messaggio;
        };
        QCOMPARE(messaggio("English"), QStringLiteral("002Surname"));
        QCOMPARE(messaggio("Italiano"), QStringLiteral("002Cognome"));
    }

    void nuovoModificaCopia()
    {
        AmbienteRiferimento a;
        ArchivioRubrica r;
        SchedaContatto s = Contatto(QStringLiteral("Verdi"), QStringLiteral(" Giuseppe "));
        s[0] = QStringLiteral("  Trattoria ");
        s[15] = QStringLiteral("Fornitore di\nfunghi");
        // An empty id with false asks for a new row; the id the store gives it comes back in the
        // result and is what the later saves use.
        const ArchivioRubrica::Risultato nuovo = r.Salva(s, QString(), false);
        QCOMPARE(nuovo.esito, Esito::Salvato);
        QVERIFY(!nuovo.id.isEmpty());
        // The surname, one blank and the first name as typed: the second blank between the words
        // is the one " Giuseppe " starts with.
        QCOMPARE(nuovo.testoNodo, QStringLiteral("Verdi  Giuseppe "));
        // texts as typed, blanks kept; an empty box is an empty text
        QCOMPARE(a.valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Id_Rubrica = ?"), {nuovo.id}).toString(),
                 QStringLiteral("  Trattoria "));
        QCOMPARE(a.valore(QStringLiteral("SELECT Indirizzo FROM Rubrica WHERE Id_Rubrica = ?"), {nuovo.id}),
                 QVariant(QString()));
        // The test put no date in the card, so the store itself has to fill this column.
        QVERIFY(!a.valore(QStringLiteral("SELECT Data FROM Rubrica WHERE Id_Rubrica = ?"), {nuovo.id}).isNull());

        // a change of that contact
        s[1] = QStringLiteral("Verdi Bianchi");
        const ArchivioRubrica::Risultato modifica = r.Salva(s, nuovo.id, false);
        QCOMPARE(modifica.id, nuovo.id);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 1);
        QCOMPARE(r.Carica(nuovo.id)->at(1), QStringLiteral("Verdi Bianchi"));
        QCOMPARE(r.Carica(nuovo.id)->at(15), QStringLiteral("Fornitore di\nfunghi"));

        // copies: the edits go into the copy only, numbered names
        s[8] = QStringLiteral("02 1234");
        // With true, the id names the contact being copied and a new row is written. Both calls
        // pass the same card, so the second finds "Copia di Verdi Bianchi" taken and adds (2).
        const ArchivioRubrica::Risultato c1 = r.Salva(s, nuovo.id, true);
        const ArchivioRubrica::Risultato c2 = r.Salva(s, nuovo.id, true);
        QVERIFY(c1.id != nuovo.id && c2.id != c1.id);
        QCOMPARE(r.Carica(c1.id)->at(1), QStringLiteral("Copia di Verdi Bianchi"));
        QCOMPARE(r.Carica(c2.id)->at(1), QStringLiteral("Copia di Verdi Bianchi (2)"));
        QCOMPARE(r.Carica(c1.id)->at(8), QStringLiteral("02 1234"));
        // The phone number was typed after the last save of the original, so it must not turn up
        // there.
        QCOMPARE(r.Carica(nuovo.id)->at(8), QString());
        QCOMPARE(c2.testoNodo, QStringLiteral("Copia di Verdi Bianchi (2)  Giuseppe "));
    }

    void nonValidoNonScrive()
    {
        AmbienteRiferimento a;
        ArchivioRubrica r;
        SchedaContatto s = Contatto(QStringLiteral("Verdi"));
        // Ten ones ask for the check digit 5 (5 plus 10 makes 15, and 20 is the next ten), so a
        // final 1 is refused.
        s[13] = QStringLiteral("11111111111");
        const auto esito = r.Salva(s, QString(), false);
        QCOMPARE(esito.esito, Esito::NonValido);
        QCOMPARE(esito.verifica.messaggio, QStringLiteral("39"));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 0);
    }

    void modificaDiUnContattoSparito()
    {
        AmbienteRiferimento a;
        ArchivioRubrica r;
        // A number no row has and a text that is no number end the same way, and neither save
        // falls back to adding a contact.
        QCOMPARE(r.Salva(Contatto(QStringLiteral("Rossi")), QStringLiteral("999"), false).esito, Esito::RecordAssente);
        QCOMPARE(r.Salva(Contatto(QStringLiteral("Rossi")), QStringLiteral("x"), false).esito, Esito::RecordAssente);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 0);
    }

    // A write the archive refuses (a surname longer than its column) goes on
    // to the caller and leaves nothing half written: no new row, the stored
    // one as it was, and the next save works.
    void scritturaRifiutataNonLasciaNulla_data()
    {
        QTest::addColumn<bool>("modifica");
        QTest::newRow("nuovo contatto") << false;
        QTest::newRow("modifica di un contatto") << true;
    }
    void scritturaRifiutataNonLasciaNulla()
    {
        QFETCH(bool, modifica);
        AmbienteRiferimento a;
        ArchivioRubrica r;
        const QString id = r.Salva(Contatto(QStringLiteral("Rossi")), QString(), false).id;
        // An empty id makes the refused save an insert, the id of Rossi makes it a change; the
        // rest of the test is shared by both cases.
        const QString idModifica = modifica ? id : QString();

        // One character over the 50 the surname column takes. The contact check does not stop it,
        // so the error comes from the write itself.
        QVERIFY_THROWS_EXCEPTION(dao::DaoError,
                                 r.Salva(Contatto(QString(51, QLatin1Char('x'))), idModifica, false));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 1);
        QCOMPARE(r.Carica(id)->at(1), QStringLiteral("Rossi"));

        const auto dopo = r.Salva(Contatto(QStringLiteral("Verdi")), idModifica, false);
        QCOMPARE(dopo.esito, Esito::Salvato);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), modifica ? 1 : 2);
        QCOMPARE(r.Carica(dopo.id)->at(1), QStringLiteral("Verdi"));
    }

    void alberoEdEliminazione()
    {
        AmbienteRiferimento a;
        // The ids are fixed by hand because the keys and tags below are built from them; the rows
        // are also out of surname order, so the sorting shows.
        a.sql(QStringLiteral("INSERT INTO Rubrica (Id_Rubrica, Cognome, Nome) VALUES"
                             " (4, 'Rossi', 'Mario'), (5, NULL, 'Anna'), (6, ' Bianchi ', NULL)"));
        ArchivioRubrica r;
        const auto nodi = r.CaricaNodi();
        QCOMPARE(nodi.size(), 3);
        QCOMPARE(nodi[0].testo, QStringLiteral(" Anna"));          // a Null surname
        QCOMPARE(nodi[0].chiave, QStringLiteral("I5"));
        // The blank stored before the surname is gone, and a Null first name leaves just one blank
        // after it.
        QCOMPARE(nodi[1].testo, QStringLiteral("Bianchi "));
        QCOMPARE(nodi[2].tag, QStringLiteral("4"));
        QVERIFY(r.Elimina(QStringLiteral("4")));
        // Deleting a row already gone, or no id at all, answers false and throws nothing; the
        // count below shows the other two contacts untouched.
        QVERIFY(!r.Elimina(QStringLiteral("4")));
        QVERIFY(!r.Elimina(QString()));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 2);
        // Lengths are looked up by card slot. A 0 is also what value() gives for a slot that is
        // not there, so the second line cannot tell the two apart.
        QCOMPARE(r.LunghezzeCampi().value(1), 50);   // Cognome
        QCOMPARE(r.LunghezzeCampi().value(15), 0);   // Note, a memo
    }
};

QTEST_MAIN(TestArchivioRubrica)
#include "tst_archiviorubrica.moc"
