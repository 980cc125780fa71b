// The maintenance and backup commands: the open-windows guard, the questions,
// the archive closed around the work and opened again, the check after a
// restore.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"

#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "shell/MessaggiManutenzione.h"
#include "support/Tempi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTest>

#include <functional>

namespace {

// The program on an archive whose copies go to a drive's folder, restored
// from there by the menu entry with both questions answered Yes; the copy
// that comes back is what `copia` leaves. `m` is the main window it ran in.
void RipristinoDallUnita(Ambiente& amb, Main*& m, std::function<void()> copia, QList<int> risposte = {6, 6})
{
    QVERIFY(QDir().mkpath(amb.archivi + "chiavetta"));
    amb.scriviIni({"[PERCORSI]", "AltroBackup=" + amb.archivi + "chiavetta"});
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    shell::AgganciImpostazioni().RipristinaAltroBackup = std::move(copia);
    shell::Registro::istanza().notifica();
    m = new Main;
    m->show();
    amb.risposte = risposte;
    m->Menu_08_03_08_Click();
}

} // namespace

class TestManutenzione : public QObject {
    Q_OBJECT
private slots:
    void cornice_data();
    void cornice();
    void compattazioneSpiegata();
    void riparazioneSpiegata_data();
    void riparazioneSpiegata();
    void ripristinoNonValido();
    void ripristinoCheNonPassaIlControllo();
    void ripristinoSenzaIndice_data();
    void ripristinoSenzaIndice();
};

void TestManutenzione::cornice_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("finestraAperta");
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<int>("domande");
    QTest::addColumn<bool>("lavoro");
    QTest::addColumn<int>("nonFatto");   // the entry of the last box, what a No left undone; 0: none

    // A backup or a restore declined says, in a box of its own, what it did
    // not do.
    QTest::newRow("backup to the second folder, Yes") << "Menu_08_03_07" << false << QList<int>{6} << 1 << true << 0;
    QTest::newRow("backup to the second folder, No")
        << "Menu_08_03_07" << false << QList<int>{7} << 2 << false << MsgNessunaCopiaFatta;
    QTest::newRow("a working window is open") << "Menu_08_03_07" << true << QList<int>{} << 1 << false << 0;
    QTest::newRow("restore: Yes, then No to the warning")
        << "Menu_08_03_08" << false << QList<int>{6, 7} << 3 << false << MsgNullaRipristinato;
    QTest::newRow("restore: No") << "Menu_08_03_08" << false << QList<int>{7} << 2 << false << MsgNullaRipristinato;
    QTest::newRow("restore: Yes, Yes") << "Menu_08_03_08" << false << QList<int>{6, 6} << 2 << true << 0;
    // The question, then the box that says it is done.
    QTest::newRow("compact, Yes") << "Menu_08_01_01" << false << QList<int>{6} << 2 << false << 0;
    QTest::newRow("compact, No") << "Menu_08_01_01" << false << QList<int>{7} << 1 << false << 0;
    QTest::newRow("repair, Yes") << "Menu_08_01_03" << false << QList<int>{6} << 2 << false << 0;
    QTest::newRow("repair, No") << "Menu_08_01_03" << false << QList<int>{7} << 1 << false << 0;
    QTest::newRow("repair with a working window open") << "Menu_08_01_03" << true << QList<int>{} << 1 << false << 0;
}

