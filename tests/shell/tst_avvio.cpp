// The start-up: splash load, main window load and first activation on a
// fresh archive; a missing settings file; a second copy; a splash that cannot
// open the archive; the first-run configuration loop; a late failure.

#include "Ambiente.h"

#include "shell/Avvio.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"
#include "support/FotoArchivio.h"
#include "support/Tempi.h"
#include "support/GuardiaPipe.h"

#include "services/Messaggi.h"
#include "services/Impostazioni.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QSysInfo>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// What the configuration hooks saw.
struct Registrazione {
    int configurazioni = 0;
    int foto = 0;
    int purghe = 0;
    int copie = 0;
    bool archivioApertoAllaCopia = true;
};

// A configuration dialog that stores a company name at its `quale`-th call
// (0: never) and answers `esito` each time.
void registraAgganci(Registrazione& r, int quale, int esito = 0, const QString& nome = "Trattoria da Gino")
{
    shell::Agganci& a = shell::AgganciImpostazioni();
    a.Configurazione = [&r, quale, esito, nome] {
        ++r.configurazioni;
        if (r.configurazioni == quale) {
            G().DB.Execute(QStringLiteral("UPDATE Utente SET RagioneSociale = ?, CognomeNome = ?"),
                           QVariantList{nome, QStringLiteral("Rossi Gino")});
            LeggiUtente();
        }
        return esito;
    };
    a.AggiornaPercorsiFoto = [&r] { ++r.foto; };
    a.EliminaVecchiDb = [&r] { ++r.purghe; };
    a.BackupAutomatico = [&r] {
        ++r.copie;
        r.archivioApertoAllaCopia = G().DB.isOpen();
    };
    shell::Registro::istanza().notifica();
}

} // namespace

class TestAvvio : public QObject {
    Q_OBJECT
private slots:
    void archivioNuovo();
    void secondoAvvioSenzaConfigurazione();
    void fileImpostazioniMancante();
    void secondaCopia();
    void cartellaAlPostoDelBlocco();
    void bloccoCheNonEUnBlocco_data();
    void bloccoCheNonEUnBlocco();
    void bloccoSenzaProcesso_data();
    void bloccoSenzaProcesso();
    void splashSenzaArchivio();
    void primoAvvio_data();
    void primoAvvio();
    void senzaDialogoConfigurazione();
    void erroreDopoIlPasso28();
    void barreNascosteETraduzione();
    void senzaBloccoNonParte_data();
    void senzaBloccoNonParte();
    void archivioCheNonServe_data();
    void archivioCheNonServe();
    void indiceMancante_data();
    void indiceMancante();
    void archivioDellaShell_data();
    void archivioDellaShell();
    void copiaGiornalieraFallita();
    void valutaDellArchivioVince();
};

void TestAvvio::archivioNuovo()
{
    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(amb.boxes.size(), 0);
    QCOMPARE(r.configurazioni, 1);
    QCOMPARE(r.foto, 1);
    QCOMPARE(r.purghe, 1);
    QCOMPARE(r.copie, 1);
    // The day's copy is taken of the closed file.
    QVERIFY(!r.archivioApertoAllaCopia);
    QVERIFY(G().DB.isOpen());
    QVERIFY(G().AvvioCompletato);
    QVERIFY(!G().UscitaInCorso);
    QVERIFY(QDir(amb.archivi + "TEMP").exists());
    QCOMPARE(G().PercorsoBackup, amb.archivi + "BackUp/");
    QCOMPARE(m->windowTitle(), QStringLiteral(" Pradimor Doru Vaze"));
    QVERIFY(!G().TestiMessaggi.value(408).isEmpty());

    // Command groups: Import on, Export, New, Copy and Delete off.
    QVERIFY(m->StatoVoce("Menu_01_19"));
    QVERIFY(!m->StatoVoce("Menu_01_18"));
    QVERIFY(!m->StatoVoce("Menu_01_01"));
    QVERIFY(!m->StatoVoce("Menu_07_01"));
    QVERIFY(m->StatoVoce("Menu_09_02"));
    QVERIFY(m->Voce("Menu_01_03")->isEnabled());
    QVERIFY(!m->Voce("Menu_01_03")->isChecked());

    // The first activation left the date in the status bar.
    QVERIFY(!m->PannelloData()->text().isEmpty());
    QVERIFY(m->BarraStrumenti()->isVisible());
    QVERIFY(m->BarraStato()->isVisible());

    // The single-instance lock lives in the archive folder for the whole run.
    QLockFile altro(Avvio::FileBlocco(amb.archivi));
    QVERIFY(!altro.tryLock(0));

    const QString foto = qEnvironmentVariable("MESTOLIX_FOTO_MAIN");
    if (!foto.isEmpty()) {
        m->resize(1180, 760);
        supporto::Assestato(m.get());
        m->grab().save(foto);
    }
    m.reset();
    ChiudiArchivio();
}

