// Print templates within every limit of their file whose print would run
// for minutes: two sub-reports without a link over the captions table, one
// inside the other; the captions table joined to itself twice; 412 growing
// texts of 9,999 characters on one row. Printed from the print menu in the
// frame, in either language, each is refused within seconds with the one
// box that names the file, and nothing opens; the archive is not changed.

#include "support/Tempi.h"
#include "app/Registrazioni.h"
#include "support/Cornice.h"

#include "services/Messaggi.h"
#include "shell/Ambiente.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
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

    const QByteArray riga = R"("details": {"height": 5, "items": [{"type": "field", "value": "{L3.Italiano}"}]})";
    const QByteArray dentro = R"({"data": {"table": "Lingue", "as": "L2"}, "details": {"height": 5, "subreport": )"
                              R"({"data": {"table": "Lingue", "as": "L3"}, )" + riga + "}}}";
    QTest::newRow("sotto-report annidati senza legame")
        << "Menu_03_16_01" << true << "ElencoFornitoriCompleto.rpt"
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue"}, "details": {"height": 5, "subreport": )")
               + dentro + "}}";
    QTest::newRow("tabella unita a se stessa due volte")
        << "Menu_03_16_02" << true << "ElencoFornitoriSintetico.rpt"
        << QByteArray(R"({"mestolixReport": 1, "data": {"table": "Lingue", "joins": [)"
                      R"({"kind": "inner", "table": "Lingue", "as": "L2", "on": [["L2.Chiave", "L2.Chiave"]]},)"
                      R"({"kind": "inner", "table": "Lingue", "as": "L3", "on": [["L3.Chiave", "L3.Chiave"]]}],)"
                      R"( "sort": ["L3.Italiano"]}, )") + riga + "}";
    QByteArrayList campi;
    for (int i = 0; i < 412; ++i)
        campi << R"({"type": "text", "y": )" + QByteArray::number(i * 2)
                + R"(, "h": 2, "wrap": true, "grow": true, "text": ")" + QByteArray(9999, 'a') + "\"}";
    QTest::newRow("412 testi che crescono su una riga")
        << "Menu_03_19_01" << true << "ElencoRettifiche.rpt"
        << QByteArray(R"({"mestolixReport": 1, "reportHeader": {"height": 1000, "items": [)") + campi.join(',')
               + "]}}";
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

        for (const char* lingua : {"Italiano", "English"}) {
            Cornice c;
            const QString percorso = (archivio ? c.amb.archivi : c.amb.programma) + file;
            supporto::Scrivi(percorso, modello);
            const QByteArray prima = Impronta(c.amb.archivio());
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            c.amb.boxes.clear();
            const int finestre = c.m->AreaMdi()->subWindowList().size();

            QElapsedTimer tempo;
            tempo.start();
            QAction* a = c.m->Voce(voce);
            QVERIFY(a && a->isEnabled());
            a->trigger();
            const qint64 ms = tempo.elapsed();

            QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(975) + QLatin1Char(' ') + QDir::toNativeSeparators(percorso)});
            QCOMPARE(c.amb.boxes[0].stile, 48);
            QVERIFY(!TestoMessaggio(975).isEmpty());
            QVERIFY2(ms < supporto::Tempo(3000), qPrintable(QString::number(ms)));
            QCOMPARE(c.m->AreaMdi()->subWindowList().size(), finestre);
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(Impronta(c.amb.archivio()), prima);
        }
    }
};

QTEST_MAIN(TstStampeSenzaFine)
#include "tst_stampesenzafine.moc"
