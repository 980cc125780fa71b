// The import: hostile packages refused before any write, the matching by
// description (dated names, overwriting, products, base-recipe links in
// either order), photos that never replace another recipe's, the suggested
// wine, the cost cascade, and a failure at any write leaving every table.

#include "support/Tempi.h"
#include "exchange/BancoScambio.h"
#include "exchange/ComandiScambio.h"
#include "exchange/frmImporta.h"
#include "ui_frmImporta.h"

#include "costing/Costi.h"
#include "support/Archivi.h"
#include "support/CucinaEsempio.h"
#include "support/GiornalePiantato.h"
#include "support/Lingue.h"
#include "platform/zip/Zip.h"
#include "platform/zip/ZipGrezzo.h"
#include "services/Formato.h"
#include "support/Attese.h"

#include "services/Lingua.h"
#include "services/NomiArchivio.h"
#include "services/Impostazioni.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

using namespace scambio;

namespace {

// Runs raw statements on the unpacked package database (keyed with the
// archive password).
void ModificaPacchetto(const QString& sql)
{
    dao::Workspace ws(QStringLiteral("Modifica"));
    dao::Database x = ws.OpenDatabase(PercorsoDatabaseScambio(), PasswordArchivio());
    char* errore = nullptr;
    const int rc = sqlite3_exec(x.handle(), sql.toUtf8().constData(), nullptr, nullptr, &errore);
    const QString testo = errore ? QString::fromUtf8(errore) : QString();
    sqlite3_free(errore);
    x.Close();
    ws.Close();
    QVERIFY2(rc == SQLITE_OK, qPrintable(testo));
}

// Every file under `radice` but those under `tranne`, with its content's
// digest: what a refused package must leave as it was.
QMap<QString, QByteArray> Impronte(const QString& radice, const QString& tranne)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QDir::cleanPath(f).startsWith(QDir::cleanPath(tranne) + u'/'))
            continue;
        QFile file(f);
        out.insert(f, file.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                          : QByteArray("?"));
    }
    return out;
}

} // namespace

class TestImportazione : public QObject {
    Q_OBJECT
    std::unique_ptr<BancoScambio> b;

    // A small package: Pasta (using base recipe Ragù and the product Sale,
    // suggesting the wine Barolo) and the base recipe itself.
    void pacchettoPiccolo(bool baseDopo = false)
    {
        b->usa(BancoScambio::Origine);
        const qint64 sale = b->prodotto({{"Descrizione", "Sale"}, {"Prezzo", 1.0}});
        const qint64 vino = b->prodotto({{"Descrizione", "Barolo"}, {"Prezzo", 20.0}});
        qint64 pasta = 0, ragu = 0;
        if (baseDopo)   // the recipe that uses the base recipe comes first in the package
            pasta = b->ricetta({{"Descrizione", "Pasta"}, {"CostoPorzione", 2.5}, {"VinoConsigliato", vino}}, {{sale, 0.01}}, "020", "FOTO-PASTA");
        ragu = b->ricetta({{"Descrizione", "Ragù"}, {"CostoKg", 9.0}}, {{sale, 0.02}}, "200");
        const qint64 pr = b->valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(ragu)}).toLongLong();
        if (baseDopo)
            b->db().Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) VALUES (?, ?, 0.2, 2)", {pasta, pr});
        else
            pasta = b->ricetta({{"Descrizione", "Pasta"}, {"CostoPorzione", 2.5}, {"VinoConsigliato", vino}}, {{sale, 0.01}, {pr, 0.2}}, "020", "FOTO-PASTA");
        QCOMPARE(b->esporta({pasta}), 1);
    }

    // The same package, made once for the whole table of hostile cases.
    void pacchettoPiccoloRiusato()
    {
        static QByteArray fatto;
        if (fatto.isEmpty()) {
            pacchettoPiccolo();
            QFile f(b->pacchetto());
            QVERIFY(f.open(QIODevice::ReadOnly));
            fatto = f.readAll();
            return;
        }
        QFile f(b->pacchetto());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fatto);
    }