void TestAvvio::secondoAvvioSenzaConfigurazione()
{
    Ambiente amb;
    amb.scriviIni({"[PREFERENZE]", "Nascondi=-1"});
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    Registrazione r;
    registraAgganci(r, 1);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    // A stored company name: no dialog and no rewrite of the photo folders.
    QCOMPARE(r.configurazioni, 0);
    QCOMPARE(r.foto, 0);
    QCOMPARE(G().Impostazioni.RagioneSociale, QStringLiteral("Osteria"));
    QVERIFY(m->Voce("Menu_01_03")->isChecked());
    m.reset();
    ChiudiArchivio();
}

void TestAvvio::fileImpostazioniMancante()
{
    Ambiente amb;
    Registrazione r;
    registraAgganci(r, 1);
    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 16);
    QVERIFY(amb.boxes.first().testo.contains(amb.programma + "Pradimor.ini"));
    // Nothing read the archive or touched its copies.
    QCOMPARE(r.purghe + r.copie + r.configurazioni, 0);
    QVERIFY(!G().DB.isOpen());
    QVERIFY(!QDir(amb.archivi + "TEMP").exists());
}

void TestAvvio::secondaCopia()
{
    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);
    QLockFile primaCopia(Avvio::FileBlocco(amb.archivi));
    QVERIFY(primaCopia.tryLock(0));

    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 48);
    // The box says where the lock is, for a copy that ended elsewhere.
    QCOMPARE(amb.boxes.first().testo,
             TestoMessaggio(120) + "\n" + TestoMessaggio(981) + "\n"
                 + QDir::toNativeSeparators(QFileInfo(Avvio::FileBlocco(amb.archivi)).absoluteFilePath()));
    QVERIFY(QFileInfo(Avvio::FileBlocco(amb.archivi)).isFile());
    QCOMPARE(r.purghe + r.copie, 0);
    QVERIFY(!G().DB.isOpen());
}

// A folder under the lock's name is no other copy: the start says what
// stands there and where, so the user can remove it, and removes nothing
// itself; once the folder is gone the program starts.
void TestAvvio::cartellaAlPostoDelBlocco()
{
    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);
    const QString blocco = Avvio::FileBlocco(amb.archivi);
    QVERIFY(QDir().mkpath(blocco + "/dentro"));

    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 16);
    QCOMPARE(amb.boxes.first().testo,
             TestoMessaggio(963) + "\n" + QDir::toNativeSeparators(QFileInfo(blocco).absoluteFilePath()));
    QCOMPARE(r.purghe + r.copie, 0);
    QVERIFY(!G().DB.isOpen());
    QVERIFY(QFileInfo(blocco + "/dentro").isDir());

    QVERIFY(QDir(blocco).removeRecursively());
    amb.boxes.clear();
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(amb.boxes.size(), 0);
    m.reset();
    ChiudiArchivio();
}

// What stands under the lock's name in the archive folder and is no lock
// (the folder may be shared) does not keep the program from starting: it is
// never waited on (a pipe) nor read whole (a file larger than any lock), and
// what a link points to is left as it was; the start takes its lock.
void TestAvvio::bloccoCheNonEUnBlocco_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link to pipe";
    QTest::newRow("link pointing nowhere") << "link nowhere";
    QTest::newRow("larger than a lock") << "large";
}