void TestManutenzione::cornice()
{
    QFETCH(QString, voce);
    QFETCH(bool, finestraAperta);
    QFETCH(QList<int>, risposte);
    QFETCH(int, domande);
    QFETCH(bool, lavoro);
    QFETCH(int, nonFatto);

    Ambiente amb;
    // The second folder is reachable: one that is not is said before any
    // question (the backup commands' own tests).
    const QString chiavetta = amb.archivi + QStringLiteral("chiavetta");
    QVERIFY(QDir().mkpath(chiavetta));
    amb.scriviIni({"[PERCORSI]", "AltroBackup=" + chiavetta});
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
        QVERIFY(amb.boxes.first().testo.contains(chiavetta));
    QCOMPARE(lavori, lavoro ? 1 : 0);
    if (lavoro)
        QVERIFY(archivioChiusoAlLavoro);
    if (nonFatto) {
        QVERIFY(!TestoMessaggio(nonFatto).isEmpty());
        QCOMPARE(amb.boxes.last().testo, TestoMessaggio(nonFatto));
    }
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

void TestManutenzione::riparazioneSpiegata_data()
{
    QTest::addColumn<QString>("archivio");
    QTest::newRow("a sound archive") << "sano";
    QTest::newRow("an index that disagrees with its table") << "indice";
    QTest::newRow("a file damaged in its data") << "rovinato";
    // Indexes of the program's another tool dropped: made again, and said;
    // a unique one over equal codes cannot be: said, the file as it was.
    QTest::newRow("two program indexes missing") << "indici";
    QTest::newRow("a unique index missing over equal codes") << "doppi";
    // What another tool declared beside the rows: refused unread, the
    // file as it was.
    for (const supporto::CodiceEstraneo& c : supporto::CodiciEstranei())
        QTest::newRow(c.caso) << QStringLiteral("codice:") + QLatin1String(c.caso);
    // What a user added with the shell and runs nothing: repaired as a
    // sound archive, and kept.
    for (const supporto::CodiceInnocuo& c : supporto::CodiciInnocui())
        QTest::newRow(c.caso) << QStringLiteral("innocuo:") + QLatin1String(c.caso);
}

// Repairing says what it does before; at its end what the check found, what
// was rebuilt and the compaction that followed. A repair that fails says so
// in a critical box and nothing reports it as done.
void TestManutenzione::riparazioneSpiegata()
{
    QFETCH(QString, archivio);

    Ambiente amb;
    amb.scriviIni();
    const QString file = amb.archivio();
    if (archivio == QLatin1String("indice")) {
        // The stored index holds the values of one column while the schema
        // says, as the program's catalogue does, it indexes another: the
        // check finds rows missing from it, a rebuild mends it.
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database db = ws.OpenDatabase(file, PasswordArchivio());
        QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
            "INSERT INTO Appunti (Testo) SELECT 'riga ' || (100 - i) FROM n;")
            + supporto::IndiceDiscorde(QStringLiteral("Appunti.Id_Appunti"), QStringLiteral("Appunti"),
                                       QStringLiteral("Testo"))));
        db.Close();
        ws.Close();
    } else if (archivio == QLatin1String("rovinato")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 65536);
        f.seek(f.size() / 2);
        f.write(QByteArray(32768, '\x5a'));
    }
    if (archivio == QLatin1String("indici") || archivio == QLatin1String("doppi"))
        amb.esegui(QStringLiteral("DROP INDEX \"Fornitori.Codice\""));
    if (archivio == QLatin1String("indici"))
        amb.esegui(QStringLiteral("DROP INDEX \"Ricette.Descrizione\""));
    if (archivio == QLatin1String("doppi"))
        amb.esegui(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (7, 'Rossi'), (7, 'Bianchi')"));
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    // What another tool declares is planted once the texts are read: the
    // program's start refuses such a file before reading any, and a view
    // standing in for the messages never ends.
    if (archivio.startsWith(QLatin1String("codice:")))
        QVERIFY(supporto::PiantaCodiceEstraneo(file, PasswordArchivio(), archivio.mid(7)));
    QString tenuto;   // the object a harmless addition made, kept by the repair
    if (archivio.startsWith(QLatin1String("innocuo:"))) {
        QVERIFY(supporto::PiantaCodiceEstraneo(file, PasswordArchivio(), archivio.mid(8)));
        for (const supporto::CodiceInnocuo& c : supporto::CodiciInnocui())
            if (archivio.mid(8) == QLatin1String(c.caso))
                tenuto = QString::fromLatin1(c.oggetto);
    }
    auto* m = new Main;
    m->show();
    amb.risposte = {6};
    QByteArray prima;
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        prima = f.readAll();
    }
    m->Menu_08_01_03_Click();

    QVERIFY(!amb.boxes.isEmpty());
    QCOMPARE(amb.boxes[0].testo, TestoMessaggio(863));
    QCOMPARE(amb.boxes[0].stile & 7, 4);
    QVERIFY(!TestoMessaggio(863).startsWith("(messaggio"));
    if (archivio.startsWith(QLatin1String("codice:"))) {
        // Refused on what the file declares, before anything evaluates it
        // or writes it: what it holds named, the file as it was (a trigger
        // without end, evaluated, would keep the command from returning).
        QCOMPARE(amb.boxes.size(), 2);
        QVERIFY2(amb.boxes[1].testo.startsWith(TestoMessaggio(1080)), qPrintable(amb.boxes[1].testo));
        const QString voce = TestoMessaggio(supporto::VoceDelCodiceEstraneo(archivio.mid(7)));
        QVERIFY2(amb.boxes[1].testo.contains(voce.section(QStringLiteral("%1"), 0, 0)), qPrintable(amb.boxes[1].testo));
        if (archivio.endsWith(QLatin1String("espressione")))
            QVERIFY(amb.boxes[1].testo.contains(QStringLiteral("Prodotti.Descrizione")));
        QVERIFY(!amb.boxCon(TestoMessaggio(864)));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
        QVERIFY(G().DB.isOpen());
    } else if (archivio == QLatin1String("doppi")) {
        QCOMPARE(amb.boxes.size(), 2);
        QCOMPARE(amb.boxes[1].testo, TestoMessaggio(1106) + QStringLiteral("Fornitori.Codice"));
        QVERIFY(!amb.boxCon(TestoMessaggio(864)));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
        QVERIFY(G().DB.isOpen());
        QVERIFY(!m->Terminato());
    } else if (archivio == QLatin1String("rovinato")) {
        // The failure box (code 28), and no report of a repair done.
        QVERIFY(amb.boxCon(TestoMessaggio(33)));
        QCOMPARE(amb.boxes[1].stile, 16);
        QVERIFY(!amb.boxCon(TestoMessaggio(864)));
        QVERIFY(!amb.boxCon(TestoMessaggio(865)));
        QVERIFY(!amb.boxCon(TestoMessaggio(673)));
    } else {
        QCOMPARE(amb.boxes.size(), 2);
        const QStringList righe = amb.boxes[1].testo.split(QLatin1Char('\n'));
        QCOMPARE(amb.boxes[1].stile, 64);
        QCOMPARE(righe.first(), TestoMessaggio(864));
        if (archivio == QLatin1String("indici")) {
            // What was made again, in the catalogue's order; the archive
            // passes the start's check again.
            QCOMPARE(righe.value(1), TestoMessaggio(1105) + QStringLiteral("Fornitori.Codice, Ricette.Descrizione"));
            QCOMPARE(righe.size(), 3);
            QString motivo;
            QCOMPARE(ControllaArchivio(file, PasswordArchivio(), &motivo, ModoControllo::Avvio), EsitoArchivio::Sano);
        } else if (archivio == QLatin1String("sano") || !tenuto.isEmpty()) {
            QCOMPARE(righe.value(1), TestoMessaggio(865));
            if (!tenuto.isEmpty()) {
                int trovati = 0;
                auto conta = [](void* n, int, char**, char**) {
                    ++*static_cast<int*>(n);
                    return 0;
                };
                const QByteArray sql = "SELECT 1 FROM sqlite_master WHERE name = '" + tenuto.toUtf8() + "'";
                QCOMPARE(sqlite3_exec(G().DB.handle(), sql.constData(), conta, &trovati, nullptr), SQLITE_OK);
                QCOMPARE(trovati, 1);
            }
        } else {
            QCOMPARE(righe.value(1), TestoMessaggio(866));
            // What the check had found, as it said it.
            QVERIFY2(righe.value(2).contains(QStringLiteral("Appunti.Id_Appunti")), qPrintable(amb.boxes[1].testo));
            // The whole file passes the full check now.
            QStringList controllo;
            auto riga = [](void* out, int, char** valori, char**) {
                static_cast<QStringList*>(out)->append(QString::fromUtf8(valori[0]));
                return 0;
            };
            QCOMPARE(sqlite3_exec(G().DB.handle(), "PRAGMA integrity_check", riga, &controllo, nullptr), SQLITE_OK);
            QCOMPARE(controllo, QStringList{QStringLiteral("ok")});
        }
        QVERIFY(righe.last().startsWith(TestoMessaggio(673) + QLatin1Char(' ')));
        QVERIFY(righe.last().contains(QString::fromUtf8("\u2192")));
        QVERIFY(G().DB.isOpen());
        QVERIFY(!m->Terminato());
    }
    delete m;
    G().UscitaInCorso = false;
}

