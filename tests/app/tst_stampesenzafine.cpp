// Print templates within every limit of their file whose print would run
// for minutes: two sub-reports without a link over the captions table, one
// inside the other; the captions table joined to itself twice; 412 growing
// texts of 9,999 characters on one row; a growing text of 200,000
// characters printed 26 times, or once for each caption; bands of a metre
// repeated into tens of thousands of pages. Printed from the print menu in
// the frame, in either language, each is refused at about the cost of an
// ordinary print with the one box that says the template asks for more than the program prints,
// which limit, and names the file; nothing opens and the archive is not
// changed.

#include "support/Lingue.h"
#include "support/Tempi.h"
#include "app/Registrazioni.h"
#include "support/Cornice.h"

#include "platform/report/ReportEngine.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>

using supporto::Cornice;

namespace {

QByteArray Impronta(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

void RigheModelli()
{
    QTest::addColumn<QString>("voce");           // the print menu's entry
    QTest::addColumn<bool>("archivio");          // its template lies in the archive folder
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("modello");
    QTest::addColumn<QString>("limite");         // the limit's figure, grouped as in Italian
    QTest::addColumn<QString>("cosa");           // its caption: what it counts

    const QByteArray riga = R"("details": {"height": 5, "items": [{"type": "field", "value": "{L3.Italiano}"}]})";
    const QByteArray dentro = R"({"data": {"table": "Lingue", "as": "L2"}, "details": {"height": 5, "subreport": )"
                              R"({"data": {"table": "Lingue", "as": "L3"}, )" + riga + "}}}";
    QTest::newRow("sotto-report annidati senza legame")
        << "Menu_03_16_01" << true << "ElencoFornitoriCompleto.rpt"
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue"}, "details": {"height": 5, "subreport": )")
               + dentro + "}}"
        << "200.000" << "Stampe.LimiteBande.C";
    QTest::newRow("tabella unita a se stessa due volte")
        << "Menu_03_16_02" << true << "ElencoFornitoriSintetico.rpt"
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue", "joins": [)"
                      R"({"kind": "inner", "table": "Lingue", "as": "L2", "on": [["L2.Chiave", "L2.Chiave"]]},)"
                      R"({"kind": "inner", "table": "Lingue", "as": "L3", "on": [["L3.Chiave", "L3.Chiave"]]}],)"
                      R"( "sort": ["L3.Italiano"]}, )") + riga + "}"
        << "200.000" << "Stampe.LimiteRighe.C";
    QByteArrayList campi;
    for (int i = 0; i < 412; ++i)
        campi << R"({"type": "text", "y": )" + QByteArray::number(i * 2)
                + R"(, "h": 2, "wrap": true, "grow": true, "text": ")" + QByteArray(9999, 'a') + "\"}";
    QTest::newRow("412 testi che crescono su una riga")
        << "Menu_03_19_01" << true << "ElencoRettifiche.rpt"
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 1000, "items": [)") + campi.join(',')
               + "]}}"
        << "250.000" << "Stampe.LimiteCaratteriBanda.C";
    // A growing text of 200,000 characters, within what one band lays out,
    // printed over and over until the report's characters are passed.
    const QByteArray lungo = R"({"type": "text", "w": 180, "h": 5, "wrap": true, "grow": true, "text": ")"
        + QByteArray(200000, 'a') + "\"}";
    QTest::newRow("un testo di 200.000 caratteri ripetuto 26 volte")
        << "Menu_03_19_01" << true << "ElencoRettifiche.rpt"
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 5, "repeat": 26, "items": [)") + lungo
               + "]}}"
        << "5.000.000" << "Stampe.LimiteCaratteri.C";
    QTest::newRow("un testo di 200.000 caratteri per ogni didascalia")
        << "Menu_03_16_02" << true << "ElencoFornitoriSintetico.rpt"
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue"}, "details": {"height": 5, "items": [)")
               + lungo + "]}}"
        << "5.000.000" << "Stampe.LimiteCaratteri.C";
    QByteArrayList metri;
    for (int i = 0; i < 8; ++i)
        metri << R"({"height": 1000, "repeat": 1000, "items": [{"type": "text", "text": "x"}]})";
    QTest::newRow("bande di un metro ripetute in decine di migliaia di pagine")
        << "Menu_03_16_01" << true << "ElencoFornitoriCompleto.rpt"
        << QByteArray(R"({"mestolixReport": 1, "reportFooter": [)") + metri.join(',') + "]}"
        << "20.000" << "Stampe.LimitePagine.C";
}

} // namespace

class TstStampeSenzaFine : public QObject {
    Q_OBJECT
private slots:
    void modelliRifiutati_data() { RigheModelli(); }
    void modelliRifiutati()
    {
        QFETCH(QString, voce);
        QFETCH(bool, archivio);
        QFETCH(QString, file);
        QFETCH(QByteArray, modello);
        QFETCH(QString, limite);
        QFETCH(QString, cosa);

        for (const char* lingua : supporto::kLingue) {
            Cornice c;
            const QString percorso = (archivio ? c.amb.archivi : c.amb.programma) + file;
            supporto::Scrivi(percorso, modello);
            const QByteArray prima = Impronta(c.amb.archivio());
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            c.amb.boxes.clear();
            const int finestre = c.m->AreaMdi()->subWindowList().size();

            QAction* a = c.m->Voce(voce);
            QVERIFY(a && a->isEnabled());
            // Refused as soon as the print passes what the program prints:
            // at about the cost of an ordinary print of the captions table,
            // where the template's own print would run for minutes.
            const QString ordinaria = c.amb.archivi + QStringLiteral("ordinaria.rpt");
            supporto::Scrivi(ordinaria, R"({"mestolixReport": 1, "data": {"table": "Lingue"}, "details": )"
                                        R"({"height": 5, "items": [{"type": "field", "value": "{Lingue.Italiano}"}]}})");
            report::ReportRequest richiesta;
            richiesta.templatePath = ordinaria;
            const double volte = supporto::VolteIlRiferimento([&] { report::generateReport(richiesta, G().DB); },
                                                              [&] { a->trigger(); });
            QVERIFY2(volte < 200, qPrintable(QString::number(volte)));
            QCOMPARE(c.amb.boxes.size(), 3);
            c.amb.boxes.clear();
            a->trigger();

            // Not damaged: more than the program prints, which limit, the file.
            const QString nome = TestoLingua(cosa, QString());
            QVERIFY(!nome.isEmpty());
            // the figure grouped as the boxes group it, in either language
            QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(1001).arg(limite).arg(nome) + QLatin1Char('\n')
                                                + QDir::toNativeSeparators(percorso)});
            QCOMPARE(c.amb.boxes[0].stile, 48);
            QVERIFY(!c.amb.testi()[0].contains(TestoMessaggio(975)));
            QVERIFY(!c.amb.testi()[0].contains(QStringLiteral("#0")));
            QCOMPARE(c.m->AreaMdi()->subWindowList().size(), finestre);
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(Impronta(c.amb.archivio()), prima);
        }
    }
};

QTEST_MAIN(TstStampeSenzaFine)
#include "tst_stampesenzafine.moc"