void TestAvvio::bloccoCheNonEUnBlocco()
{
    QFETCH(QString, caso);
    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);
    const QString blocco = Avvio::FileBlocco(amb.archivi);
    const QString altrove = amb.programma + "altrove";
    const QString pipe = caso == "pipe" ? blocco : caso == "link to pipe" ? altrove : QString();
    if (!pipe.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (caso.startsWith("link"))
        QVERIFY(QFile::link(altrove, blocco));
    if (caso == "large") {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(QByteArray(1024 * 1024, '7')), qint64(1024 * 1024));
    }

    supporto::GuardiaPipe guardia(pipe);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    guardia.ferma();
    QVERIFY2(!guardia.scattata(), "the start waited on the pipe");
    QVERIFY(m);
    QCOMPARE(amb.boxes.size(), 0);
    // The lock is the program's, held for the run.
    QLockFile altro(blocco);
    QVERIFY(!altro.tryLock(0));
    QVERIFY(!QFileInfo(blocco).isSymLink());
    if (caso == "link to pipe") {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(altrove).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    QCOMPARE(QFileInfo::exists(altrove) || QFileInfo(altrove).isSymLink(), caso == "link to pipe");
    m.reset();
    ChiudiArchivio();
}

// A lock that names no running copy of the program (what a power cut leaves
// right after the lock is made, or a copy that died) keeps no start out: the
// program takes the lock and starts without a box.
void TestAvvio::bloccoSenzaProcesso_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("zero-filled") << QByteArray(4096, '\0');
    QTest::newRow("garbage") << QByteArray("\x93\xff garbage\n\x01\x02 more\n");
    QTest::newRow("a process id that is not running")
        << QByteArray("2147483646\nMestolix\n") + QSysInfo::machineHostName().toUtf8() + "\n";
    QTest::newRow("another program's process id")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\nnot-this-program\n"
               + QSysInfo::machineHostName().toUtf8() + "\n";
}

void TestAvvio::bloccoSenzaProcesso()
{
    QFETCH(QByteArray, contenuto);
    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);
    const QString blocco = Avvio::FileBlocco(amb.archivi);
    {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contenuto), qint64(contenuto.size()));
    }

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(amb.boxes.size(), 0);
    // The lock is now the program's, held for the run.
    QLockFile altro(blocco);
    QVERIFY(!altro.tryLock(0));
    qint64 processo = 0;
    QVERIFY(altro.getLockInfo(&processo, nullptr, nullptr));
    QCOMPARE(processo, QCoreApplication::applicationPid());
    m.reset();
    ChiudiArchivio();
}

void TestAvvio::splashSenzaArchivio()
{
    G().TestiMessaggi.clear();   // the built-in texts, in the settings' language
    Ambiente amb(false);
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 1);
    QVERIFY(!supporto::AvviaProgramma());
    // An orderly stop: one box naming the missing archive, the archive
    // closed, nothing else run.
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().testo, QStringLiteral("Archivio mancante o vuoto.\n") + amb.archivio());
    QCOMPARE(amb.boxes.first().stile, 16);
    QVERIFY(!G().DB.isOpen());
    QCOMPARE(r.purghe + r.copie + r.configurazioni, 0);
    // A later start is not kept out by a lock left behind.
    QLockFile blocco(Avvio::FileBlocco(amb.archivi));
    QVERIFY(blocco.tryLock(0));
}

void TestAvvio::primoAvvio_data()
{
    // What each call of the dialog stores as company name (null: nothing)
    // and the button it was left with.
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QList<int>>("esiti");
    QTest::addColumn<bool>("avviato");

    QTest::newRow("closed twice without a button, then confirmed")
        << QStringList{QString(), QString(), "Da Gino"} << QList<int>{-1, -1, 0} << true;
    QTest::newRow("a name of blanks counts as empty")
        << QStringList{"   ", "Da Gino"} << QList<int>{0, 0} << true;
    QTest::newRow("Uscita ends the program") << QStringList{QString()} << QList<int>{1} << false;
}