void TestManutenzione::ripristinoNonValido()
{
    Ambiente amb;
    const QString archivio = amb.archivi + "VorkanaFC.mdb";
    Main* m = nullptr;
    RipristinoDallUnita(amb, m, [archivio] {
        // A copy that is no archive comes back.
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    });
    // The program ends at once, without the exit questions.
    QVERIFY(m && m->Terminato());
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
    const Ambiente* a = &amb;
    Main* m = nullptr;
    RipristinoDallUnita(amb, m, [a] { a->esegui("DROP TABLE Ricette"); });
    QVERIFY(m && m->Terminato());
    QCOMPARE(amb.boxes.size(), 3);
    QCOMPARE(amb.boxes.last().stile, 16);
    QCOMPARE(amb.boxes.last().testo, TestoMessaggio(607) + QLatin1Char('\n') + amb.archivio()
                                         + QLatin1Char('\n') + TestoMessaggio(898) + QStringLiteral("Ricette"));
    delete m;
    G().UscitaInCorso = false;
}

// A restored copy that lacks an index of the program's is named as the
// start names it, with the repair offered: Yes makes it again and the
// program goes on; No ends it as a copy that fails the check does.
void TestManutenzione::ripristinoSenzaIndice_data()
{
    QTest::addColumn<bool>("ripara");
    QTest::newRow("repaired") << true;
    QTest::newRow("repair refused") << false;
}

void TestManutenzione::ripristinoSenzaIndice()
{
    QFETCH(bool, ripara);
    Ambiente amb;
    const Ambiente* a = &amb;
    Main* m = nullptr;
    RipristinoDallUnita(amb, m, [a] { a->esegui("DROP INDEX \"Menu.Id_Menu\""); },
                        {vbYes, vbYes, ripara ? vbYes : vbNo});
    QVERIFY(m);
    QCOMPARE(amb.boxes.size(), ripara ? 4 : 3);
    QCOMPARE(amb.boxes[2].stile, 36);
    QCOMPARE(amb.boxes[2].testo, TestoMessaggio(607) + QLatin1Char('\n') + amb.archivio() + QLatin1Char('\n')
                                     + TestoMessaggio(1103) + QStringLiteral("Menu.Id_Menu\n\n") + TestoMessaggio(1104));
    QCOMPARE(m->Terminato(), !ripara);
    if (ripara) {
        QCOMPARE(amb.boxes[3].testo, TestoMessaggio(1105) + QStringLiteral("Menu.Id_Menu"));
        QVERIFY(G().DB.isOpen());
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Menu"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Id_Menu"));
        rs.Close();
    }
    delete m;
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestManutenzione)
#include "tst_comandimanutenzione.moc"
