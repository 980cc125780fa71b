// The management lookup tables: the rows of each table, the writes of one
// row on the picked row's identity, the code checks and the regions' two
// codes; two rows another tool gave one code each changed and deleted alone.

#include "AmbienteRiferimento.h"

#include "reference/ArchivioTabelle.h"

#include <QTest>

using reference::ArchivioTabelle;
using reference::TabellaGestione;
using Esito = reference::ArchivioTabelle::Esito;

// The scritture data table has an Esito column, and QTest stores its cells through the metatype
// system. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(reference::ArchivioTabelle::Esito)

namespace {

// The reference points into the list TabelleGestione() gives and is good only as long as that
// list. An unknown voce ends the whole run through qFatal, since no test could go on without its
// table.
const TabellaGestione& Tabella(const QString& voce)
{
    for (const TabellaGestione& t : reference::TabelleGestione())
        if (t.voce == voce)
            return t;
    qFatal("no table %s", qPrintable(voce));
}

// The identity of the row listed with that code, as the list holds it: 0
// for no row picked, -1 for a code no row has.
qint64 Riga(AmbienteRiferimento& a, const TabellaGestione& t, const QString& codice)
{
    if (codice.isEmpty())
        return 0;
    // Regions are listed by their text code, so "003" is searched in Id_Regione; the other tables
    // are searched by Codice. The names come from the table's own description, while the code is
    // bound as a value.
    const QVariant v = a.valore(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?")
                                    .arg(t.tabella, t.regioni ? QStringLiteral("Id_Regione") : QStringLiteral("Codice")),
                                {codice});
    return v.isNull() || !v.isValid() ? -1 : v.toLongLong();
}

} // namespace

class TestArchivioTabelle : public QObject {
    Q_OBJECT
private slots:
    void elencoDelleTabelle()
    {
        QStringList voci;
        for (const TabellaGestione& t : reference::TabelleGestione())
            voci << t.voce;
        // The lists are compared item by item, so the order of the tables is held as well as their
        // names.
        QCOMPARE(voci, (QStringList{"DOCUMENTI", "PAGAMENTI", "REGIONI", "RESPONSABILE", "STATI"}));
    }

    void righe()
    {
        AmbienteRiferimento a;
        ArchivioTabelle t;
        const auto regioni = t.CaricaRighe(Tabella(QStringLiteral("REGIONI")));
        QCOMPARE(regioni.size(), 20);
        QCOMPARE(regioni[0].codice, QStringLiteral("001"));
        QCOMPARE(regioni[0].descrizione, QStringLiteral("Piemonte"));
        const auto documenti = t.CaricaRighe(Tabella(QStringLiteral("DOCUMENTI")));
        QCOMPARE(documenti[0].codice, QStringLiteral("1"));
        // The identity a listed row carries is the table's rowid, checked against a direct query;
        // the saves and deletes below rely on it to find their row.
        QCOMPARE(documenti[0].riga, Riga(a, Tabella(QStringLiteral("DOCUMENTI")), QStringLiteral("1")));
        QCOMPARE(regioni[0].riga, Riga(a, Tabella(QStringLiteral("REGIONI")), QStringLiteral("001")));
    }

    // modo is A for an added row and M for a changed one. corrente is the listed code of the row
    // picked before the write, empty for none. verifica runs after the write, and its first value,
    // read as text, must equal atteso, also in the refused cases, where it shows that the table
    // kept its content.
    void scritture_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("corrente");
        QTest::addColumn<Esito>("esito");
        QTest::addColumn<QString>("verifica");      // a query giving the expected text
        QTest::addColumn<QString>("atteso");