void TestAvvio::primoAvvio()
{
    QFETCH(QStringList, nomi);
    QFETCH(QList<int>, esiti);
    QFETCH(bool, avviato);

    Ambiente amb;
    amb.scriviIni();
    Registrazione r;
    registraAgganci(r, 0);
    shell::AgganciImpostazioni().Configurazione = [&r, nomi, esiti] {
        const int i = r.configurazioni++;
        if (!nomi.value(i).isNull()) {
            G().DB.Execute("UPDATE Utente SET RagioneSociale = ?", QVariantList{nomi.value(i)});
            LeggiUtente();
        }
        return esiti.value(i, 1);
    };
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QCOMPARE(bool(m), avviato);
    QCOMPARE(r.configurazioni, int(esiti.size()));
    // The photo folders follow the configured one once, after the loop.
    QCOMPARE(r.foto, avviato ? 1 : 0);
    QCOMPARE(G().DB.isOpen(), avviato);
    m.reset();
    ChiudiArchivio();
}

void TestAvvio::senzaDialogoConfigurazione()
{
    Ambiente amb;
    amb.scriviIni();
    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QVERIFY(amb.boxes.first().testo.contains("RagioneSociale"));
    QVERIFY(!G().DB.isOpen());
}

void TestAvvio::erroreDopoIlPasso28()
{
    Ambiente amb;
    amb.scriviIni({"[PREFERENZE]", "DivisaBase=EUR", "DivisaControvalore=USD"});
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    // A rate another tool wrote as text: the archive is whole, the step that
    // reads the rates fails.
    amb.esegui("UPDATE \"z Cambi\" SET Cambio = 'uno virgola otto' "
               "WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'USD'");
    Registrazione r;
    registraAgganci(r, 0);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    // The failure is shown in words, and the steps after it still ran.
    QVERIFY(amb.boxCon("uno virgola otto"));
    QVERIFY(!amb.boxCon("#038"));
    QVERIFY(m->StatoVoce("Menu_01_19"));
    QVERIFY(m->StatoVoce("Menu_09_02"));
    m.reset();
    ChiudiArchivio();
}