private slots:
    void init() { b = std::make_unique<BancoScambio>(); }
    void cleanup() { b.reset(); }

    void nomeDatatoEntraNellaDescrizione()
    {
        const QDate oggi(2026, 12, 13);
        const QString data = vb::Format(oggi, QStringLiteral("Short Date"));
        QCOMPARE(NomeDatato(QStringLiteral("Pasta"), oggi), QStringLiteral("Pasta-") + data);
        const QString lungo(120, QLatin1Char('x'));
        const QString datato = NomeDatato(lungo, oggi);
        QVERIFY(datato.size() <= 100);
        QVERIFY(datato.startsWith(QString(std::min<int>(91, 99 - int(data.size())), QLatin1Char('x')) + "-"));
    }

    void pacchettiOstili_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("motivo");
        QTest::newRow("vista") << "CREATE VIEW Altro AS SELECT * FROM Ricette" << 907;
        QTest::newRow("trigger") << "CREATE TRIGGER t AFTER INSERT ON Ricette BEGIN DELETE FROM Prodotti; END" << 907;
        QTest::newRow("tabella mancante") << "DROP TABLE Esecuzioni" << 825;
        QTest::newRow("tabella come vista") << "DROP TABLE Esecuzioni; CREATE VIEW Esecuzioni AS SELECT * FROM Ricette" << 907;
        QTest::newRow("tipo di colonna") << "ALTER TABLE Prodotti RENAME TO P2; CREATE TABLE Prodotti AS SELECT * FROM P2; DROP TABLE P2" << 907;
        QTest::newRow("chiave ripetuta") << "DROP INDEX \"Ricette.Id_Ricetta\"; INSERT INTO Ricette (Id_Ricetta, Descrizione) SELECT Id_Ricetta, 'Doppia' FROM Ricette LIMIT 1" << 828;
        QTest::newRow("chiave nulla") << "INSERT INTO Esecuzioni (Id_Esecuzione, Id_Ricetta) VALUES (NULL, 1)" << 828;
        QTest::newRow("testo troppo lungo") << "UPDATE Ricette SET Chef = printf('%.150c', 'x')" << 829;
        QTest::newRow("testo in un numero") << "UPDATE Ingredienti SET Quantita = 'molta'" << 829;
        QTest::newRow("data non valida") << "UPDATE Ricette SET Data = 'ieri'" << 829;
        QTest::newRow("descrizione vuota") << "UPDATE Prodotti SET Descrizione = '   ' WHERE Id_Base IS NULL OR Id_Base = ''" << 830;
        QTest::newRow("nome di foto con percorso") << "UPDATE Fotografie SET NomeFile = '../../evil.jpg'" << 831;
    }
    void pacchettiOstili()
    {
        QFETCH(QString, sql);
        QFETCH(int, motivo);
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto(sql);
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(true);
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        QCOMPARE(b->boxes.size(), 1);
        QVERIFY2(b->boxes.first().testo.startsWith(TestoMessaggio(221) + TestoMessaggio(motivo)),
                 qPrintable(b->boxes.first().testo));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
    }

    // Figures beyond the box that shows them in this program, in each of
    // the tables a cook edits: the package is refused whole at its check,
    // named by its record and field in either language, the archive as it
    // was. Figures at the boxes' limits are imported.
    void figureOltreCasella_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabella");    // "" for a package imported
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("valore");
        const QString sale = QStringLiteral(" WHERE Descrizione = 'Sale'");
        const QString pasta = QStringLiteral(" WHERE Descrizione = 'Pasta'");
        QTest::newRow("sconto del 150 %") << "UPDATE Prodotti SET PercSconto = 150" + sale << "Prodotti" << "PercSconto" << "Sale" << 150.0;
        QTest::newRow("sconto sotto -100 %") << "UPDATE Prodotti SET PercSconto = -101" + sale << "Prodotti" << "PercSconto" << "Sale" << -101.0;
        QTest::newRow("scarto oltre il prodotto") << "UPDATE Prodotti SET PercScarto = 100.5" + sale << "Prodotti" << "PercScarto" << "Sale" << 100.5;
        QTest::newRow("prezzo oltre la casella") << "UPDATE Prodotti SET Prezzo = 2e14" + sale << "Prodotti" << "Prezzo" << "Sale" << 2e14;
        QTest::newRow("calorie negative") << "UPDATE Prodotti SET KiloCalorie = -5" + sale << "Prodotti" << "KiloCalorie" << "Sale" << -5.0;
        QTest::newRow("food cost negativo") << "UPDATE Ricette SET DoruVaze = -1" + pasta << "Ricette" << "DoruVaze" << "Pasta" << -1.0;
        QTest::newRow("IVA del 101 %") << "UPDATE Ricette SET AliquotaIVA = 101" + pasta << "Ricette" << "AliquotaIVA" << "Pasta" << 101.0;
        QTest::newRow("ricarico sotto -100 %") << "UPDATE Ricette SET Ricarico = -150" + pasta << "Ricette" << "Ricarico" << "Pasta" << -150.0;
        QTest::newRow("prezzo di vendita oltre la casella") << "UPDATE Ricette SET PrezzoVPorzione = 2e9" + pasta << "Ricette" << "PrezzoVPorzione" << "Pasta" << 2e9;
        QTest::newRow("porzioni negative") << "UPDATE Ricette SET Porzioni = -4" + pasta << "Ricette" << "Porzioni" << "Pasta" << -4.0;
        QTest::newRow("quantità negativa")
            << "UPDATE Ingredienti SET Quantita = -0.5 WHERE Id_Ricetta = (SELECT Id_Ricetta FROM Ricette" + pasta
                   + ") AND Id_Prodotto = (SELECT Id_Prodotto FROM Prodotti" + sale + ")"
            << "Ingredienti" << "Quantita" << "Pasta / Sale" << -0.5;
        QTest::newRow("quantità oltre la casella")
            << "UPDATE Ingredienti SET Quantita = 2e9 WHERE Id_Ricetta = (SELECT Id_Ricetta FROM Ricette" + pasta
                   + ") AND Id_Prodotto = (SELECT Id_Prodotto FROM Prodotti" + sale + ")"
            << "Ingredienti" << "Quantita" << "Pasta / Sale" << 2e9;
        QTest::newRow("ai limiti delle caselle")
            << "UPDATE Prodotti SET PercSconto = 100, PercScarto = 100" + sale + "; UPDATE Ricette SET AliquotaIVA = 100, DoruVaze = 0" + pasta
                   + "; UPDATE Ingredienti SET Quantita = 0 WHERE Id_Ricetta = (SELECT Id_Ricetta FROM Ricette" + pasta + ")"
            << "" << "" << "" << 0.0;
    }
    void figureOltreCasella()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, record);
        QFETCH(double, valore);
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto(sql);
        if (tabella.isEmpty()) {
            b->azzera();
            ImportazioneRicette i(true);
            QCOMPARE(i.ImportaRicette(), 2);
            QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
            QCOMPARE(b->valore("SELECT AliquotaIVA FROM Ricette WHERE Descrizione = 'Pasta'").toDouble(), 100.0);
            QCOMPARE(b->valore("SELECT Count(*) FROM Ingredienti i JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta "
                               "WHERE r.Descrizione = 'Pasta' AND i.Quantita = 0").toInt(), 2);
            return;
        }
        for (const char* lingua : supporto::kLingue) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            CaricaMessaggi();
            ImpostaLingua();
            // a refused package leaves nothing in the work folder: unpacked
            // again for the second language
            if (!QFileInfo::exists(PercorsoDatabaseScambio())) {
                QVERIFY(b->spacchetta(BancoScambio::Destinazione));
                ModificaPacchetto(sql);
            }
            const QStringList prima = b->tabelle();
            b->azzera();
            ImportazioneRicette i(true);
            QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
            QCOMPARE(b->boxes.size(), 1);
            const QString testo = b->boxes.first().testo;
            // the refusal, the record, the box's caption (not the column's
            // name where the program shows one), the figure, in words
            QVERIFY2(testo.startsWith(TestoMessaggio(221) + TestoMessaggio(829)), qPrintable(testo));
            // the record in the cook's words and quotation marks, never the
            // archive's table
            const bool inglese = QLatin1String(lingua) == QLatin1String("English");
            const QString virgolettato = inglese ? QStringLiteral("“") + record + QStringLiteral("”")
                                                 : QStringLiteral("«") + record + QStringLiteral("»");
            QVERIFY2(testo.contains(NomeTabellaPacchetto(tabella) + QLatin1Char(' ') + virgolettato), qPrintable(testo));
            QVERIFY2(NomeTabellaPacchetto(tabella) != tabella && !testo.contains(tabella + QLatin1Char(' ')),
                     qPrintable(testo));
            QVERIFY2(!inglese || (!testo.contains(QStringLiteral("«")) && !testo.contains(QStringLiteral("»"))),
                     qPrintable(testo));
            QVERIFY2(testo.contains(NomeColonnaPacchetto(tabella, colonna)), qPrintable(testo));
            QVERIFY2(testo.contains(TestoFiguraPacchetto(valore, tabella, colonna)), qPrintable(testo));
            const QString frase = TestoMessaggio(1113).section(QStringLiteral("%4"), 1).section(QLatin1Char('('), 0, 0).trimmed();
            QVERIFY(frase.size() > 10);
            QVERIFY2(testo.contains(frase), qPrintable(testo));
            QVERIFY2(!testo.contains(QRegularExpression(QStringLiteral("%\\d"))), qPrintable(testo));
            QCOMPARE(b->tabelle(), prima);
            QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
        }
        // the product card and the recipe window name those figures by
        // their captions
        if (tabella != QLatin1String("Ingredienti"))
            QVERIFY(NomeColonnaPacchetto(tabella, colonna) != colonna);
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
        ImpostaLingua();
    }

    // Each figure of a package held to the box that shows it: its range,
    // its decimals, a 0 the box refuses, a figure the record must hold.
    // Broken, the package is refused whole at its check, naming record, box
    // and figure; a figure the program reads as none comes in as it is.
    void figureComeLeCaselle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("voce");            // the refusal's entry, 0 for a package imported
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QStringList>("parole");  // record, then the figures the refusal names
        QTest::addColumn<QString>("verifica");    // for a package imported: a query on the archive...
        QTest::addColumn<QString>("atteso");      // ...and what it reads
        const QString sale = QStringLiteral(" WHERE Descrizione = 'Sale'");
        const QString pasta = QStringLiteral(" WHERE Descrizione = 'Pasta'");
        const QString rigaSale = QStringLiteral(" WHERE Id_Ricetta = (SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta')"
                                                " AND Id_Prodotto = (SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Sale')");
        // the salt counted in pieces: every row of it a whole count
        const QString saleIntero = QStringLiteral(" UPDATE Ingredienti SET Quantita = 2 WHERE Id_Prodotto = "
                                                  "(SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Sale')");
        QTest::newRow("porzioni zero") << "UPDATE Ricette SET Porzioni = 0" + pasta << 1121 << "Ricette" << "Porzioni"
                                       << QStringList{"Pasta"} << "" << "";
        QTest::newRow("porzioni vuote") << "UPDATE Ricette SET Porzioni = NULL" + pasta << 1121 << "Ricette" << "Porzioni"
                                        << QStringList{"Pasta"} << "" << "";
        // a fraction where the box takes whole numbers, whatever the
        // column's type: said so, naming the box as the cook sees it
        QTest::newRow("porzioni con decimali") << "UPDATE Ricette SET Porzioni = 2.5" + pasta << MsgFiguraNonIntera << "Ricette"
                                               << "Porzioni" << QStringList{"Pasta", "2,5"} << "" << "";
        QTest::newRow("minuti di preparazione con decimali")
            << "UPDATE Ricette SET TempoPrepm = 2.5" + pasta << MsgFiguraNonIntera << "Ricette" << "TempoPrepm"
            << QStringList{"Pasta", "2,5"} << "" << "";
        QTest::newRow("ricetta base senza porzioni")
            << "UPDATE Ricette SET Porzioni = NULL WHERE Descrizione = 'Ragù'" << 0 << "" << ""
            << QStringList{} << "SELECT ifnull(Porzioni, 'vuote') FROM Ricette WHERE Descrizione = 'Ragù'" << "vuote";
        QTest::newRow("peso ottenuto di mezzo grammo")
            << "UPDATE Ricette SET PesoOttenuto = 0.5" + pasta << 1113 << "Ricette" << "PesoOttenuto"
            << QStringList{"Pasta", "0,5", "1", "999.999.999"} << "" << "";
        QTest::newRow("peso ottenuto di quattro decimillesimi")
            << "UPDATE Ricette SET PesoOttenuto = 0.0004" + pasta << 1113 << "Ricette" << "PesoOttenuto"
            << QStringList{"Pasta", "0,0004", "1", "999.999.999"} << "" << "";
        QTest::newRow("peso ottenuto zero: nessun peso")
            << "UPDATE Ricette SET PesoOttenuto = 0" + pasta << 0 << "" << "" << QStringList{}
            << "SELECT PesoOttenuto FROM Ricette" + pasta << "0";
        QTest::newRow("peso a porzione vuoto")
            << "UPDATE Ricette SET PesoPorzione = NULL" + pasta << 0 << "" << "" << QStringList{}
            << "SELECT ifnull(PesoPorzione, 'vuoto') FROM Ricette" + pasta << "vuoto";
        QTest::newRow("contenuto zero") << "UPDATE Prodotti SET QtaContenuta = 0" + sale << 1120 << "Prodotti"
                                        << "QtaContenuta" << QStringList{"Sale"} << "" << "";
        QTest::newRow("contenuto oltre i decimali della casella")
            << "UPDATE Prodotti SET QtaContenuta = 0.0000001" + sale << 1119 << "Prodotti" << "QtaContenuta"
            << QStringList{"Sale", "0,0000001", "3"} << "" << "";
        QTest::newRow("peso di riferimento zero di un prodotto contato")
            << "UPDATE Prodotti SET Id_UnitaMisura = '040', PesoRiferimento = 0" + sale << 1121 << "Prodotti"
            << "PesoRiferimento" << QStringList{"Sale"} << "" << "";
        // A piece that weighs nothing is refused for a product that needs no
        // weight too: the card never stores it, and it would price the piece
        // at nothing.
        QTest::newRow("peso di riferimento zero del tipo 140")
            << "UPDATE Prodotti SET Id_Tipo = '140', Id_UnitaMisura = '040', PesoRiferimento = 0" + sale << 1120
            << "Prodotti" << "PesoRiferimento" << QStringList{"Sale"} << "" << "";
        QTest::newRow("peso di riferimento zero di un prodotto pesato")
            << "UPDATE Prodotti SET Id_UnitaMisura = '010', PesoRiferimento = 0" + sale << 1120 << "Prodotti"
            << "PesoRiferimento" << QStringList{"Sale"} << "" << "";
        QTest::newRow("prodotto contato del tipo 140 senza peso di riferimento")
            << "UPDATE Prodotti SET Id_Tipo = '140', Id_UnitaMisura = '040', PesoRiferimento = NULL" + sale + ";" + saleIntero
            << 0 << ""
            << "" << QStringList{} << "SELECT ifnull(PesoRiferimento, 'vuoto') FROM Prodotti" + sale << "vuoto";
        QTest::newRow("quantità al tetto del vecchio controllo")
            << "UPDATE Ingredienti SET Quantita = 999999999" + rigaSale << 1113 << "Ingredienti" << "Quantita"
            << QStringList{"Pasta / Sale", "999.999.999,000", "0", "999.999,999"} << "" << "";
        // a quantity written as a quantity, with the three decimals its box keeps
        QTest::newRow("quantità di un milione di chili")
            << "UPDATE Ingredienti SET Quantita = 1100000" + rigaSale << 1113 << "Ingredienti" << "Quantita"
            << QStringList{"Pasta / Sale", "1.100.000,000", "0", "999.999,999"} << "" << "";
        QTest::newRow("quantità di mezzo grammo")
            << "UPDATE Ingredienti SET Quantita = 0.0005" + rigaSale << 1119 << "Ingredienti" << "Quantita"
            << QStringList{"Pasta / Sale", "0,0005", "3"} << "" << "";
        // a row's quantity is a figure the record must hold
        QTest::newRow("quantità vuota")
            << "UPDATE Ingredienti SET Quantita = NULL" + rigaSale << 1121 << "Ingredienti" << "Quantita"
            << QStringList{"Pasta / Sale"} << "" << "";
        // a counted row holds whole pieces, up to the whole figure below
        // the column's largest
        QTest::newRow("pezzi frazionari")
            << "UPDATE Prodotti SET Id_UnitaMisura = '040', PesoRiferimento = 0.05" + sale + ";" + saleIntero
                   + "; UPDATE Ingredienti SET Quantita = 1.5" + rigaSale
            << MsgFiguraNonIntera << "Ingredienti" << "Quantita" << QStringList{"Pasta / Sale", "1,5"} << "" << "";
        QTest::newRow("pezzi oltre la riga")
            << "UPDATE Prodotti SET Id_UnitaMisura = '040', PesoRiferimento = 0.05" + sale + ";" + saleIntero
                   + "; UPDATE Ingredienti SET Quantita = 1000000" + rigaSale
            << 1113 << "Ingredienti" << "Quantita" << QStringList{"Pasta / Sale", "1.000.000", "0", "999.999"}
            << "" << "";
        QTest::newRow("pezzi al massimo")
            << "UPDATE Prodotti SET Id_UnitaMisura = '040', PesoRiferimento = 0.05" + sale + ";" + saleIntero
                   + "; UPDATE Ingredienti SET Quantita = 999999" + rigaSale
            << 0 << "" << "" << QStringList{}
            << "SELECT Quantita FROM Ingredienti i JOIN Prodotti p ON p.Id_Prodotto = i.Id_Prodotto "
               "JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta WHERE r.Descrizione = 'Pasta' AND p.Descrizione = 'Sale'"
            << "999999";
        QTest::newRow("quantità di un grammo intero")
            << "UPDATE Ingredienti SET Quantita = 0.001" + rigaSale << 0 << "" << "" << QStringList{}
            << "SELECT Quantita * 1000 FROM Ingredienti i JOIN Prodotti p ON p.Id_Prodotto = i.Id_Prodotto "
               "JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta WHERE r.Descrizione = 'Pasta' AND p.Descrizione = 'Sale'"
            << "1";
    }
    void figureComeLeCaselle()
    {
        QFETCH(QString, sql);
        QFETCH(int, voce);
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QStringList, parole);
        QFETCH(QString, verifica);
        QFETCH(QString, atteso);
        CaricaMessaggi();
        ImpostaLingua();
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto(sql);
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(true);
        if (voce == 0) {
            QCOMPARE(i.ImportaRicette(), 2);
            QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
            QCOMPARE(b->valore(verifica).toString(), atteso);
            return;
        }
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        QCOMPARE(b->boxes.size(), 1);
        // the refusal's own words, naming the record, the box by its caption
        // and the figure as the box would show it
        QString frase = TestoMessaggio(voce).arg(NomeTabellaPacchetto(tabella), parole.value(0),
                                                 NomeColonnaPacchetto(tabella, colonna));
        for (int n = 1; n < parole.size(); ++n)
            frase = frase.arg(parole.at(n));
        QCOMPARE(b->boxes.first().testo, TestoMessaggio(221) + TestoMessaggio(829) + frase);
        QVERIFY(NomeColonnaPacchetto(tabella, colonna) != colonna);
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
    }

    // The example kitchen, exported by the program from what its windows
    // keep, comes into an empty archive whole.
    void cucinaEsempioImportataIntera()
    {
        b->usa(BancoScambio::Origine);
        supporto::Cucina();
        supporto::CucinaManuale();
        const QList<qint64> ids = b->ricette();
        QCOMPARE(ids.size(), 2);
        const QStringList origine = b->vista();
        QCOMPARE(b->esporta(ids), int(ids.size()));
        b->azzera();
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), int(ids.size()));
        QVERIFY2(b->boxCon(TestoMessaggio(220) + QString::number(ids.size()) + "."), qPrintable(b->testi().join(" / ")));
        const QStringList destinazione = b->vista();
        QVERIFY2(origine == destinazione, qPrintable(PrimaDifferenza(origine, destinazione)));
    }

    // A package from a stranger, through the import command as a cook
    // meets it: whatever it holds, it is refused with its own reason in
    // either language, nothing of it stays in the work folder, no file
    // outside that folder changes, the archive stays whole.
    void pacchettiDiUnEstraneo_data()
    {
        QTest::addColumn<QString>("sql");        // on the package database, "" none
        QTest::addColumn<QString>("membro");     // a member besides the database, "" none
        QTest::addColumn<QString>("controllo");  // a stand-in for the checker: "ucciso", "fermo", "" the program
        QTest::addColumn<int>("voce");           // the reason's entry
        QTest::addColumn<QString>("dettaglio");  // what it names; "entry|a|b": that entry's words
        const QString scrivibile = QStringLiteral("PRAGMA writable_schema = ON; ");
        QTest::newRow("giornale che nomina un file") << "" << "VorkanaIE.mdb-journal" << "" << 929 << "VorkanaIE.mdb-journal";
        QTest::newRow("file estraneo") << "" << "leggimi.txt" << "" << 929 << "leggimi.txt";
        QTest::newRow("catalogo che fa cadere il motore")
            << scrivibile + "INSERT INTO sqlite_master VALUES ('table', 'Appunti', 'Appunti', 0, 'CREATE TABLE Appunti AS SELECT 1')"
            << "" << "" << 930 << "";
        QTest::newRow("indice travestito da tabella")
            << "CREATE INDEX e ON Prodotti (length(printf('%.*c', 1000, Descrizione))); " + scrivibile
                   + "UPDATE sqlite_master SET type = 'table' WHERE name = 'e'"
            << "" << "" << 907 << "1085|e|Prodotti";
        QTest::newRow("trigger travestito da tabella")
            << "CREATE TRIGGER t AFTER INSERT ON Ricette BEGIN DELETE FROM Ricette; END; " + scrivibile
                   + "UPDATE sqlite_master SET type = 'table' WHERE name = 't'"
            << "" << "" << 907 << "1082|t|Ricette";
        QTest::newRow("vista") << "CREATE VIEW Altro AS SELECT * FROM Ricette" << "" << "" << 907 << "1081|Altro";
        // One lookup a row of the catalogue: 20,000 indexes refused at once.
        QTest::newRow("ventimila indici parziali")
            << "CREATE INDEX modello ON Prodotti (Prezzo) WHERE Prezzo > 0; " + scrivibile
                   + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                     "INSERT INTO sqlite_master SELECT type, name || i, tbl_name, rootpage, "
                     "replace(sql, 'modello', 'modello' || i) FROM sqlite_master, n WHERE name = 'modello'"
            << "" << "" << 907 << "1086|modello|Prodotti";
        QTest::newRow("prezzo oltre la valuta") << "UPDATE Prodotti SET Prezzo = 1e20" << "" << "" << 829 << "Prodotti.Prezzo";
        QTest::newRow("prezzo enorme") << "UPDATE Prodotti SET Prezzo = 1.7e308" << "" << "" << 829 << "Prodotti.Prezzo";
        QTest::newRow("quantità enorme") << "UPDATE Ingredienti SET Quantita = 1e308" << "" << "" << 829 << "Ingredienti.Quantita";
        // The engine reads a no-break space as part of a name, not as a blank.
        QTest::newRow("spazio non separabile nella dichiarazione")
            << scrivibile + "UPDATE sqlite_master SET sql = replace(sql, ' DOUBLE', char(160) || 'DOUBLE') "
                            "WHERE name = 'Prodotti'"
            << "" << "" << 907 << "1084|Prodotti";
        QTest::newRow("nota più lunga della casella")
            << "UPDATE Prodotti SET Note = printf('%.65536c', 'n')" << "" << "" << 829 << "Prodotti.Note";
        // A NUL ends the engine's own measure of a text: every byte counts.
        QTest::newRow("procedimento dopo un NUL")
            << "UPDATE Esecuzioni SET Testo = char(0) || printf('%.1000000c', 'x')" << "" << "" << 829 << "Esecuzioni.Testo";
        QTest::newRow("nome di ricetta dopo un NUL")
            << "UPDATE Ricette SET Descrizione = 'Pasta' || char(0) || printf('%.5000c', 'x') WHERE Descrizione = 'Pasta'"
            << "" << "" << 829 << "Ricette.Descrizione";
        QTest::newRow("nota dopo un NUL")
            << "UPDATE Prodotti SET Note = 'n' || char(0) || printf('%.200000c', 'n')" << "" << "" << 829 << "Prodotti.Note";
        QTest::newRow("chef dopo un NUL")
            << "UPDATE Ricette SET Chef = char(0) || printf('%.1000c', 'c')" << "" << "" << 829 << "Ricette.Chef";
        QTest::newRow("NUL soltanto") << "UPDATE Ricette SET Chef = 'Chef' || char(0)" << "" << "" << 829 << "Ricette.Chef";
        // A malformed sequence the engine counts as one character.
        QTest::newRow("sequenza malformata")
            << "UPDATE Ricette SET Chef = CAST(x'C0" + QString(QStringLiteral("80")).repeated(300) + "' AS TEXT)" << ""
            << "" << 829 << "Ricette.Chef";
        QTest::newRow("controllo ucciso") << "" << "" << "ucciso" << 930 << "";
        QTest::newRow("controllo fermo") << "" << "" << "fermo" << 931 << "";
    }
    void pacchettiDiUnEstraneo()
    {
        QFETCH(QString, sql);
        QFETCH(QString, membro);
        QFETCH(QString, controllo);
        QFETCH(int, voce);
        QFETCH(QString, dettaglio);
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QString vittima = b->percorso("altrove/vittima.txt");
        QVERIFY(QDir().mkpath(b->percorso("altrove")));
        supporto::Scrivi(vittima, "DA NON TOCCARE");
        if (!sql.isEmpty())
            ModificaPacchetto(sql);
        QList<supporto::VoceGrezza> voci{{"VorkanaIE.mdb", supporto::Contenuto(PercorsoDatabaseScambio())}};
        if (!membro.isEmpty())
            voci.push_back({membro.toUtf8(), membro.endsWith("journal") ? supporto::GiornaleCheNomina(vittima) : QByteArray("x")});
        const QString ostile = b->percorso("ostile.zip");
        QVERIFY(supporto::ScriviZipGrezzo(ostile, voci));
        if (controllo == QLatin1String("ucciso"))
            ImpostaProgrammaControllo("/bin/sh", {"-c", "kill -KILL $$"});
        else if (controllo == QLatin1String("fermo"))
            // a check that never ends by itself: the import returns only
            // once it has stopped it
            ImpostaProgrammaControllo("/bin/sh", {"-c", "exec sleep 86400"}, {2});
        ImpostaEsecuzioneDialoghi([](QDialog* d) { static_cast<frmImporta*>(d)->controlli()->cmdSi->click(); });
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return ostile; });

        for (const char* lingua : supporto::kLingue) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            CaricaMessaggi();
            SvuotaCartellaLavoro();
            const QString temp = b->temp(BancoScambio::Destinazione);
            const QMap<QString, QByteArray> prima = Impronte(b->percorso(""), temp);
            QVERIFY(prima.contains(vittima));
            const QStringList tabelle = b->tabelle();
            b->azzera();
            Menu_01_19_Click();
            // One box: the reason (no "no recipe imported" after it).
            // An object of the catalogue is named by what its statement makes.
            QString nomina = dettaglio;
            if (const QStringList parti = dettaglio.split(QLatin1Char('|')); parti.size() > 1) {
                nomina = TestoMessaggio(parti.first().toInt());
                for (const QString& p : parti.mid(1))
                    nomina = nomina.arg(p);
            }
            QCOMPARE(b->testi(), QStringList{TestoMessaggio(221) + TestoMessaggio(voce) + nomina});
            QVERIFY(b->testi().first().startsWith(lingua == QByteArray("English") ? "Import not carried out" : "Importazione non eseguita"));
            QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
            QCOMPARE(Impronte(b->percorso(""), temp), prima);
            QCOMPARE(b->tabelle(), tabelle);
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(b->db().handle(), "PRAGMA quick_check", -1, &st, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const QByteArray esito(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            QCOMPARE(esito, QByteArray("ok"));
        }
        ImpostaEsecuzioneDialoghi({});
        ImpostaSceltaPacchetto({});
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
    }

    // A slow check (a large package) keeps the screen served: the window
    // repaints and the hourglass shows while the checker works, and a key
    // the user presses meanwhile reaches no window, then or afterwards (it
    // could start a second import or answer the question that follows).
    void controlloLentoNonBloccaLoSchermo()
    {
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QString pacchetto = b->percorso("lento.zip");
        QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {{"VorkanaIE.mdb", supporto::Contenuto(PercorsoDatabaseScambio())}}));
        // A checker that works two seconds and gives no verdict.
        ImpostaProgrammaControllo("/bin/sh", {"-c", "exec sleep 2"}, {20});
        ImpostaEsecuzioneDialoghi([](QDialog* d) { static_cast<frmImporta*>(d)->controlli()->cmdSi->click(); });
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return pacchetto; });

        struct Tela : QWidget {
            int dipinti = 0;
            void paintEvent(QPaintEvent*) override { ++dipinti; }
        } tela;
        tela.resize(120, 80);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QLineEdit casella;
        casella.show();
        QVERIFY(QTest::qWaitForWindowExposed(&casella));
        int dipintiPrima = 0, dipintiDopo = -1;
        Qt::CursorShape cursore = Qt::ArrowCursor;
        // Once the hourglass shows (the checker at work, however long the
        // machine took to start it), a repaint asked and a key pressed; then
        // the repaint awaited while the checker still works.
        QTimer sonda;
        sonda.setInterval(10);
        bool premuto = false;
        QObject::connect(&sonda, &QTimer::timeout, &tela, [&] {
            if (!premuto) {
                if (!QApplication::overrideCursor())
                    return;
                cursore = QApplication::overrideCursor()->shape();
                dipintiPrima = tela.dipinti;
                tela.update();
                QTest::keyClick(&casella, Qt::Key_X);
                premuto = true;
            } else if (tela.dipinti > dipintiPrima) {
                dipintiDopo = tela.dipinti;
                sonda.stop();
            }
        });
        sonda.start();
        b->azzera();
        QElapsedTimer t;
        t.start();
        Menu_01_19_Click();
        QVERIFY2(t.elapsed() >= 1500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(cursore, Qt::WaitCursor);
        QVERIFY2(dipintiDopo > dipintiPrima, qPrintable(QStringLiteral("%1 %2").arg(dipintiPrima).arg(dipintiDopo)));
        QCoreApplication::processEvents();
        QCOMPARE(casella.text(), QString());
        QCOMPARE(b->testi(), QStringList{TestoMessaggio(221) + TestoMessaggio(930)});
        QVERIFY(!QApplication::overrideCursor());
        ImpostaEsecuzioneDialoghi({});
        ImpostaSceltaPacchetto({});
    }

    // What a package may try against this installation: a photo row naming
    // a file elsewhere, a photo over a file of the images folder, a file
    // that is no photo, code in its catalogue, an infinite amount, a member
    // name no disk takes. Whatever it tries, nothing outside what it
    // carries is read, replaced or written, and a later export ships only
    // photos of the images folder.
    void attacchiAlPacchetto_data()
    {
        QTest::addColumn<QString>("sql");        // on the unpacked database; %1 the folder elsewhere
        QTest::addColumn<QString>("membro");     // a file the package carries besides, "" none
        QTest::addColumn<int>("motivo");         // the refusal; 0 imported; -1 refused by the unpacking
        QTest::addColumn<bool>("fotoArrivata");  // that file becomes the recipe's photo
        QTest::newRow("foto in un'altra cartella")
            << "UPDATE Fotografie SET PathFile = %1, NomeFile = 'segreto.jpg' WHERE NomeFile IS NOT NULL" << "" << 0 << false;
        QTest::newRow("foto sopra un file della cartella")
            << "UPDATE Fotografie SET NomeFile = 'mia.jpg' WHERE NomeFile IS NOT NULL" << "mia.jpg" << 0 << true;
        QTest::newRow("file che non è una foto")
            << "UPDATE Fotografie SET NomeFile = 'VorkanaFC.mdb' WHERE NomeFile IS NOT NULL" << "VorkanaFC.mdb" << 0 << false;
        QTest::newRow("indice su un'espressione") << "CREATE INDEX e ON Ricette (Space(Id_Ricetta * 1000))" << "" << 907 << false;
        QTest::newRow("indice parziale")
            << "CREATE INDEX p ON Prodotti (Id_Prodotto) WHERE Space(Id_Prodotto) <> ''" << "" << 907 << false;
        QTest::newRow("valore predefinito")
            << "ALTER TABLE Ingredienti_T RENAME TO T2; CREATE TABLE Ingredienti_T (Id_Titolo INTEGER, Id_Ricetta INTEGER, "
               "Posizione INTEGER DEFAULT (Space(5)), Testo TEXT(100)); INSERT INTO Ingredienti_T SELECT * FROM T2; DROP TABLE T2"
            << "" << 907 << false;
        QTest::newRow("vincolo CHECK")
            << "ALTER TABLE Esecuzioni RENAME TO E2; CREATE TABLE Esecuzioni (Id_Esecuzione INTEGER "
               "CHECK (Space(Id_Esecuzione) <> 'x'), Id_Ricetta INTEGER, Testo LONGTEXT, NoteM LONGTEXT); "
               "INSERT INTO Esecuzioni SELECT * FROM E2; DROP TABLE E2" << "" << 907 << false;
        QTest::newRow("tabella estranea") << "CREATE TABLE Altro (x)" << "" << 907 << false;
        QTest::newRow("colonna estranea") << "ALTER TABLE Prodotti ADD COLUMN Altro TEXT" << "" << 907 << false;
        QTest::newRow("prezzo infinito") << "UPDATE Prodotti SET Prezzo = 1e999" << "" << 829 << false;
        QTest::newRow("costo per porzione infinito") << "UPDATE Ricette SET CostoPorzione = -1e999" << "" << 829 << false;
        QTest::newRow("nome di voce troppo lungo") << "" << QString(296, QLatin1Char('f')) + ".jpg" << -1 << false;
    }
    void attacchiAlPacchetto()
    {
        QFETCH(QString, sql);
        QFETCH(QString, membro);
        QFETCH(int, motivo);
        QFETCH(bool, fotoArrivata);
        pacchettoPiccoloRiusato();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QString immagini = b->immagini(BancoScambio::Destinazione);
        const QString altrove = b->percorso("altrove/");
        QVERIFY(QDir().mkpath(altrove));
        supporto::Scrivi(altrove + "segreto.jpg", "SEGRETO");
        supporto::Scrivi(immagini + "mia.jpg", "MIA");
        auto nienteFuori = [&] {
            QCOMPARE(supporto::Contenuto(altrove + "segreto.jpg"), QByteArray("SEGRETO"));
            QCOMPARE(supporto::Contenuto(immagini + "mia.jpg"), QByteArray("MIA"));
            for (const QString& f : b->fileImmagini(BancoScambio::Destinazione))
                QVERIFY2(FileFoto(f), qPrintable(f));
        };

        if (motivo < 0) {
            const QStringList tempPrima = QDir(b->temp(BancoScambio::Destinazione)).entryList(QDir::Files | QDir::Hidden);
            const QString ostile = b->percorso("ostile.zip");
            QVERIFY(supporto::ScriviZipGrezzo(ostile, {{"VorkanaIE.mdb", supporto::Contenuto(PercorsoDatabaseScambio())},
                                                       {membro.toUtf8(), "DAL-PACCHETTO"}}));
            const archiviozip::Esito e = DecomprimiPacchetto(ostile, QString());
            QCOMPARE(e.codice, int(archiviozip::VoceNonAmmessa));
            QCOMPARE(QDir(b->temp(BancoScambio::Destinazione)).entryList(QDir::Files | QDir::Hidden), tempPrima);
            nienteFuori();
            return;
        }
        if (!sql.isEmpty())
            ModificaPacchetto(sql.contains("%1") ? sql.arg(dao::sqlTextLiteral(altrove)) : sql);
        if (!membro.isEmpty())
            supporto::Scrivi(CartellaLavoro() + membro, "DAL-PACCHETTO");
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(true);
        i.ImportaRicette();
        nienteFuori();
        if (motivo > 0) {
            QVERIFY2(b->boxCon(TestoMessaggio(221) + TestoMessaggio(motivo)), qPrintable(b->testi().join(" / ")));
            QCOMPARE(b->tabelle(), prima);
            return;
        }
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
        const qint64 pasta = b->valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta'").toLongLong();
        const qint64 ragu = b->valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Ragù'").toLongLong();
        const QVariant cartella = b->valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = ?", {pasta});
        const QString nome = b->valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {pasta}).toString();
        if (fotoArrivata) {
            // Under a name of its own beside the file it would have replaced.
            QCOMPARE(cartella.toString(), immagini);
            QVERIFY(nome.compare(membro, Qt::CaseInsensitive) != 0);
            QCOMPARE(supporto::Contenuto(immagini + nome), QByteArray("DAL-PACCHETTO"));
        } else {
            // Left out: the row names no file anywhere.
            QVERIFY(cartella.isNull());
            QVERIFY(nome.isEmpty());
        }

        // A row of this archive naming a file elsewhere: the export reads
        // photos from the images folder only.
        b->db().Execute("UPDATE Fotografie SET PathFile = ?, NomeFile = 'segreto.jpg' WHERE Id_Ricetta = ?", {altrove, ragu});
        SvuotaCartellaLavoro();
        QCOMPARE(EsportaRicetteSelezionate({{qint32(pasta), "Pasta"}, {qint32(ragu), "Ragù"}}, {true, false}), 2);
        const QStringList voci = archiviozip::NomiVoci(b->pacchetto());
        QVERIFY(voci.contains(FileDatabaseScambio));
        for (const QString& v : voci)
            QVERIFY2(v == FileDatabaseScambio || b->fileImmagini(BancoScambio::Destinazione).contains(v), qPrintable(v));
        QCOMPARE(voci.contains(nome), fotoArrivata);
        QCOMPARE(supporto::Contenuto(altrove + "segreto.jpg"), QByteArray("SEGRETO"));
    }

    // The recipe's own photo is replaced in place when the package's has
    // its name; a file of that name no row names is not the recipe's own.
    void fotoPropriaSostituitaSulPosto()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Origine);
        const QString nomeFoto = b->valore("SELECT NomeFile FROM Fotografie WHERE NomeFile IS NOT NULL").toString();
        b->usa(BancoScambio::Destinazione);
        const QString immagini = b->immagini(BancoScambio::Destinazione);
        const qint64 mia = b->ricetta({{"Descrizione", "Pasta"}});
        supporto::Scrivi(immagini + nomeFoto, "FOTO-VECCHIA");
        b->db().Execute("UPDATE Fotografie SET PathFile = ?, NomeFile = ? WHERE Id_Ricetta = ?", {immagini, nomeFoto, mia});
        QCOMPARE(b->importa(BancoScambio::Destinazione, true), 2);
        QCOMPARE(b->valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {mia}).toString(), nomeFoto);
        QCOMPARE(supporto::Contenuto(immagini + nomeFoto), QByteArray("FOTO-PASTA"));
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList{nomeFoto});

        // Without overwriting the dated copy is another recipe: it gets a
        // name of its own.
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QCOMPARE(supporto::Contenuto(immagini + nomeFoto), QByteArray("FOTO-PASTA"));
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione).size(), 2);
    }

    // A file differing from the recipe's own photo only in letter case is
    // another file: the package's photo never replaces it.
    void fotoDiversaSoloPerMaiuscole_data()
    {
        QTest::addColumn<QString>("nelPacchetto");
        QTest::newRow("il nome dell'altro file") << "FOTO.JPG";
        QTest::newRow("il nome della propria") << "foto.jpg";
    }
    void fotoDiversaSoloPerMaiuscole()
    {
        QFETCH(QString, nelPacchetto);
        pacchettoPiccolo();
        b->usa(BancoScambio::Origine);
        const QString nomeFoto = b->valore("SELECT NomeFile FROM Fotografie WHERE NomeFile IS NOT NULL").toString();
        b->usa(BancoScambio::Destinazione);
        const QString immagini = b->immagini(BancoScambio::Destinazione);
        const qint64 mia = b->ricetta({{"Descrizione", "Pasta"}});
        supporto::Scrivi(immagini + "foto.jpg", "PROPRIA");
        supporto::Scrivi(immagini + "FOTO.JPG", "ALTRA");
        b->db().Execute("UPDATE Fotografie SET PathFile = ?, NomeFile = 'foto.jpg' WHERE Id_Ricetta = ?", {immagini, mia});
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        QVERIFY(QFile::rename(CartellaLavoro() + nomeFoto, CartellaLavoro() + nelPacchetto));
        ModificaPacchetto(QStringLiteral("UPDATE Fotografie SET NomeFile = '%1' WHERE NomeFile IS NOT NULL").arg(nelPacchetto));
        ImportazioneRicette i(true);
        QCOMPARE(i.ImportaRicette(), 2);
        QCOMPARE(supporto::Contenuto(immagini + "FOTO.JPG"), QByteArray("ALTRA"));
        const QString nuovo = b->valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {mia}).toString();
        QVERIFY2(nuovo.compare("foto.jpg", Qt::CaseInsensitive) != 0, qPrintable(nuovo));
        QCOMPARE(supporto::Contenuto(immagini + nuovo), QByteArray("FOTO-PASTA"));
    }

    // 823 only for a file laid out as a keyed database that the password
    // does not open; a damaged file says so.
    void pacchettoNonApribile_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("voce");
        QTest::newRow("altra password") << 0 << 823;
        QTest::newRow("non un archivio") << 1 << 930;
        QTest::newRow("archivio senza chiave") << 2 << 930;
        QTest::newRow("archivio tagliato") << 3 << 930;
    }
    void pacchettoNonApribile()
    {
        QFETCH(int, caso);
        QFETCH(int, voce);
        if (caso == 3) {
            pacchettoPiccoloRiusato();
            QVERIFY(b->spacchetta(BancoScambio::Destinazione));
            QFile f(PercorsoDatabaseScambio());
            QVERIFY(f.resize(f.size() / 2 + 100));
        } else {
            b->usa(BancoScambio::Destinazione);
            SvuotaCartellaLavoro();
        }
        if (caso == 0 || caso == 2) {
            dao::Workspace ws(QStringLiteral("Altro"));
            ws.CreateDatabase(PercorsoDatabaseScambio(), caso == 0 ? QStringLiteral("altra") : QString()).Close();
            ws.Close();
        } else if (caso == 1) {
            QFile f(PercorsoDatabaseScambio());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, 'z'));
        }
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(false);
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        QCOMPARE(b->testi(), QStringList{TestoMessaggio(221) + TestoMessaggio(voce)});
        QCOMPARE(b->tabelle(), prima);
        QVERIFY(!CartellaLavoroHaFile());
    }

    void zipOstileNonEntraNelTemp()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        SvuotaCartellaLavoro();
        const QString ostile = b->percorso("ostile.zip");
        QVERIFY(supporto::ScriviZipGrezzo(ostile, {{"VorkanaIE.mdb", "x"}, {"../fuori.jpg", "x"}}));
        const archiviozip::Esito e = DecomprimiPacchetto(ostile, QString());
        QCOMPARE(e.codice, int(archiviozip::VoceNonAmmessa));
        QVERIFY(!CartellaLavoroHaFile());
        QVERIFY(!QFile::exists(b->archivio(BancoScambio::Destinazione) + "fuori.jpg"));
        // A code makes the unpacking use the package password: a package
        // made with it opens, the plain one opens too.
        archiviozip::OpzioniScrittura o;
        o.password = PasswordPacchetto();
        const QString cifrato = b->percorso("cifrato.zip");
        QVERIFY(archiviozip::ScriviPacchetto(cifrato, {PercorsoDatabaseScambio().replace("destinazione", "l'origine")}, o).ok());
        QCOMPARE(DecomprimiPacchetto(cifrato, QString()).codice, int(archiviozip::PasswordMancante));
        QVERIFY(DecomprimiPacchetto(cifrato, QStringLiteral("  ")).ok());
        QVERIFY(DecomprimiPacchetto(b->pacchetto(), QStringLiteral("ABC")).ok());
    }

    void vuotoORifiutato()
    {
        // No recipe: 0 and no question.
        b->usa(BancoScambio::Origine);
        const qint64 r = b->ricetta({{"Descrizione", "Pane"}});
        QCOMPARE(b->esporta({r}), 1);
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto("DELETE FROM Ricette");
        b->azzera();
        ImportazioneRicette vuoto(false);
        QCOMPARE(vuoto.ImportaRicette(), 0);
        QVERIFY(b->boxes.isEmpty());
        // Answer No: -1, nothing written, no further box.
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QStringList prima = b->tabelle();
        b->azzera();
        b->risposte = {vbNo};
        ImportazioneRicette no(false);
        QCOMPARE(no.ImportaRicette(), -1);
        QCOMPARE(b->boxes.size(), 1);
        QCOMPARE(b->tabelle(), prima);
    }

    void nomiDatatiInTreImportazioni()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        b->ricetta({{"Descrizione", "PASTA"}});     // same name, other case
        const QString data = vb::Format(QDate::currentDate(), QStringLiteral("Short Date"));

        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione = ?", {"Ragù"}), 1);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione = ?", {"PASTA-" + data}), 1);
        QVERIFY(b->boxCon(TestoMessaggio(220) + "2."));

        b->azzera();
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione = ?", {"Ragù-" + data}), 1);
        QVERIFY(b->boxCon(TestoMessaggio(220) + "1."));

        b->azzera();
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QVERIFY(b->boxCon(TestoMessaggio(220) + "0."));
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette"), 4);
    }

    // Utilità > Importa ricette with «Sovrascrivi le ricette esistenti»
    // ticked, on a day the archive already holds the dated copies of the
    // package's recipes (two earlier imports without it): nothing is
    // written, and the last box says which recipes were skipped and why,
    // naming each one's copy, in the language spoken.
    void sovrascritturaConLeCopieDiOggi_data() { supporto::InOgniLingua(); }
    void sovrascritturaConLeCopieDiOggi()
    {
        QFETCH(QString, lingua);
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        b->ricetta({{"Descrizione", "Pasta"}});
        const QString data = vb::Format(QDate::currentDate(), QStringLiteral("Short Date"));
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione = ?", {"Ragù-" + data}), 1);
        const QStringList prima = b->tabelle();

        G().Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        ImpostaEsecuzioneDialoghi([](QDialog* d) {
            auto* importa = static_cast<frmImporta*>(d);
            importa->controlli()->ChkSovrascriviRicette->setChecked(true);
            importa->controlli()->cmdSi->click();
        });
        const QString pacchetto = b->pacchetto();
        ImpostaSceltaPacchetto([pacchetto](const QString&, const QString&) { return pacchetto; });
        b->azzera();
        Menu_01_19_Click();
        ImpostaEsecuzioneDialoghi({});
        ImpostaSceltaPacchetto({});

        QCOMPARE(b->tabelle(), prima);
        const QString fine = b->boxes.isEmpty() ? QString() : b->boxes.last().testo;
        const QStringList righe = fine.split(QStringLiteral("\r\n"));
        QCOMPARE(righe.size(), 2);
        QCOMPARE(righe.at(0), TestoMessaggio(220) + "0.");
        // both recipes, each with the copy that stopped it, in the package's order
        const QString elenco = TestoMessaggio(MsgRicettaSaltata).arg("Ragù", "Ragù-" + data) + ", "
                               + TestoMessaggio(MsgRicettaSaltata).arg("Pasta", "Pasta-" + data);
        QCOMPARE(righe.at(1), TestoMessaggio(MsgRicetteSaltateOggi).arg(elenco));
        QVERIFY(!TestoMessaggio(MsgRicetteSaltateOggi).startsWith(QLatin1Char('(')));
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
    }

    // Beyond the first ones the box names, the skipped recipes are counted.
    void saltateOltreQuelleNominate()
    {
        QList<ImportazioneRicette::Saltata> saltate;
        for (int i = 1; i <= kRicetteSaltateNominate + 3; ++i)
            saltate.append({QStringLiteral("Ricetta %1").arg(i), QStringLiteral("Ricetta %1-oggi").arg(i)});
        const QString testo = ImportazioneRicette::TestoSaltate(saltate);
        QVERIFY(testo.contains(TestoMessaggio(MsgRicettaSaltata).arg("Ricetta 1", "Ricetta 1-oggi")));
        QVERIFY(testo.contains(TestoMessaggio(MsgRicettaSaltata)
                                   .arg(QStringLiteral("Ricetta %1").arg(kRicetteSaltateNominate),
                                        QStringLiteral("Ricetta %1-oggi").arg(kRicetteSaltateNominate))));
        QVERIFY(!testo.contains(QStringLiteral("Ricetta %1").arg(kRicetteSaltateNominate + 1)));
        QVERIFY(testo.contains(TestoMessaggio(MsgAltreRicetteSaltate).arg(3)));
        QVERIFY(ImportazioneRicette::TestoSaltate({}).isEmpty());
        // one beyond those named is named too, never counted as "1 more"
        const QString undici = ImportazioneRicette::TestoSaltate(saltate.mid(0, kRicetteSaltateNominate + 1));
        QVERIFY(undici.contains(TestoMessaggio(MsgRicettaSaltata)
                                    .arg(QStringLiteral("Ricetta %1").arg(kRicetteSaltateNominate + 1),
                                         QStringLiteral("Ricetta %1-oggi").arg(kRicetteSaltateNominate + 1))));
        QVERIFY(!undici.contains(TestoMessaggio(MsgAltreRicetteSaltate).arg(1)));
    }

    void ricollegamentoInEntrambiGliOrdini_data()
    {
        QTest::addColumn<bool>("baseDopo");
        QTest::newRow("base prima") << false;
        QTest::newRow("base dopo") << true;
    }
    void ricollegamentoInEntrambiGliOrdini()
    {
        QFETCH(bool, baseDopo);
        pacchettoPiccolo(baseDopo);
        b->usa(BancoScambio::Destinazione);
        b->prodotto({{"Descrizione", "Zucchero"}});   // this archive's ids differ from the package's
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        const qint64 ragu = b->valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Ragù'").toLongLong();
        QCOMPARE(b->conta("SELECT Count(*) FROM Prodotti WHERE Descrizione = 'Ragù'"), 1);
        QCOMPARE(b->valore("SELECT Id_Base FROM Prodotti WHERE Descrizione = 'Ragù'").toString(), QString::number(ragu));
        QCOMPARE(b->conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = 'X'"), 0);
        // Every product has its stock row; a new one only its id.
        QCOMPARE(b->conta("SELECT Count(*) FROM Prodotti WHERE Id_Prodotto NOT IN (SELECT ext_Id_Prodotto FROM Prodotti_Ext)"), 0);
        QVERIFY(b->valore("SELECT ext_CodiceBarre FROM Prodotti_Ext INNER JOIN Prodotti ON ext_Id_Prodotto = Id_Prodotto WHERE Descrizione = 'Sale'").isNull());
    }

    // Recipes or products numbered by another tool at an edge of the
    // archive's numbering: each new row of the import takes the number
    // after the highest one a Long holds; when none is left the whole import
    // is refused in words naming the table and nothing of it stays. A row
    // beyond the Long does not set the numbers.
    void numeriAllaFineDellaNumerazione_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<qint64>("piantata");
        QTest::addColumn<bool>("finita");
        for (const char* t : {"Ricette", "Prodotti", "Ingredienti"}) {
            const QString tabella = QString::fromLatin1(t);
            QTest::newRow(qPrintable(tabella + " 2^31-2")) << tabella << Q_INT64_C(2147483646) << true;
            QTest::newRow(qPrintable(tabella + " 2^31-1")) << tabella << Q_INT64_C(2147483647) << true;
            QTest::newRow(qPrintable(tabella + " 2^31")) << tabella << Q_INT64_C(2147483648) << false;
            QTest::newRow(qPrintable(tabella + " 2^32+1")) << tabella << Q_INT64_C(4294967297) << false;
        }
    }
    void numeriAllaFineDellaNumerazione()
    {
        QFETCH(QString, tabella);
        QFETCH(qint64, piantata);
        QFETCH(bool, finita);
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        const QString chiave = tabella == QLatin1String("Ricette")    ? QStringLiteral("Id_Ricetta")
                               : tabella == QLatin1String("Prodotti") ? QStringLiteral("Id_Prodotto")
                                                                      : QStringLiteral("Id_Ingrediente");
        const qint64 ultima = b->valore(QStringLiteral("SELECT Max(%1) FROM %2").arg(chiave, tabella)).toLongLong();
        if (tabella == QLatin1String("Ricette")) {
            b->ricetta({{"Id_Ricetta", piantata}, {"Descrizione", "Piantata"}});
        } else if (tabella == QLatin1String("Prodotti")) {
            b->prodotto({{"Id_Prodotto", piantata}, {"Descrizione", "Piantato"}});
        } else {
            // a line of the cook's own recipe, numbered by another tool
            const qint64 burro = b->prodotto({{"Descrizione", "Burro"}});
            const qint64 torta = b->ricetta({{"Descrizione", "Torta"}});
            b->inserisci("Ingredienti", {{"Id_Ingrediente", piantata}, {"Id_Ricetta", torta}, {"Id_Prodotto", burro},
                                         {"Quantita", 0.1}, {"Posizione", 1}});
        }
        const QStringList prima = b->tabelle();
        b->azzera();
        const int esito = b->importa(BancoScambio::Destinazione, false);
        const QString fuori = QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 > 2147483647 AND %2 <> ?").arg(tabella, chiave);
        QCOMPARE(b->conta(fuori, {piantata}), 0);
        if (finita) {
            QCOMPARE(esito, ImportazioneRicette::kImportazioneNonEseguita);
            QCOMPARE(b->boxes.size(), 2);   // the question, then the refusal
            const QString rifiuto = TestoMessaggio(1031).replace(QStringLiteral("%1"), tabella).section(QStringLiteral("%2"), 0, 0);
            QVERIFY2(b->boxCon(rifiuto), qPrintable(b->testi().join('|')));
            QVERIFY2(!b->boxCon(TestoMessaggio(220)), qPrintable(b->testi().join('|')));
            QCOMPARE(b->tabelle(), prima);
        } else {
            QCOMPARE(esito, 2);
            QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join('|')));
            // numbered after the cook's own rows
            const qint64 nuova = b->valore(QStringLiteral("SELECT Min(%1) FROM %2 WHERE %1 > ? AND %1 <> ?").arg(chiave, tabella),
                                           {ultima, piantata}).toLongLong();
            QCOMPARE(nuova, ultima + 1);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione IN ('Pasta', 'Ragù')"), 2);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta > 2147483647 OR Id_Prodotto > 2147483647"), 0);
            for (const char* t : {"Ingredienti", "Classificazioni", "Esecuzioni", "Fotografie"}) {
                const QString k = Tabella(QString::fromLatin1(t)).chiave;
                QCOMPARE(b->conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 > 2147483647 AND %2 <> ?").arg(QLatin1String(t), k),
                                  {piantata}),
                         0);
            }
        }
    }

    void marcatoreSenzaRicettaResta()
    {
        pacchettoPiccolo();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto("DELETE FROM Ricette WHERE Descrizione = 'Ragù'");
        ImportazioneRicette i(false);
        QCOMPARE(i.ImportaRicette(), 1);
        QCOMPARE(b->valore("SELECT Id_Base FROM Prodotti WHERE Descrizione = 'Ragù'").toString(), QStringLiteral("X"));
    }

    void vinoDiQuestoArchivio()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        const qint64 barolo = b->prodotto({{"Descrizione", "Aglianico"}});
        Q_UNUSED(barolo);
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        const QVariant vino = b->valore("SELECT VinoConsigliato FROM Ricette WHERE Descrizione = 'Pasta'");
        QCOMPARE(b->valore("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?", {vino}).toString(), QStringLiteral("Barolo"));

        // A package that does not carry the wine leaves it empty.
        b->ricrea(BancoScambio::Destinazione);
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto("DELETE FROM Prodotti WHERE Descrizione = 'Barolo'");
        ImportazioneRicette i(false);
        QCOMPARE(i.ImportaRicette(), 2);
        QVERIFY(b->valore("SELECT VinoConsigliato FROM Ricette WHERE Descrizione = 'Pasta'").isNull());
    }

    void sovrascritturaEProdottiAbbinati_data()
    {
        QTest::addColumn<bool>("sovrascrivi");
        QTest::newRow("senza sovrascrivere") << false;
        QTest::newRow("sovrascrivendo") << true;
    }
    void sovrascritturaEProdottiAbbinati()
    {
        QFETCH(bool, sovrascrivi);
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        // This archive: Sale at another price, used by its own recipe; a
        // Pasta of its own with another method and line.
        const qint64 sale = b->prodotto({{"Descrizione", "sale"}, {"Prezzo", 3.0}});
        b->db().Execute("UPDATE Prodotti_Ext SET ext_Giacenza = 42 WHERE ext_Id_Prodotto = ?", QVariantList{sale});
        const qint64 olio = b->prodotto({{"Descrizione", "Olio"}, {"Prezzo", 7.0}});
        const qint64 mia = b->ricetta({{"Descrizione", "Pasta"}, {"Porzioni", 4.0}, {"PesoPorzione", 100.0}}, {{olio, 0.1}});
        const qint64 locale = b->ricetta({{"Descrizione", "Brodo"}, {"Porzioni", 1.0}, {"PesoPorzione", 1000.0}, {"CostoPorzione", 0.0}}, {{sale, 1.0}});
        Q_UNUSED(locale);

        QCOMPARE(b->importa(BancoScambio::Destinazione, sovrascrivi), 2);
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
        // The stock row is never touched.
        QCOMPARE(b->valore("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?", {sale}).toDouble(), 42.0);
        QCOMPARE(b->valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?", {sale}).toDouble(), sovrascrivi ? 1.0 : 3.0);
        if (sovrascrivi) {
            QCOMPARE(b->valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta'").toLongLong(), mia);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione LIKE 'Pasta*'"), 1);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?", {mia, olio}), 0);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {mia}), 2);
            QCOMPARE(b->conta("SELECT Count(*) FROM Esecuzioni WHERE Id_Ricetta = ?", {mia}), 1);
            QVERIFY(b->valore("SELECT Testo FROM Esecuzioni WHERE Id_Ricetta = ?", {mia}).toString().contains("Pasta"));
        } else {
            QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {mia}), 1);
            QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione LIKE 'Pasta-*'"), 1);
        }
        // No stored cost disagrees with its lines: the cascade again changes nothing.
        const QStringList dopo = b->tabelle();
        AggiornaRicetteBase(QString::number(sale));
        RicalcolaRicetteProdotto(QString::number(sale));
        AggiornaPrezziRicette(QString::number(sale));
        QCOMPARE(b->tabelle(), dopo);
    }

    // The package's salt is weighed, this archive's counted in pieces: a
    // row of 0,02 would be two hundredths of a piece here, which no box
    // holds. Keeping this archive's products, the import is refused in
    // words naming the recipe, the product and the figure, the archive as
    // it was; overwriting them, the salt is weighed again and its rows are
    // taken as the package has them.
    void quantitaDiUnProdottoContatoQui_data()
    {
        QTest::addColumn<bool>("sovrascrivi");
        QTest::newRow("senza sovrascrivere") << false;
        QTest::newRow("sovrascrivendo") << true;
    }
    void quantitaDiUnProdottoContatoQui()
    {
        QFETCH(bool, sovrascrivi);
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        b->prodotto({{"Descrizione", "Sale"}, {"Id_UnitaMisura", "040"}, {"PesoRiferimento", 0.01}, {"Prezzo", 0.1}});
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(sovrascrivi);
        if (sovrascrivi) {
            QCOMPARE(i.ImportaRicette(), 2);
            const QString sale = QStringLiteral(
                "SELECT i.Quantita FROM (Ingredienti i INNER JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta) "
                "INNER JOIN Prodotti p ON p.Id_Prodotto = i.Id_Prodotto WHERE p.Descrizione = 'Sale' "
                "AND r.Descrizione = ?");
            QCOMPARE(b->valore(sale, {QStringLiteral("Pasta")}).toDouble(), 0.01);
            QCOMPARE(b->valore(sale, {QString::fromUtf8("Ragù")}).toDouble(), 0.02);
            return;
        }
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        // the question before the work, then the refusal
        QVERIFY2(b->boxes.size() == 2, qPrintable(b->testi().join(" / ")));
        QCOMPARE(b->boxes.last().testo,
                 TestoMessaggio(221)
                     + QString::fromUtf8("La ricetta «Ragù»: la quantità di «Sale» è 0,02, ma il prodotto si conta in "
                                         "pezzi interi. Nulla è stato registrato."));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // The package's butter is bought in packs and counted in recipes (two
    // pieces in Frolla); this archive's keeps its own units. Overwritten, a
    // unit changes only where no figure of this archive reads in it: rows
    // of a recipe the package leaves alone, or a stock, refuse the import
    // whole, the archive as it was. Kept, the package's rows must read in
    // this archive's recipe unit.
    void unitaDiUnProdottoDiQuestoArchivio_data()
    {
        QTest::addColumn<bool>("sovrascrivi");
        QTest::addColumn<QString>("acquisto");     // this archive's butter: purchase unit
        QTest::addColumn<QString>("ricetta");      // recipe unit
        QTest::addColumn<double>("giacenza");
        QTest::addColumn<QString>("usataIn");      // this archive's recipe holding 0,3 of it ("" none)
        QTest::addColumn<QString>("parole");       // "" imported; else the refusal's words

        QTest::newRow("sovrascrivendo, pesato in una ricetta fuori dal pacchetto")
            << true << "050" << "010" << 0.0 << "Torta di casa"
            << QString::fromUtf8("Il prodotto «Burro» è nelle righe della ricetta «Torta di casa», con quantità in "
                                 "«Chilogrammo»: con l'unità di misura in ricetta «Numero (pezzi)» quelle quantità si "
                                 "leggerebbero in un'altra unità, e la ricetta cambierebbe peso e costo.");
        QTest::newRow("sovrascrivendo, pesato solo nella ricetta che il pacchetto riscrive")
            << true << "050" << "010" << 0.0 << "Frolla" << QString();
        QTest::newRow("sovrascrivendo, acquistato a chili con giacenza")
            << true << "010" << "040" << 5.0 << ""
            << QString::fromUtf8("Il prodotto «Burro» ha giacenza o movimenti di magazzino contati in «Chilogrammo» "
                                 "(giacenza: 5,000): con l'unità d'acquisto «Confezione» quelle quantità si "
                                 "leggerebbero in un'altra unità.");
        QTest::newRow("sovrascrivendo, acquistato a chili senza giacenza")
            << true << "010" << "040" << 0.0 << "" << QString();
        QTest::newRow("senza sovrascrivere, pesato qui")
            << false << "050" << "010" << 0.0 << ""
            << QString::fromUtf8("La ricetta «Frolla» del pacchetto usa «Burro» con quantità in «Numero (pezzi)», ma "
                                 "in questo archivio il prodotto si misura in «Chilogrammo»: quelle quantità si "
                                 "leggerebbero in un'altra unità.");
        QTest::newRow("senza sovrascrivere, solo l'unità d'acquisto diversa")
            << false << "010" << "040" << 5.0 << "" << QString();
    }
    void unitaDiUnProdottoDiQuestoArchivio()
    {
        QFETCH(bool, sovrascrivi);
        QFETCH(QString, acquisto);
        QFETCH(QString, ricetta);
        QFETCH(double, giacenza);
        QFETCH(QString, usataIn);
        QFETCH(QString, parole);

        b->usa(BancoScambio::Origine);
        const qint64 suo = b->prodotto({{"Descrizione", "Burro"}, {"Id_UnitaMisuraAcq", "050"}, {"Id_UnitaMisura", "040"},
                                        {"PesoRiferimento", 0.25}, {"QtaContenuta", 0.25}, {"Prezzo", 4.1}});
        QCOMPARE(b->esporta({b->ricetta({{"Descrizione", "Frolla"}}, {{suo, 2.0}})}), 1);

        b->usa(BancoScambio::Destinazione);
        const qint64 burro = b->prodotto({{"Descrizione", "Burro"}, {"Id_UnitaMisuraAcq", acquisto},
                                          {"Id_UnitaMisura", ricetta}, {"PesoRiferimento", 0.25}, {"Prezzo", 4.1}});
        b->db().Execute("UPDATE Prodotti_Ext SET ext_Giacenza = ? WHERE ext_Id_Prodotto = ?", QVariantList{giacenza, burro});
        if (!usataIn.isEmpty())
            b->ricetta({{"Descrizione", usataIn}}, {{burro, 0.3}});
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(sovrascrivi);
        const QString unita = "SELECT Id_UnitaMisuraAcq & '/' & Id_UnitaMisura FROM Prodotti WHERE Id_Prodotto = ?";
        if (parole.isEmpty()) {
            QCOMPARE(i.ImportaRicette(), 1);
            QCOMPARE(b->valore(unita, {burro}).toString(), sovrascrivi ? QStringLiteral("050/040") : acquisto + '/' + ricetta);
            QCOMPARE(b->conta("SELECT Count(*) FROM Prodotti WHERE Descrizione = 'Burro'"), 1);
            QCOMPARE(b->valore("SELECT Quantita FROM Ingredienti INNER JOIN Ricette ON Ingredienti.Id_Ricetta = "
                               "Ricette.Id_Ricetta WHERE Ricette.Descrizione = 'Frolla' AND Id_Prodotto = ?", {burro})
                         .toDouble(),
                     2.0);
            return;
        }
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        // the question before the work, then the refusal
        QVERIFY2(b->boxes.size() == 2, qPrintable(b->testi().join(" / ")));
        QCOMPARE(b->boxes.last().testo, TestoMessaggio(221) + parole + '\n' + TestoMessaggio(MsgUnitaPacchetto));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(b->valore(unita, {burro}).toString(), acquisto + '/' + ricetta);
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // Names stored as a cook's window stored them, with a trailing blank or
    // a pasted tab, and eggs counted in pieces (their stock counted in
    // boxes): the kitchen's own export imported back into it with
    // «Sovrascrivi» finds every recipe and product it came from. Nothing is
    // added, the archive reads as it did, and the dish still holds the
    // cook's own base recipe.
    void nomiComeLiRegistraLaFinestra_data()
    {
        QTest::addColumn<QString>("coda");
        QTest::newRow("spazio in coda") << " ";
        QTest::newRow("tabulazione in coda") << "\t";
        QTest::newRow("tabulazione in testa") << "\tx";
    }
    void nomiComeLiRegistraLaFinestra()
    {
        QFETCH(QString, coda);
        auto nome = [&](const QString& n) { return coda.startsWith('\t') && coda.size() > 1 ? '\t' + n : n + coda; };
        b->usa(BancoScambio::Origine);
        const qint64 riso = b->prodotto({{"Descrizione", nome("Riso")}, {"Prezzo", 2.6}});
        const qint64 fondo = b->ricetta({{"Descrizione", nome("Fondo bruno")}, {"CostoKg", 8.0}}, {{riso, 1.0}}, "200");
        const qint64 base = b->valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(fondo)}).toLongLong();
        // eggs counted in pieces, bought by the box
        const qint64 uova = b->prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"},
                                         {"PesoRiferimento", 0.06}, {"QtaContenuta", 1.8}, {"Prezzo", 7.5}});
        const qint64 piatto = b->ricetta({{"Descrizione", nome("Ricetta 29 Riso")}}, {{riso, 0.3}, {base, 0.1}, {uova, 3.0}});
        const QStringList prima = b->vista();
        const int ricette = b->conta("SELECT Count(*) FROM Ricette");
        const int prodotti = b->conta("SELECT Count(*) FROM Prodotti");
        QCOMPARE(b->esporta({fondo, piatto}), 2);

        QCOMPARE(b->importa(BancoScambio::Origine, true), 2);
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette"), ricette);
        QCOMPARE(b->conta("SELECT Count(*) FROM Prodotti"), prodotti);
        const QStringList dopo = b->vista();
        QVERIFY2(dopo == prima, qPrintable(PrimaDifferenza(prima, dopo)));
        QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?", {piatto, base}), 1);
        QCOMPARE(b->valore("SELECT Id_Base FROM Prodotti WHERE Id_Prodotto = ?", {base}).toString(), QString::number(fondo));
    }

    // Names this archive gives more than one record of a kind (the card's
    // «Copia», a recipe's copy renamed back): same letters, another case, a
    // trailing blank. A package name answering to them is refused in words
    // naming it and how many bear it, before anything is written, in either
    // mode; the archive's file is byte for byte as it was. With one record
    // of the name the import goes on, matching that record. "collegamento":
    // the package carries the base recipe's product but not the recipe, so
    // only the relinking of the product rewritten looks the name up.
    void nomiDiPiuRecord_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("altro");        // the other record's name, from the package's
        QTest::addColumn<bool>("doppio");          // the package's own name borne too
        QTest::addColumn<bool>("sovrascrivi");
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<int>("rifiuto");          // the message, 0 for an import
        const QList<std::pair<const char*, int>> tipi{
            {"prodotto", MsgProdottiOmonimi}, {"ricetta", MsgRicetteOmonime}, {"base", MsgRicetteOmonime},
            {"collegamento", MsgRicetteOmonime}};
        const QList<std::pair<const char*, QString>> altri{
            {"stesse lettere", QStringLiteral("%1")}, {"altre maiuscole", QStringLiteral("!%1")},
            {"spazio in coda", QStringLiteral("%1 ")}};
        for (const auto& [tipo, messaggio] : tipi)
            for (const auto& [come, altro] : altri)
                for (bool sovrascrivi : {true, false}) {
                    const char* modo = sovrascrivi ? "Sovrascrivi" : "Aggiungi";
                    // an untouched product needs no relinking when not overwritten
                    const int atteso = QLatin1String(tipo) == QLatin1String("collegamento") && !sovrascrivi ? 0 : messaggio;
                    QTest::addRow("%s, %s, %s", tipo, come, modo)
                        << tipo << altro << true << sovrascrivi << "Italiano" << atteso;
                }
        QTest::newRow("ricetta, English") << "ricetta" << "!%1" << true << true << "English" << int(MsgRicetteOmonime);
        QTest::newRow("prodotto, English") << "prodotto" << "%1 " << true << false << "English" << int(MsgProdottiOmonimi);
        for (const char* tipo : {"prodotto", "ricetta", "base", "collegamento"})
            for (bool sovrascrivi : {true, false})
                QTest::addRow("%s, uno solo, %s", tipo, sovrascrivi ? "Sovrascrivi" : "Aggiungi")
                    << tipo << "!%1 " << false << sovrascrivi << "Italiano" << 0;
    }
    void nomiDiPiuRecord()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, altro);
        QFETCH(bool, doppio);
        QFETCH(bool, sovrascrivi);
        QFETCH(QString, lingua);
        QFETCH(int, rifiuto);
        pacchettoPiccolo();
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QString nome = tipo == "prodotto" ? "Sale" : tipo == "ricetta" ? "Pasta" : "Ragù";
        // "!" asks for the name in another case
        QString secondo = altro.arg(nome);
        if (secondo.startsWith('!'))
            secondo = secondo.mid(1).toUpper();
        const QString tabella = tipo == "prodotto" ? "Prodotti" : "Ricette";
        if (tipo == "prodotto") {
            const qint64 olio = b->prodotto({{"Descrizione", "Olio"}, {"Prezzo", 7.0}});
            QList<QPair<qint64, double>> righe{{olio, 0.1}};
            if (doppio)
                righe.append({b->prodotto({{"Descrizione", nome}, {"Prezzo", 4.5}}), 0.02});
            righe.append({b->prodotto({{"Descrizione", secondo}, {"Prezzo", 6.0}}), 0.03});
            b->ricetta({{"Descrizione", "Brodo"}}, righe);
        } else if (tipo == "ricetta") {
            if (doppio)
                b->ricetta({{"Descrizione", nome}, {"Porzioni", 4.0}});
            b->ricetta({{"Descrizione", secondo}, {"Porzioni", 20.0}, {"Chef", "Altro"}});
        } else {
            // the base recipe with the product standing for it, and its
            // copy renamed back (its own product named otherwise)
            if (doppio)
                b->ricetta({{"Descrizione", nome}}, {}, "200");
            const qint64 copia = b->ricetta({{"Descrizione", secondo}}, {}, "200");
            b->db().Execute("UPDATE Prodotti SET Descrizione = 'Ragù della copia' WHERE Id_Base = ?",
                            {QString::number(copia)});
            if (tipo == "collegamento")
                ModificaPacchetto("DELETE FROM Ricette WHERE Descrizione = 'Ragù'");
        }
        auto quanti = [&] {
            int n = 0;
            dao::Recordset rs = b->db().OpenRecordset(QStringLiteral("SELECT Descrizione FROM %1").arg(tabella),
                                                      QVariantList{}, dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                n += StessoNome(rs.Fields(0).Value().toString(), nome) ? 1 : 0;
            return n;
        };
        const int prima = quanti();
        QCOMPARE(prima, doppio ? 2 : 1);
        const QStringList righePrima = b->tabelle();
        auto file = [] {
            QFile f(PercorsoDatabase());
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray impronta = file();
        QVERIFY(!impronta.isEmpty());

        G().Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        b->azzera();
        ImportazioneRicette i(sovrascrivi);
        const int esito = i.ImportaRicette();
        const QStringList testi = b->testi();
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
        if (rifiuto) {
            QCOMPARE(esito, int(ImportazioneRicette::kImportazioneNonEseguita));
            // the one box, no question before it
            QCOMPARE(testi.size(), 1);
            G().Impostazioni.Lingua = lingua;
            CaricaMessaggi();
            const QString atteso =
                TestoMessaggio(221) + TestoMessaggio(rifiuto).arg(TestoMessaggio(MsgNomeVolte).arg(nome).arg(2));
            G().Impostazioni.Lingua = QStringLiteral("Italiano");
            CaricaMessaggi();
            QCOMPARE(testi.first(), atteso);
            QCOMPARE(b->tabelle(), righePrima);
            QCOMPARE(file(), impronta);
            QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
        } else {
            QCOMPARE(esito, tipo == "collegamento" ? 1 : 2);
            QVERIFY2(testi.last().startsWith(TestoMessaggio(220)), qPrintable(testi.join(" / ")));
            // the one record of the name is the one matched: none added
            QCOMPARE(quanti(), prima);
            if (tipo == "ricetta" && !sovrascrivi)
                QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione LIKE 'PASTA-*'"), 1);
        }
    }

    // Names two records bear inside the package (two butters of two
    // suppliers, a copy renamed back; two recipes of one name): imported,
    // they would become one record here, with no word. Refused before the
    // question, every such name named, the archive untouched to the byte.
    void nomiDoppiNelPacchetto_data()
    {
        QTest::addColumn<QString>("secondoBurro");    // the other butter's name, "" for one butter
        QTest::addColumn<QString>("secondaFrolla");   // the other short pastry's name, "" for one recipe
        QTest::addColumn<bool>("sovrascrivi");
        QTest::addColumn<bool>("archivioVuoto");
        QTest::addColumn<QStringList>("attesi");      // the refusals' messages, in order
        const QStringList prodotti{QString::number(MsgPacchettoProdottiOmonimi)};
        const QStringList ricette{QString::number(MsgPacchettoRicetteOmonime)};
        for (bool sovrascrivi : {true, false}) {
            const char* modo = sovrascrivi ? "Sovrascrivi" : "Aggiungi";
            QTest::addRow("due burri, stesse lettere, %s", modo) << "Burro" << "" << sovrascrivi << false << prodotti;
            QTest::addRow("due burri, altre maiuscole, %s", modo) << "BURRO" << "" << sovrascrivi << false << prodotti;
            QTest::addRow("due burri, spazio in coda, %s", modo) << "Burro " << "" << sovrascrivi << true << prodotti;
            QTest::addRow("due frolle, %s", modo) << "" << "pasta frolla " << sovrascrivi << true << ricette;
            QTest::addRow("due burri e due frolle, %s", modo)
                << "burro" << "Pasta Frolla" << sovrascrivi << false << (ricette + prodotti);
        }
    }
    void nomiDoppiNelPacchetto()
    {
        QFETCH(QString, secondoBurro);
        QFETCH(QString, secondaFrolla);
        QFETCH(bool, sovrascrivi);
        QFETCH(bool, archivioVuoto);
        QFETCH(QStringList, attesi);
        // The package another tool made: this program's export refuses it,
        // so the names are given inside the package once written.
        b->usa(BancoScambio::Origine);
        const qint64 burro = b->prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
        const qint64 altro = secondoBurro.isEmpty()
            ? burro
            : b->prodotto({{"Descrizione", "Burro secondo"}, {"Prezzo", 6.0}, {"Id_UnitaMisura", "040"},
                           {"Id_UnitaMisuraAcq", "040"}, {"PesoRiferimento", 0.25}});
        const qint64 farina = b->prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.0}});
        QList<qint64> esportate{b->ricetta({{"Descrizione", "Pasta frolla"}}, {{burro, 0.3}, {farina, 0.5}}),
                                b->ricetta({{"Descrizione", "Crema al burro"}}, {{altro, altro == burro ? 0.2 : 2.0}})};
        if (!secondaFrolla.isEmpty())
            esportate << b->ricetta({{"Descrizione", "Frolla seconda"}}, {{farina, 0.4}});
        QCOMPARE(b->esporta(esportate), int(esportate.size()));

        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        if (!secondoBurro.isEmpty())
            ModificaPacchetto(QStringLiteral("UPDATE Prodotti SET Descrizione = '%1' WHERE Descrizione = 'Burro secondo'")
                                  .arg(secondoBurro));
        if (!secondaFrolla.isEmpty())
            ModificaPacchetto(QStringLiteral("UPDATE Ricette SET Descrizione = '%1' WHERE Descrizione = 'Frolla seconda'")
                                  .arg(secondaFrolla));
        if (QTest::currentTestFailed())
            return;
        if (!archivioVuoto) {
            const qint64 qui = b->prodotto({{"Descrizione", "Burro"}, {"Prezzo", 7.0}});
            b->ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 8.0}}, {{qui, 0.25}});
        }
        const QStringList righePrima = b->tabelle();
        auto file = [] {
            QFile f(PercorsoDatabase());
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray impronta = file();
        QVERIFY(!impronta.isEmpty());
        b->azzera();
        ImportazioneRicette i(sovrascrivi);
        QCOMPARE(i.ImportaRicette(), int(ImportazioneRicette::kImportazioneNonEseguita));
        const QStringList testi = b->testi();
        // the one box, no question before it
        QCOMPARE(testi.size(), 1);
        QStringList parti;
        for (const QString& m : attesi) {
            const bool ricetta = m.toInt() == MsgPacchettoRicetteOmonime;
            const QString nome = ricetta ? QStringLiteral("Pasta frolla") : QStringLiteral("Burro");
            QString t = TestoMessaggio(m.toInt()).arg(TestoMessaggio(MsgNomeVolte).arg(nome).arg(2));
            if (!parti.isEmpty())
                t[0] = t[0].toUpper();
            parti << t;
        }
        QCOMPARE(testi.first(), TestoMessaggio(221) + parti.join('\n'));
        // no capital after the box's colon
        QVERIFY(testi.first().at(TestoMessaggio(221).size()).isLower());
        QCOMPARE(b->tabelle(), righePrima);
        QCOMPARE(file(), impronta);
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
    }

    // Several names this archive's records bear more than once: the one
    // refusal names them all, not one per attempt.
    void nomiDoppiQuiTuttiNominati()
    {
        b->usa(BancoScambio::Origine);
        const qint64 sale = b->prodotto({{"Descrizione", "Sale"}, {"Prezzo", 1.0}});
        const qint64 olio = b->prodotto({{"Descrizione", "Olio"}, {"Prezzo", 7.0}});
        const qint64 brodo = b->ricetta({{"Descrizione", "Brodo"}}, {{sale, 0.01}, {olio, 0.02}});
        const qint64 pesto = b->ricetta({{"Descrizione", "Pesto"}}, {{olio, 0.1}});
        QCOMPARE(b->esporta({brodo, pesto}), 2);
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        for (const char* n : {"Sale", "SALE ", "Olio", "olio", "Olio "})
            b->prodotto({{"Descrizione", n}, {"Prezzo", 2.0}});
        for (const char* n : {"Brodo", "Brodo ", "Pesto", "PESTO"})
            b->ricetta({{"Descrizione", n}});
        const QStringList righePrima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(true);
        QCOMPARE(i.ImportaRicette(), int(ImportazioneRicette::kImportazioneNonEseguita));
        const QStringList testi = b->testi();
        QCOMPARE(testi.size(), 1);
        auto volte = [](const char* n, int q) { return TestoMessaggio(MsgNomeVolte).arg(QString::fromUtf8(n)).arg(q); };
        QString prodotti = TestoMessaggio(MsgProdottiOmonimi).arg(volte("Sale", 2) + ", " + volte("Olio", 3));
        prodotti[0] = prodotti[0].toUpper();
        QCOMPARE(testi.first(), TestoMessaggio(221)
                                    + TestoMessaggio(MsgRicetteOmonime).arg(volte("Brodo", 2) + ", " + volte("Pesto", 2))
                                    + '\n' + prodotti);
        QCOMPARE(b->tabelle(), righePrima);
    }

    void cascataFallitaAnnullaTutto()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        // A product of this archive whose values differ from the package's
        // sends its recipes through the cost engine, whose write of a
        // recipe this archive refuses: the cascade fails inside the
        // transaction.
        const qint64 sale = b->prodotto({{"Descrizione", "Sale"}, {"Prezzo", 3.0}});
        b->ricetta({{"Descrizione", "Brodo"}}, {{sale, 1.0}});
        QVERIFY(supporto::EseguiGrezzo(b->db(), "CREATE TRIGGER blocca BEFORE UPDATE ON Ricette "
                                                "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        const QStringList prima = b->tabelle();
        b->azzera();
        ImportazioneRicette i(false);
        QCOMPARE(i.ImportaRicette(), ImportazioneRicette::kImportazioneNonEseguita);
        QVERIFY2(b->boxCon(TestoMessaggio(221)), qPrintable(b->testi().join(" / ")));
        QVERIFY(!b->boxCon(TestoMessaggio(220)));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), QStringList());
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // A package another tool left with rows of salt of quantity 0 and the
    // salt and the wine without price: a new product is stored as this
    // archive's windows store it (0), the rows as they stand, an own price is
    // never emptied, and a later save of the salt's price costs every
    // recipe holding it without a refusal.
    void figureVuoteDelPacchetto_data()
    {
        QTest::addColumn<bool>("sovrascrivi");
        QTest::newRow("senza sovrascrivere") << false;
        QTest::newRow("sovrascrivendo") << true;
    }
    void figureVuoteDelPacchetto()
    {
        QFETCH(bool, sovrascrivi);
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        const qint64 barolo = b->prodotto({{"Descrizione", "Barolo"}, {"Prezzo", 18.0}});
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ModificaPacchetto("UPDATE Ingredienti SET Quantita = 0 WHERE Id_Prodotto = "
                          "(SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Sale'); "
                          "UPDATE Prodotti SET Prezzo = NULL WHERE Descrizione IN ('Sale', 'Barolo')");
        b->azzera();
        ImportazioneRicette i(sovrascrivi);
        QCOMPARE(i.ImportaRicette(), 2);
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "2."), qPrintable(b->testi().join(" / ")));
        const qint64 sale = b->valore("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Sale'").toLongLong();
        const QVariant prezzo = b->valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?", {sale});
        QVERIFY(!prezzo.isNull());
        QCOMPARE(prezzo.toDouble(), 0.0);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Quantita IS NULL"), 0);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti WHERE Id_Prodotto = ? AND Quantita = 0", {sale}), 2);
        QCOMPARE(b->valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?", {barolo}).toDouble(), 18.0);

        // The salt priced on its card: Ragù, whose only row now weighs
        // nothing, costs its total a kilogram (0); nothing refused.
        b->db().Execute("UPDATE Prodotti SET Prezzo = 2 WHERE Id_Prodotto = ?", {sale}, dao::dbFailOnError);
        b->azzera();
        QVERIFY(RicalcolaDopoSalvataggio(QString::number(sale), b->db()));
        QVERIFY2(b->boxes.isEmpty(), qPrintable(b->testi().join(" / ")));
        QCOMPARE(b->valore("SELECT CostoKg FROM Ricette WHERE Descrizione = 'Ragù'").toDouble(), 0.0);
    }

    void fotoMaiSuQuellaDiUnAltraRicetta()
    {
        pacchettoPiccolo();
        b->usa(BancoScambio::Destinazione);
        // Another recipe of this archive names a file of the same name.
        const QString nome = QStringLiteral("foto%1.jpg").arg(
            b->valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta'").toLongLong());
        Q_UNUSED(nome);
        b->usa(BancoScambio::Origine);
        const QString nomeFoto = b->valore("SELECT NomeFile FROM Fotografie WHERE NomeFile IS NOT NULL").toString();
        b->usa(BancoScambio::Destinazione);
        const qint64 altra = b->ricetta({{"Descrizione", "Altra"}});
        QFile f(b->immagini(BancoScambio::Destinazione) + nomeFoto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("FOTO-ALTRA");
        f.close();
        QFile::setPermissions(f.fileName(), QFile::ReadOwner);
        b->db().Execute("UPDATE Fotografie SET PathFile = ?, NomeFile = ? WHERE Id_Ricetta = ?",
                        {b->immagini(BancoScambio::Destinazione), nomeFoto, altra});

        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 2);
        QFile vecchia(b->immagini(BancoScambio::Destinazione) + nomeFoto);
        QVERIFY(vecchia.open(QIODevice::ReadOnly));
        QCOMPARE(vecchia.readAll(), QByteArray("FOTO-ALTRA"));
        const QString nuovo = b->valore("SELECT NomeFile FROM Fotografie INNER JOIN Ricette ON Fotografie.Id_Ricetta = Ricette.Id_Ricetta "
                                        "WHERE Ricette.Descrizione = 'Pasta'").toString();
        QVERIFY(nuovo != nomeFoto);
        QFile copia(b->immagini(BancoScambio::Destinazione) + nuovo);
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("FOTO-PASTA"));
        QCOMPARE(b->valore("SELECT PathFile FROM Fotografie WHERE NomeFile = ?", {nuovo}).toString(),
                 b->immagini(BancoScambio::Destinazione));
    }

    // A long import keeps the frame drawn, as the package check does: while
    // its transaction is open the window system's events are served (a
    // window raised meanwhile becomes the active one), the hourglass shows,
    // no timer fires (nothing else writes into the transaction), and a key
    // the user presses reaches no window, then or afterwards.
    void importazioneServeLoSchermo()
    {
        b->usa(BancoScambio::Origine);
        const QList<qint64> ids = b->generaArchivio(7, 6);
        QCOMPARE(b->esporta(ids), int(ids.size()));
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        QWidget tela;
        tela.resize(200, 100);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QLineEdit casella;
        casella.show();
        QVERIFY(QTest::qWaitForWindowExposed(&casella));
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        bool timer = false;
        // Armed at the question that comes right before the transaction.
        const auto presentatore = G().Presentatore;
        G().Presentatore = [&](const QString& testo, int stile, const QString& titolo) {
            // bound to the window, so that a timer armed by a later box
            // dies with this test instead of firing into the next one
            QTimer::singleShot(1, &tela, [&] { timer = true; });
            return presentatore(testo, stile, titolo);
        };
        bool servito = false, timerDurante = false, attivataDurante = false;
        Qt::CursorShape cursore = Qt::ArrowCursor;
        int scritture = 0;
        ImportazioneRicette i(false);
        i.PassoScrittura = [&](int n) {
            scritture = n;
            timerDurante = timerDurante || timer;
            attivataDurante = attivataDurante || QApplication::activeWindow() == &casella;
            if (n == 1) {
                cursore = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
                // The window system raises another window, and a key is
                // pressed, at the next turn of the loop.
                casella.activateWindow();
                QMetaObject::invokeMethod(
                    &casella, [&] {
                        servito = true;
                        QTest::keyClick(&casella, Qt::Key_X);
                    },
                    Qt::QueuedConnection);
            }
        };
        QCOMPARE(i.ImportaRicette(), int(ids.size()));
        G().Presentatore = presentatore;
        QVERIFY(scritture > 20);
        QCOMPARE(cursore, Qt::WaitCursor);
        QVERIFY(servito);
        QVERIFY(attivataDurante);
        QVERIFY(!timerDurante);
        QCoreApplication::processEvents();
        QCOMPARE(casella.text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(timer, supporto::Attesa());
        QVERIFY(!QApplication::overrideCursor());
    }

    void fallimentoInQualunquePassoLasciaTutto()
    {
        b->usa(BancoScambio::Origine);
        const QList<qint64> ids = b->generaArchivio(11, 5);
        QCOMPARE(b->esporta(ids), int(ids.size()));
        // A full import counts its writes.
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        ImportazioneRicette prova(true);
        int passi = 0;
        prova.PassoScrittura = [&](int n) { passi = n; };
        QCOMPARE(prova.ImportaRicette(), int(ids.size()));
        QVERIFY(passi > 10);

        b->ricrea(BancoScambio::Destinazione);
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        b->ricetta({{"Descrizione", QStringLiteral("Ricetta 0 di prova 11")}});   // one match to overwrite
        const QStringList prima = b->tabelle();
        const QStringList immaginiPrima = b->fileImmagini(BancoScambio::Destinazione);
        const int fallisci = 1 + int(QRandomGenerator::global()->bounded(passi));
        qInfo("failing at write %d of %d", fallisci, passi);
        b->azzera();
        ImportazioneRicette i(true);
        i.PassoScrittura = [&](int n) {
            if (n == fallisci)
                throw dao::DaoError(3026, "Disco pieno di prova");
        };
        i.ImportaRicette();
        QVERIFY(b->boxCon(TestoMessaggio(221) + "3026 "));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(b->fileImmagini(BancoScambio::Destinazione), immaginiPrima);
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }
};

QTEST_MAIN(TestImportazione)
#include "tst_importazione.moc"