        QTest::newRow("aggiunta") << "PAGAMENTI" << "A" << "40" << "Bonifico 60 gg" << ""
                                  << Esito::Fatto << "SELECT Descrizione FROM T_PAGAMENTI WHERE Codice = 40" << "Bonifico 60 gg";
        // The code is read as a number, so 0030 is stored as 30 and the leading zeros are lost.
        QTest::newRow("aggiunta con zeri") << "PAGAMENTI" << "A" << "0030" << "Contanti" << ""
                                           << Esito::Fatto << "SELECT COUNT(*) FROM T_PAGAMENTI WHERE Codice = 30" << "1";
        QTest::newRow("aggiunta di codice usato") << "DOCUMENTI" << "A" << "1" << "Doppio" << ""
                                                  << Esito::CodiceEsistente << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 1"
                                                  << "Documento di trasporto (DDT)";
        // Text that is not wholly a number is refused before any write, and all 12 rows the table
        // starts with are still there.
        QTest::newRow("codice incollato") << "DOCUMENTI" << "A" << "1; DELETE FROM T_DOCUMENTI" << "X" << ""
                                          << Esito::CodiceNonValido << "SELECT COUNT(*) FROM T_DOCUMENTI" << "12";
        // 2147483648 is one past the largest signed 32-bit number. It gets an outcome of its own,
        // apart from text that is no number; the next case takes the largest one and the count
        // goes from 12 to 13.
        QTest::newRow("codice oltre l'archivio") << "DOCUMENTI" << "A" << "2147483648" << "X" << ""
                                                 << Esito::CodiceOltreIlMassimo << "SELECT COUNT(*) FROM T_DOCUMENTI" << "12";
        QTest::newRow("codice all'ultimo dell'archivio") << "DOCUMENTI" << "A" << "2147483647" << "X" << ""
                                                         << Esito::Fatto << "SELECT COUNT(*) FROM T_DOCUMENTI" << "13";
        QTest::newRow("descrizione di spazi") << "STATI" << "A" << "999" << "   " << ""
                                              << Esito::Fatto << "SELECT Descrizione FROM T_STATI WHERE Codice = 999" << "   ";
        // The code typed is the one the row already has, which must not count as a duplicate of
        // itself.
        QTest::newRow("modifica della riga scelta") << "DOCUMENTI" << "M" << "2" << "Fattura accompagnatoria bis" << "2"
                                                    << Esito::Fatto << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                    << "Fattura accompagnatoria bis";
        // An emptied description is stored as NULL, not as an empty text, whereas one made of
        // blanks is kept as typed.
        QTest::newRow("modifica che svuota la descrizione") << "DOCUMENTI" << "M" << "2" << "" << "2"
                                                            << Esito::Fatto << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 2 AND Descrizione IS NULL" << "1";
        // Codes 2 and 50 together still give one row: the picked row moved to its new code and no
        // second row was added beside it.
        QTest::newRow("modifica che cambia il codice") << "DOCUMENTI" << "M" << "50" << "Fattura accompagnatoria" << "2"
                                                       << Esito::Fatto << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice IN (2, 50)" << "1";
        QTest::newRow("modifica col codice di un'altra riga") << "DOCUMENTI" << "M" << "3" << "X" << "2"
                                                              << Esito::CodiceEsistente << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                              << "Fattura accompagnatoria";
        // Code 2 exists, but with no row picked Riga gives 0 and the save is refused: the typed
        // code never serves to choose the row.
        QTest::newRow("modifica senza riga scelta") << "DOCUMENTI" << "M" << "2" << "X" << ""
                                                    << Esito::NessunaRiga << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                    << "Fattura accompagnatoria";
        // Riga finds no code 77 and gives -1, an identity no row has; the change reports the
        // missing row and does not add it.
        QTest::newRow("modifica di una riga sparita") << "DOCUMENTI" << "M" << "77" << "X" << "77"
                                                      << Esito::RecordAssente << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 77" << "0";
        // One typed code fills both columns of a region: 21 goes into Codice as a number and into
        // Id_Regione padded to three digits, "021".
        QTest::newRow("regione nuova: due codici") << "REGIONI" << "A" << "21" << "Sudtirolo" << ""
                                                   << Esito::Fatto << "SELECT Id_Regione FROM T_REGIONI WHERE Codice = 21" << "021";
        // Four digits do not fit the three of Id_Regione, so regions have a lower limit than the
        // other tables, where 2147483647 is still taken.
        QTest::newRow("regione: codice di quattro cifre") << "REGIONI" << "A" << "1000" << "X" << ""
                                                          << Esito::CodiceOltreIlMassimo << "SELECT COUNT(*) FROM T_REGIONI" << "20";
        QTest::newRow("regione modificata per codice di elenco") << "REGIONI" << "M" << "3" << "Lombardia!" << "003"
                                                                 << Esito::Fatto << "SELECT Descrizione FROM T_REGIONI WHERE Id_Regione = '003'"
                                                                 << "Lombardia!";
        // A change of code has to move both columns together, or the listed code and the number
        // would name different regions.
        QTest::newRow("regione ricodificata") << "REGIONI" << "M" << "30" << "Lombardia" << "003"
                                              << Esito::Fatto << "SELECT Id_Regione FROM T_REGIONI WHERE Codice = 30" << "030";
    }
    void scritture()
    {
        QFETCH(QString, voce);
        QFETCH(QString, modo);
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QFETCH(QString, corrente);
        QFETCH(QString, verifica);
        AmbienteRiferimento a;
        ArchivioTabelle t;
        // The identity is taken before the write, because a save may change the very code it is
        // looked up by. It is a plain variable since Salva can write to it.
        qint64 riga = Riga(a, Tabella(voce), corrente);
        QTEST(t.Salva(Tabella(voce), modo, codice, descrizione, riga), "esito");
        QTEST(a.valore(verifica).toString(), "atteso");
        QCOMPARE(a.attese, 0);
    }

    void eliminaLaRigaScelta()
    {
        AmbienteRiferimento a;
        ArchivioTabelle t;
        const TabellaGestione& stati = Tabella(QStringLiteral("STATI"));
        const qint64 riga = Riga(a, stati, QStringLiteral("250"));
        QCOMPARE(t.Elimina(stati, riga), Esito::Fatto);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM T_STATI WHERE Codice = 250")), 0);
        // The same identity, now stale, reports a missing row, while 0 means that nothing was
        // picked; callers can tell the two apart.
        QCOMPARE(t.Elimina(stati, riga), Esito::RecordAssente);
        QCOMPARE(t.Elimina(stati, 0), Esito::NessunaRiga);
        const TabellaGestione& regioni = Tabella(QStringLiteral("REGIONI"));
        QCOMPARE(t.Elimina(regioni, Riga(a, regioni, QStringLiteral("009"))), Esito::Fatto);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM T_REGIONI WHERE Id_Regione = '009'")), 0);
    }

    // Two rows another tool gave one code (the archive's index on the code
    // gone): a change and a delete each touch the row picked, and a new row
    // gets its own identity.
    void righeConLoStessoCodice_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::newRow("pagamenti") << "PAGAMENTI";
        QTest::newRow("regioni") << "REGIONI";
    }
    void righeConLoStessoCodice()
    {
        QFETCH(QString, voce);
        AmbienteRiferimento a;
        const TabellaGestione& tab = Tabella(voce);
        const bool regioni = tab.regioni;
        // The index refuses a repeated code, so it has to go before the two inserts below; a
        // region has a second one on its text code.
        a.sql(QStringLiteral("DROP INDEX \"%1.Codice\"").arg(tab.tabella));
        if (regioni)
            a.sql(QStringLiteral("DROP INDEX \"T_REGIONI.Id_Regione\""));
        // The fragment stops inside the VALUES list and each insert adds the description and the
        // bracket. For payments the first reads INSERT INTO T_PAGAMENTI (Codice, Descrizione)
        // VALUES (900, 'Bonifico A').
        const QString colonne = regioni ? QStringLiteral("(Id_Regione, Codice, Descrizione) VALUES ('900', 900, ")
                                        : QStringLiteral("(Codice, Descrizione) VALUES (900, ");
        a.sql(QStringLiteral("INSERT INTO %1 %2'Bonifico A')").arg(tab.tabella, colonne));
        a.sql(QStringLiteral("INSERT INTO %1 %2'Bonifico B')").arg(tab.tabella, colonne));
        ArchivioTabelle t;
        qint64 rigaA = 0, rigaB = 0;
        // With the code shared, only the description tells the two rows apart, so the identities
        // are picked up by it.
        for (const auto& r : t.CaricaRighe(tab)) {
            if (r.descrizione == QLatin1String("Bonifico A"))
                rigaA = r.riga;
            if (r.descrizione == QLatin1String("Bonifico B"))
                rigaB = r.riga;
        }
        QVERIFY(rigaA > 0 && rigaB > 0 && rigaA != rigaB);
        // Reads the table afresh at each call and sorts the result, so the comparisons do not
        // depend on how rows of equal code are listed.
        const auto descrizioni = [&] {
            QStringList d;
            for (const auto& r : t.CaricaRighe(tab))
                if (r.codice.toInt() == 900)
                    d << r.descrizione;
            d.sort();
            return d;
        };

        // B's description changed, its code kept: B alone changes.
        qint64 riga = rigaB;
        // A also holds 900, yet the save goes through: a code left as it was is not checked
        // against the other rows.
        QCOMPARE(t.Salva(tab, QStringLiteral("M"), QStringLiteral("900"), QStringLiteral("Bonifico B 30 gg"), riga),
                 Esito::Fatto);
        QCOMPARE(riga, rigaB);
        QCOMPARE(descrizioni(), (QStringList{"Bonifico A", "Bonifico B 30 gg"}));
        // B moved to a code of its own: A stays where it was.
        QCOMPARE(t.Salva(tab, QStringLiteral("M"), QStringLiteral("901"), QStringLiteral("Bonifico B"), riga),
                 Esito::Fatto);
        QCOMPARE(descrizioni(), QStringList{"Bonifico A"});
        // Read by code from the table itself, to show that B really arrived at 901 and did not
        // just leave 900.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codice = 901").arg(tab.tabella)), 1);
        // ... and back onto A's code, which another row holds: refused.
        QCOMPARE(t.Salva(tab, QStringLiteral("M"), QStringLiteral("900"), QStringLiteral("Bonifico B"), riga),
                 Esito::CodiceEsistente);
        // After the refusal the same identity still works, and B keeps its code 901.
        QCOMPARE(t.Salva(tab, QStringLiteral("M"), QStringLiteral("901"), QStringLiteral("Bonifico B"), riga),
                 Esito::Fatto);
        // Salva has just refused this move, so plain SQL brings B back to 900 to restore the
        // shared code for the delete. A region needs both columns set.
        a.sql(QStringLiteral("UPDATE %1 SET Codice = 900%2 WHERE rowid = %3")
                     .arg(tab.tabella, regioni ? QStringLiteral(", Id_Regione = '900'") : QString())
                     .arg(rigaB));
        // Deleting A leaves B.
        const int prima = t.CaricaRighe(tab).size();
        QCOMPARE(t.Elimina(tab, rigaA), Esito::Fatto);
        QCOMPARE(descrizioni(), QStringList{"Bonifico B"});
        // Just one row fewer in the whole table: a delete by code would have taken B as well.
        QCOMPARE(t.CaricaRighe(tab).size(), prima - 1);
        QCOMPARE(t.Elimina(tab, rigaA), Esito::RecordAssente);
        // A new row gets its own identity, not B's.
        qint64 nuova = 0;
        // nuova goes in as 0, as an add needs no picked row, and comes out holding the identity of
        // the row just written.
        QCOMPARE(t.Salva(tab, QStringLiteral("A"), QStringLiteral("902"), QStringLiteral("Bonifico C"), nuova),
                 Esito::Fatto);
        QVERIFY(nuova > 0 && nuova != rigaB);
        // Reading the row back through the returned identity proves that it belongs to C, not
        // merely that it differs from B's.
        QCOMPARE(a.valore(QStringLiteral("SELECT Descrizione FROM %1 WHERE rowid = ?").arg(tab.tabella), {nuova})
                     .toString(),
                 QStringLiteral("Bonifico C"));
    }
};

QTEST_MAIN(TestArchivioTabelle)
#include "tst_archiviotabelle.moc"