void TestAvvio::barreNascosteETraduzione()
{
    Ambiente amb;
    amb.scriviIni({"[PREFERENZE]", "BarraStrumenti=0", "BarraStato=0", "Lingua=English"});
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    amb.esegui("DELETE FROM Lingue WHERE Chiave = 'Main.Menu_06_01.C'");
    amb.esegui("INSERT INTO Lingue (Chiave, Finestra, Italiano, English) "
               "VALUES ('Main.Menu_06_01.C', 'Main', '&Prodotti', '&Goods')");
    Registrazione r;
    registraAgganci(r, 0);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QVERIFY(!m->BarraStrumenti()->isVisible());
    QVERIFY(!m->BarraStato()->isVisible());
    QCOMPARE(m->Voce("Menu_06_01")->text(), QStringLiteral("&Goods"));
    // The toolbar starts in the program's language too.
    QCOMPARE(m->Pulsante("Prodotti")->text(), QStringLiteral("Products"));
    QCOMPARE(m->Pulsante("Uscita")->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Exit"));
    m.reset();
    ChiudiArchivio();
}

// Two copies must never work on one archive: without the archive folder's
// lock the program does not start, whatever kept it from being taken.
void TestAvvio::senzaBloccoNonParte_data()
{
    QTest::addColumn<QString>("cartella");   // PercorsoArchivi; "-" for none at all
    QTest::addColumn<QString>("testo");      // the box's first line
    // No folder: said so, not a file of the current folder named as missing.
    QTest::newRow("no archive folder set") << "-"
        << "La cartella degli archivi non è impostata: indicarla nelle impostazioni (PercorsoArchivi).";
    QTest::newRow("a folder that does not exist") << "nessuna/" << "Archivio mancante o vuoto.";
    QTest::newRow("a file where the folder should be") << "file" << "Archivio mancante o vuoto.";
    QTest::newRow("a folder where no file can be made") << "/proc/self/"
                                                        << "Impossibile aggiornare: l'archivio o la sua cartella "
                                                           "sono di sola lettura.";
}

void TestAvvio::senzaBloccoNonParte()
{
    G().TestiMessaggi.clear();   // the built-in texts, in the settings' language
    QFETCH(QString, cartella);
    QFETCH(QString, testo);
    if (cartella.startsWith(QLatin1String("/proc")) && !QFileInfo(cartella).isDir())
        QSKIP("no /proc on this machine");
    Ambiente amb;
    qunsetenv("MESTOLIX_ARCHIVE");
    if (cartella == QLatin1String("-")) {
        amb.scriviIni({}, false);
    } else {
        QString percorso = cartella.startsWith(u'/') ? cartella : amb.percorso(cartella);
        if (cartella == QLatin1String("file")) {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        amb.scriviIni({"[PERCORSI]", "PercorsoArchivi=" + percorso});
    }
    Registrazione r;
    registraAgganci(r, 1);
    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 16);
    QCOMPARE(amb.boxes.first().testo.section(QLatin1Char('\n'), 0, 0), testo);
    if (cartella != QLatin1String("-"))
        QVERIFY(!amb.boxes.first().testo.section(QLatin1Char('\n'), 1).isEmpty());
    QCOMPARE(r.purghe + r.copie + r.configurazioni, 0);
    QVERIFY(!G().DB.isOpen());
}

// An archive the program cannot work on ends the start with a box that
// says why and names the file.
void TestAvvio::archivioCheNonServe_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("motivo");
    const QString apertura = QStringLiteral("Impossibile aprire l'archivio: password errata o archivio danneggiato.");
    QTest::newRow("0 bytes") << "vuoto" << "Archivio mancante o vuoto." << "";
    QTest::newRow("garbage") << "spazzatura" << apertura << "";
    QTest::newRow("wrong password") << "password" << apertura << "";
    QTest::newRow("a table missing") << "tabella" << "L'archivio non ha superato il controllo."
                                     << "Nel file mancano tabelle o colonne che il programma usa: Ricette";
    // Written by another tool: a view answering for the messages over an
    // endless query would hang the start before its splash; a trigger
    // would run with the first price saved. Refused in words before either
    // is read, the texts built in (the messages are what was replaced).
    const QString estraneo = QStringLiteral("Il file contiene ciò che l'archivio del programma non ha "
                                            "(l'ha scritto un altro programma): il file non viene usato né "
                                            "modificato. Contiene: ");
    QTest::newRow("a view in place of the messages")
        << "codice:vista al posto di Messaggi" << "L'archivio non ha superato il controllo."
        << estraneo + QString::fromUtf8("… la vista «Messaggi»");
    QTest::newRow("a trigger that deletes the recipes")
        << "codice:trigger che cancella le ricette" << "L'archivio non ha superato il controllo."
        << estraneo + QString::fromUtf8("il trigger «Pulizia» sulla tabella «Prodotti»");
}

void TestAvvio::archivioCheNonServe()
{
    G().TestiMessaggi.clear();   // the built-in texts, in the settings' language
    QFETCH(QString, caso);
    QFETCH(QString, testo);
    QFETCH(QString, motivo);
    Ambiente amb;
    if (caso == QLatin1String("password")) {
        amb.scriviIni({"[DATABASE]", "Password=un'altra"});
    } else {
        amb.scriviIni();
        if (caso == QLatin1String("tabella")) {
            amb.esegui("DROP TABLE Ricette");
        } else if (caso.startsWith(QLatin1String("codice:"))) {
            QVERIFY(supporto::PiantaCodiceEstraneo(amb.archivio(), PasswordArchivio(), caso.mid(7)));
        } else {
            QFile f(amb.archivio());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (caso == QLatin1String("spazzatura"))
                f.write(QByteArray(4096, '\x7f'));
        }
    }
    Registrazione r;
    registraAgganci(r, 1);
    QVERIFY(!supporto::AvviaProgramma());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 16);
    const QStringList righe = amb.boxes.first().testo.split(QLatin1Char('\n'));
    QCOMPARE(righe.value(0), testo);
    QCOMPARE(righe.value(1), amb.archivio());
    // ("…" stands for the other things the file holds, named before it)
    const qsizetype salto = motivo.indexOf(QString::fromUtf8("… "));
    if (salto < 0)
        QCOMPARE(righe.value(2), motivo);
    else
        QVERIFY2(righe.value(2).startsWith(motivo.left(salto)) && righe.value(2).contains(motivo.mid(salto + 2)),
                 qPrintable(righe.value(2)));
    QCOMPARE(r.purghe + r.copie + r.configurazioni, 0);
    QVERIFY(!G().DB.isOpen());
    // The lock went with the stop.
    QLockFile blocco(Avvio::FileBlocco(amb.archivi));
    QVERIFY(blocco.tryLock(0));
}

