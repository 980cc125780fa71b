// The management lookup tables: the rows of each table, the writes of one
// row on the picked row's code, the code checks and the regions' two codes.

#include "AmbienteRiferimento.h"

#include "reference/ArchivioTabelle.h"

#include <QTest>

using reference::ArchivioTabelle;
using reference::TabellaGestione;
using Esito = reference::ArchivioTabelle::Esito;

Q_DECLARE_METATYPE(reference::ArchivioTabelle::Esito)

namespace {

const TabellaGestione& Tabella(const QString& voce)
{
    for (const TabellaGestione& t : reference::TabelleGestione())
        if (t.voce == voce)
            return t;
    qFatal("no table %s", qPrintable(voce));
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
    }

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
        QTest::newRow("aggiunta con zeri") << "PAGAMENTI" << "A" << "0030" << "Contanti" << ""
                                           << Esito::Fatto << "SELECT COUNT(*) FROM T_PAGAMENTI WHERE Codice = 30" << "1";
        QTest::newRow("aggiunta di codice usato") << "DOCUMENTI" << "A" << "1" << "Doppio" << ""
                                                  << Esito::CodiceEsistente << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 1"
                                                  << "Documento di trasporto (DDT)";
        QTest::newRow("codice incollato") << "DOCUMENTI" << "A" << "1; DELETE FROM T_DOCUMENTI" << "X" << ""
                                          << Esito::CodiceNonValido << "SELECT COUNT(*) FROM T_DOCUMENTI" << "12";
        QTest::newRow("descrizione di spazi") << "STATI" << "A" << "999" << "   " << ""
                                              << Esito::Fatto << "SELECT Descrizione FROM T_STATI WHERE Codice = 999" << "   ";
        QTest::newRow("modifica della riga scelta") << "DOCUMENTI" << "M" << "2" << "Fattura accompagnatoria bis" << "2"
                                                    << Esito::Fatto << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                    << "Fattura accompagnatoria bis";
        QTest::newRow("modifica che svuota la descrizione") << "DOCUMENTI" << "M" << "2" << "" << "2"
                                                            << Esito::Fatto << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 2 AND Descrizione IS NULL" << "1";
        QTest::newRow("modifica che cambia il codice") << "DOCUMENTI" << "M" << "50" << "Fattura accompagnatoria" << "2"
                                                       << Esito::Fatto << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice IN (2, 50)" << "1";
        QTest::newRow("modifica col codice di un'altra riga") << "DOCUMENTI" << "M" << "3" << "X" << "2"
                                                              << Esito::CodiceEsistente << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                              << "Fattura accompagnatoria";
        QTest::newRow("modifica senza riga scelta") << "DOCUMENTI" << "M" << "2" << "X" << ""
                                                    << Esito::NessunaRiga << "SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 2"
                                                    << "Fattura accompagnatoria";
        QTest::newRow("modifica di una riga sparita") << "DOCUMENTI" << "M" << "77" << "X" << "77"
                                                      << Esito::RecordAssente << "SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 77" << "0";
        QTest::newRow("regione nuova: due codici") << "REGIONI" << "A" << "21" << "Sudtirolo" << ""
                                                   << Esito::Fatto << "SELECT Id_Regione FROM T_REGIONI WHERE Codice = 21" << "021";
        QTest::newRow("regione: codice di quattro cifre") << "REGIONI" << "A" << "1000" << "X" << ""
                                                          << Esito::CodiceNonValido << "SELECT COUNT(*) FROM T_REGIONI" << "20";
        QTest::newRow("regione modificata per codice di elenco") << "REGIONI" << "M" << "3" << "Lombardia!" << "003"
                                                                 << Esito::Fatto << "SELECT Descrizione FROM T_REGIONI WHERE Id_Regione = '003'"
                                                                 << "Lombardia!";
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
        QTEST(t.Salva(Tabella(voce), modo, codice, descrizione, corrente), "esito");
        QTEST(a.valore(verifica).toString(), "atteso");
        QCOMPARE(a.attese, 0);
    }

    void eliminaLaRigaScelta()
    {
        AmbienteRiferimento a;
        ArchivioTabelle t;
        const TabellaGestione& stati = Tabella(QStringLiteral("STATI"));
        QCOMPARE(t.Elimina(stati, QStringLiteral("250")), Esito::Fatto);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM T_STATI WHERE Codice = 250")), 0);
        QCOMPARE(t.Elimina(stati, QStringLiteral("250")), Esito::RecordAssente);
        QCOMPARE(t.Elimina(stati, QString()), Esito::NessunaRiga);
        // a region goes by its listed code
        QCOMPARE(t.Elimina(Tabella(QStringLiteral("REGIONI")), QStringLiteral("009")), Esito::Fatto);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM T_REGIONI WHERE Id_Regione = '009'")), 0);
    }
};

QTEST_MAIN(TestArchivioTabelle)
#include "tst_archiviotabelle.moc"
