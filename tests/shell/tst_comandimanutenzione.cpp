// The maintenance and backup commands: the open-windows guard, the questions,
// the archive closed around the work and opened again, the check after a
// restore.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"

#include "services/Messaggi.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QtTest>

class TestManutenzione : public QObject {
    Q_OBJECT
private slots:
    void cornice_data();
    void cornice();
    void compattazioneSpiegata();
    void ripristinoNonValido();
    void ripristinoCheNonPassaIlControllo();
};

void TestManutenzione::cornice_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("finestraAperta");
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<int>("domande");
    QTest::addColumn<bool>("lavoro");

    QTest::newRow("backup to the second folder, Yes") << "Menu_08_03_07" << false << QList<int>{6} << 1 << true;
    QTest::newRow("backup to the second folder, No") << "Menu_08_03_07" << false << QList<int>{7} << 1 << false;
    QTest::newRow("a working window is open") << "Menu_08_03_07" << true << QList<int>{} << 1 << false;
    QTest::newRow("restore: Yes, then No to the warning") << "Menu_08_03_08" << false << QList<int>{6, 7} << 2
                                                          << false;
    QTest::newRow("restore: Yes, Yes") << "Menu_08_03_08" << false << QList<int>{6, 6} << 2 << true;
    // The question, then the box that says it is done.
    QTest::newRow("compact, Yes") << "Menu_08_01_01" << false << QList<int>{6} << 2 << false;
    QTest::newRow("compact, No") << "Menu_08_01_01" << false << QList<int>{7} << 1 << false;
}

void TestManutenzione::cornice()
{
    QFETCH(QString, voce);
    QFETCH(bool, finestraAperta);
    QFETCH(QList<int>, risposte);
    QFETCH(int, domande);
    QFETCH(bool, lavoro);

    Ambiente amb;
    amb.scriviIni({"[PERCORSI]", "AltroBackup=/media/chiavetta"});
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    bool archivioChiusoAlLavoro = false;
    int lavori = 0;
    auto registra = [&](std::function<void()>& aggancio) {
        aggancio = [&] {
            ++lavori;
            archivioChiusoAlLavoro = !G().DB.isOpen();
        };
    };
    registra(shell::AgganciImpostazioni().CopiaAltroBackup);
    registra(shell::AgganciImpostazioni().RipristinaAltroBackup);
    shell::RegistraFinestra({"Prodotti", "PRODOTTI", "", [] { return new FinestraProva("Prodotti", "PRODOTTI"); }});
    Main m;
    m.show();
    if (finestraAperta)
        m.ApriFinestra("Prodotti");
    amb.risposte = risposte;

    QVERIFY(m.Voce(voce)->isEnabled());
    m.Voce(voce)->trigger();

    QCOMPARE(amb.boxes.size(), domande);
    if (finestraAperta)
        QCOMPARE(amb.boxes.first().testo, TestoMessaggio(53));
    if (voce == QLatin1String("Menu_08_03_07") && !finestraAperta)
        QVERIFY(amb.boxes.first().testo.contains("/media/chiavetta"));
    QCOMPARE(lavori, lavoro ? 1 : 0);
    if (lavoro)
        QVERIFY(archivioChiusoAlLavoro);
    // The archive is open again in every case.
    QVERIFY(G().DB.isOpen());
    QVERIFY(!m.Terminato());
}

// Compacting says what it does before, and that it is done (with the size
// before and after) once it ran; refused, it says nothing more.
void TestManutenzione::compattazioneSpiegata()
{
    Ambiente amb;
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    Main m;
    m.show();
    amb.risposte = {6};
    m.Menu_08_01_01_Click();
    QCOMPARE(amb.boxes.size(), 2);
    QCOMPARE(amb.boxes[0].testo, TestoMessaggio(672));
    QCOMPARE(amb.boxes[0].stile & 7, 4);
    QVERIFY(!TestoMessaggio(672).startsWith("(messaggio"));
    QVERIFY(amb.boxes[1].testo.startsWith(TestoMessaggio(673) + QLatin1Char('\n')));
    QVERIFY(amb.boxes[1].testo.contains(QString::fromUtf8("\u2192")));
    QVERIFY(G().DB.isOpen());
}

void TestManutenzione::ripristinoNonValido()
{
    Ambiente amb;
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    const QString archivio = amb.archivi + "VorkanaFC.mdb";
    shell::AgganciImpostazioni().RipristinaAltroBackup = [archivio] {
        // A copy that is no archive comes back.
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    };
    shell::Registro::istanza().notifica();
    auto* m = new Main;
    m->show();
    amb.risposte = {6, 6};
    m->Menu_08_03_08_Click();
    // The program ends at once, without the exit questions.
    QVERIFY(m->Terminato());
    QVERIFY(!m->isVisible());
    QVERIFY(!G().DB.isOpen());
    delete m;
    G().UscitaInCorso = false;
}

// A restored copy that opens but fails the archive check ends the program
// with the check's reason, never silently.
void TestManutenzione::ripristinoCheNonPassaIlControllo()
{
    Ambiente amb;
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    const Ambiente* a = &amb;
    shell::AgganciImpostazioni().RipristinaAltroBackup = [a] { a->esegui("DROP TABLE Ricette"); };
    shell::Registro::istanza().notifica();
    auto* m = new Main;
    m->show();
    amb.risposte = {6, 6};
    m->Menu_08_03_08_Click();
    QVERIFY(m->Terminato());
    QCOMPARE(amb.boxes.size(), 3);
    QCOMPARE(amb.boxes.last().stile, 16);
    QCOMPARE(amb.boxes.last().testo, TestoMessaggio(607) + QLatin1Char('\n') + amb.archivio()
                                         + QStringLiteral("\nmissing table Ricette"));
    delete m;
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestManutenzione)
#include "tst_comandimanutenzione.moc"