// An archive another tool took an index of the program's from: the start
// names it in words before anything seeks on it, and offers the repair. No
// ends the start with the file as it was; Yes makes the index again from
// the program's catalogue, says so, and the start goes on to the frame.
void TestAvvio::indiceMancante_data()
{
    QTest::addColumn<QString>("indice");
    QTest::addColumn<bool>("ripara");
    QTest::newRow("exchange rates, repair refused") << "z Cambi.Idx2" << false;
    QTest::newRow("exchange rates, repaired") << "z Cambi.Idx2" << true;
    QTest::newRow("recipe classifications, repaired") << "Classificazioni.Id_Ricetta" << true;
}

void TestAvvio::indiceMancante()
{
    G().TestiMessaggi.clear();   // the built-in texts, in the settings' language
    QFETCH(QString, indice);
    QFETCH(bool, ripara);
    Ambiente amb;
    amb.scriviIni();
    amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
    amb.esegui(QStringLiteral("DROP INDEX \"%1\"").arg(indice));
    const auto presente = [&] {
        dao::Workspace ws(QStringLiteral("Guarda"));
        dao::Database db = ws.OpenDatabaseImmutable(amb.archivio(), PasswordArchivio());
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(indice), dao::dbOpenForwardOnly);
        const bool c = rs.Fields(0).Value().toInt() == 1;
        rs.Close();
        db.Close();
        ws.Close();
        return c;
    };
    amb.risposte = {ripara ? vbYes : vbNo};
    Registrazione r;
    registraAgganci(r, 0);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QCOMPARE(bool(m), ripara);
    QVERIFY(!amb.boxes.isEmpty());
    const supporto::BoxVisto domanda = amb.boxes.first();
    QCOMPARE(domanda.stile, 36);
    QCOMPARE(domanda.testo,
             QStringLiteral("L'archivio non ha superato il controllo.\n") + amb.archivio()
                 + QStringLiteral("\nNel file mancano indici del programma. Un indice non contiene dati: la riparazione "
                                  "dell'archivio lo ricrea dal catalogo del programma. Mancano: ")
                 + indice
                 + QStringLiteral("\n\nRiparare l'archivio adesso? Rispondendo No il programma si chiude e il file "
                                  "resta com'è."));
    QVERIFY2(!amb.boxCon(QStringLiteral("#038")) && !amb.boxCon(QStringLiteral("3800")),
             qPrintable(amb.testi().join(QLatin1Char('\n'))));
    if (!ripara) {
        QCOMPARE(amb.boxes.size(), 1);
        QVERIFY(!G().DB.isOpen());
        QVERIFY(!presente());
        QLockFile blocco(Avvio::FileBlocco(amb.archivi));
        QVERIFY(blocco.tryLock(0));
        return;
    }
    QCOMPARE(amb.boxes.size(), 2);
    QCOMPARE(amb.boxes[1].stile, 64);
    QCOMPARE(amb.boxes[1].testo, QStringLiteral("Gli indici del programma che mancavano nel file sono stati ricreati "
                                                "dal catalogo del programma: ")
                                     + indice);
    QVERIFY(G().AvvioCompletato);
    QVERIFY(presente());
    // The data layer seeks on it again under the name the program uses.
    dao::Recordset rs = G().DB.OpenRecordset(indice.section(QLatin1Char('.'), 0, 0), dao::dbOpenTable);
    rs.setIndex(indice.section(QLatin1Char('.'), 1));
    rs.Close();
    m.reset();
    ChiudiArchivio();
}

// An archive a user opened with the sqlcipher shell and left with what
// runs nothing (ANALYZE's statistics, an index or a table of their own)
// opens as before: no box, every row of the cook's as it was.
void TestAvvio::archivioDellaShell_data()
{
    supporto::RigheCodiciInnocui();
}

void TestAvvio::archivioDellaShell()
{
    QFETCH(QString, caso);
    Ambiente amb;
    amb.scriviIni();
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    amb.esegui("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Farina 00', 0.85), ('Burro', 7.4)");
    QVERIFY(supporto::PiantaCodiceEstraneo(amb.archivio(), PasswordArchivio(), caso));
    supporto::ArchivioIntero prima;
    {
        dao::Workspace ws(QStringLiteral("Prima"));
        G().DB = ws.OpenDatabase(amb.archivio(), PasswordArchivio());
        prima = supporto::FotoArchivio();
        ChiudiArchivio();
        ws.Close();
    }
    Registrazione r;
    registraAgganci(r, 0);
    // (nothing the user added runs: a trigger without end would keep the
    // start from ever returning, one that deletes would change the file)
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY2(m, qPrintable(amb.boxes.isEmpty() ? QString() : amb.boxes.first().testo));
    QVERIFY(amb.boxes.isEmpty());
    QVERIFY(G().AvvioCompletato);
    const QStringList cambiate = supporto::DifferenzeArchivio(prima, supporto::FotoArchivio());
    QVERIFY2(cambiate.isEmpty(), qPrintable(cambiate.join(QLatin1Char('\n'))));
    m.reset();
    ChiudiArchivio();
}

// A daily copy that cannot be made is a warning: the archive is untouched
// and the program starts.
void TestAvvio::copiaGiornalieraFallita()
{
    G().TestiMessaggi.clear();   // the built-in texts, in the settings' language
    Ambiente amb;
    amb.scriviIni();
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    Registrazione r;
    registraAgganci(r, 0);
    shell::AgganciImpostazioni().BackupAutomatico = [&r] {
        ++r.copie;
        throw std::runtime_error("The folder /pieno/BackUp cannot be created");
    };
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(r.copie, 1);
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, 48);
    QCOMPARE(amb.boxes.first().testo,
             QStringLiteral("La copia giornaliera dell'archivio non è stata fatta; l'archivio non è stato toccato "
                            "e il programma continua.\nThe folder /pieno/BackUp cannot be created"));
    QVERIFY(G().DB.isOpen());
    QVERIFY(G().AvvioCompletato);
    m.reset();
    ChiudiArchivio();
}

// A configuration save stopped after the archive took its new currency and
// before the settings did: the next start makes the settings follow.
void TestAvvio::valutaDellArchivioVince()
{
    Ambiente amb;
    amb.scriviIni({"[PREFERENZE]", "DivisaAttuale=USD", "DivisaBase=USD", "DecBase=0",
                   "DivisaControvalore=USD"});
    amb.esegui("UPDATE Utente SET RagioneSociale = 'Osteria'");
    amb.esegui("UPDATE _AppoggioCambi SET val_base = 'EUR', dec_base = 2");
    Registrazione r;
    registraAgganci(r, 0);
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
    QCOMPARE(G().Impostazioni.DivisaAttuale, QStringLiteral("EUR"));
    QCOMPARE(G().Impostazioni.DecBase, QStringLiteral("2"));
    QCOMPARE(G().MascheraBase, QStringLiteral(".00"));
    QCOMPARE(LeggiIni("PREFERENZE", "DivisaBase", "", amb.ini()), QStringLiteral("EUR"));
    QCOMPARE(LeggiIni("PREFERENZE", "DecBase", "", amb.ini()), QStringLiteral("2"));
    // The counter-value factor is read for the archive's currency.
    QCOMPARE(G().FattoreCambio, 1.08);
    m.reset();
    ChiudiArchivio();
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
