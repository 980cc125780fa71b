// The desktop layer: what opening a file answers for missing files and
// folders and what the desktop's opener answers, programs started with
// their arguments untouched by any shell, programs we started and end, the
// clipboard paste and focus moves.
#include "platform/shell/Shell.h"
#include "support/Attese.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QTest>

// Each slot is a test, and a slot ending in _data supplies the rows for the slot of the same name.
// The tests write their files in the one temporary directory, which lasts as long as the object,
// so a file left by one row is still there for the next. To see what a started program receives, a
// test writes a small script that records each argument followed by a bar, waits for the record,
// then compares it with the expected text.
class TestShell : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes a file under the temporary directory and returns its full path, replacing earlier
    // content. A folder named in nome must already exist, because opening a QFile does not create
    // it; callers run mkpath first.
    QString scrivi(const QString& nome, const QByteArray& dati, bool eseguibile = false)
    {
        const QString p = m_dir.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(dati);
        // Closing comes before any start of the file: it flushes the data, and the system can
        // refuse to execute a file still open for writing.
        f.close();
        // New files come without the execute bit, and the scripts are started directly through
        // their #! line. The bit is added to the permissions already there.
        if (eseguibile)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return p;
    }

private slots:
    void esitiApriFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<int>("esito");
        QTest::newRow("missing file") << "manca.pdf" << "" << shell::esito::FileNonTrovato;
        QTest::newRow("missing folder of the file") << "nessuna/manca.pdf" << "" << shell::esito::CartellaNonTrovata;
        // The file itself is written by the test body, so only the working folder can be at fault
        // here.
        QTest::newRow("missing working folder") << "dati.zzqq" << "nessuna" << shell::esito::CartellaNonTrovata;
        QTest::newRow("blank name") << "   " << "" << shell::esito::FileNonTrovato;
    }
    void esitiApriFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, cartella);
        QFETCH(int, esito);
        // The explicit length is needed because the data holds a zero byte; without it the array
        // would stop there, at 3 bytes.
        scrivi(QStringLiteral("dati.zzqq"), QByteArray("\x01\x02\x03\x00\xff", 5));
        // A blank name is passed on as it is, since joined to the directory it would no longer be
        // blank.
        const QString percorso = file.trimmed().isEmpty() ? file : m_dir.filePath(file);
        const QString dir = cartella.isEmpty() ? QString() : m_dir.filePath(cartella);
        QCOMPARE(shell::apriFile(percorso, QString(), dir), esito);
    }

    // A document goes to xdg-open as it is, with no question to xdg-mime
    // first; what xdg-open answers within the wait is the outcome, and one
    // still running (a viewer in front of the user) has opened it.
    void apertoDalDesktop_data()
    {
        QTest::addColumn<QByteArray>("risposta");   // the stand-in's last line; empty: no xdg-open
        QTest::addColumn<int>("esito");
        QTest::newRow("opened") << QByteArray("exit 0") << shell::esito::Riuscito;
        // exec puts sleep in the shell's place, so a single process stays alive. The full path is
        // needed because PATH holds just the test's own folder.
        QTest::newRow("still open in front of the user") << QByteArray("exec /bin/sleep 3") << shell::esito::Riuscito;
        QTest::newRow("the desktop finds no file") << QByteArray("exit 2") << shell::esito::FileNonTrovato;
        QTest::newRow("no program for the type") << QByteArray("exit 3") << shell::esito::NessunaAssociazione;
        QTest::newRow("the opening failed") << QByteArray("exit 4") << shell::esito::AperturaFallita;
        QTest::newRow("no xdg-open") << QByteArray() << shell::esito::ApritoreAssente;
    }
    void apertoDalDesktop()
    {
        QFETCH(QByteArray, risposta);
        QFETCH(int, esito);
        const QString bin = m_dir.filePath(QStringLiteral("desktop"));
        // The folder is rebuilt for each row, otherwise an xdg-open from an earlier row would
        // still answer in the row that wants none.
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        const QString argomenti = m_dir.filePath(QStringLiteral("aperto.txt"));
        const QString chiesto = m_dir.filePath(QStringLiteral("mime-chiesto"));
        // An old record holds the same text this row expects, so leaving it would satisfy the
        // checks below even if nothing had run.
        QFile::remove(argomenti);
        QFile::remove(chiesto);
        if (!risposta.isEmpty())
            scrivi(QStringLiteral("desktop/xdg-open"),
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + argomenti.toLocal8Bit() + "\"\n"
                       + risposta + "\n",
                   true);
        scrivi(QStringLiteral("desktop/xdg-mime"), "#!/bin/sh\ntouch \"" + chiesto.toLocal8Bit() + "\"\n", true);
        const QString documento = scrivi(QStringLiteral("Manuale utente.pdf"), "%PDF-1.4\n");
        const QByteArray path = qgetenv("PATH");
        // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found.
        qputenv("PATH", QFile::encodeName(bin));
        const int ottenuto = shell::apriFile(documento, QString(), QString(), 500);
        // PATH is restored before the comparison, because a failing QCOMPARE returns at once and
        // would leave the later tests with the changed value.
        qputenv("PATH", path);
        QCOMPARE(ottenuto, esito);
        QVERIFY(!QFile::exists(chiesto));
        if (!risposta.isEmpty()) {
            // The redirection creates the file empty before anything is written, so the wait is
            // for content, not for existence. The sleeping row passes too, as the arguments are
            // recorded before the sleep.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(argomenti).size() > 0, supporto::Attesa());
            QFile f(argomenti);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The name holds a space: split there, the record would have two bars instead of one
            // at the end.
            QCOMPARE(QString::fromLocal8Bit(f.readAll()), documento + QLatin1Char('|'));
        }
    }

    void programmaConParametriSenzaShell()
    {
        const QString uscita = m_dir.filePath(QStringLiteral("argomenti.txt"));
        const QString script = scrivi(QStringLiteral("eco.sh"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + uscita.toLocal8Bit() + "\"\n", true);
        const QString segnale = m_dir.filePath(QStringLiteral("non-creare"));
        // Quotes group words and are dropped, blanks separate, and the rest is plain text. The
        // result is five arguments: -x, due parole, $(touch, the path with its closing bracket,
        // and ;rm.
        const QString parametri = QStringLiteral("-x \"due parole\" $(touch %1) ;rm").arg(segnale);
        QCOMPARE(shell::apriFile(script, parametri), shell::esito::Riuscito);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(uscita).size() > 0, supporto::Attesa());
        QFile f(uscita);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(f.readAll()),
                 QStringLiteral("-x|due parole|$(touch|%1)|;rm|").arg(segnale));
        // A shell would have run the touch and created this file.
        QVERIFY(!QFile::exists(segnale));
    }

    void postaConAllegato()
    {
        // a stand-in mail client on PATH records what it is given
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        const QString uscita = m_dir.filePath(QStringLiteral("posta.txt"));
        const QString script = scrivi(QStringLiteral("bin/xdg-email"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + uscita.toLocal8Bit() + "\"\n", true);
        Q_UNUSED(script);
        const QByteArray path = qgetenv("PATH");
        // The folder goes in front of the existing PATH, so this xdg-email is found before an
        // installed one.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + path);
        const QString allegato = scrivi(QStringLiteral("Trev Eml.zip"), "PK");
        // The attachment is given by its bare name, and the expected record holds its full path,
        // so it has to be resolved against the current directory.
        QDir::setCurrent(m_dir.path());
        const bool ok = shell::inviaPosta(QStringLiteral("assistenza@example.com"), QStringLiteral("Archivio; da 'Gino'"),
                                          QString(), QStringLiteral("Trev Eml.zip"));
        qputenv("PATH", path);
        QVERIFY(ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(uscita).size() > 0, supporto::Attesa());
        QFile f(uscita);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The subject arrives as one argument despite its semicolon, quotes and spaces, and the
        // empty third parameter adds nothing to the record.
        QCOMPARE(QString::fromLocal8Bit(f.readAll()),
                 QStringLiteral("--subject|Archivio; da 'Gino'|--attach|%1|assistenza@example.com|").arg(allegato));
    }

    void programmiAvviati()
    {
        const QString nome = QStringLiteral("attesa");
        QVERIFY(!shell::programmaInEsecuzione(nome));
        // The name is the handle for the later calls and is separate from the program started.
        // Thirty seconds keep it alive through the checks that follow.
        QVERIFY(shell::avviaProgramma(nome, QStringLiteral("sleep"), {QStringLiteral("30")}));
        QVERIFY(shell::programmaInEsecuzione(nome));
        // a second start leaves the running one alone
        QVERIFY(shell::avviaProgramma(nome, QStringLiteral("sleep"), {QStringLiteral("30")}));
        shell::chiudiProgramma(nome);
        // There is no polling here: the program must already count as ended when chiudiProgramma
        // returns.
        QVERIFY(!shell::programmaInEsecuzione(nome));
        // The name was freed just above, so this reaches a real start, which fails; a name still
        // running would have answered true.
        QVERIFY(!shell::avviaProgramma(nome, QStringLiteral("nessun-programma-cosi")));
        // a program that ends by itself is no longer running
        QVERIFY(shell::avviaProgramma(nome, QStringLiteral("true")));
        QTRY_VERIFY_WITH_TIMEOUT(!shell::programmaInEsecuzione(nome), supporto::Attesa());
    }

    void incolla_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("appunti");
        QTest::addColumn<bool>("incollato");
        QTest::newRow("line edit") << "lineedit" << true << true;
        QTest::newRow("multi-line box") << "textedit" << true << true;
        QTest::newRow("read-only box") << "readonly" << true << false;
        QTest::newRow("combo edit line") << "combo" << true << false;
        QTest::newRow("list") << "list" << true << false;
        QTest::newRow("empty clipboard") << "lineedit" << false << false;
    }
    void incolla()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, appunti);
        QFETCH(bool, incollato);
        if (appunti)
            shell::impostaTestoAppunti(QStringLiteral("dagli appunti"));
        else
            QApplication::clipboard()->clear();
        QWidget w;
        QWidget* casella = nullptr;
        // The box is held as a plain QWidget, so each branch also supplies a way to read its text
        // back.
        std::function<QString()> testo;
        if (tipo == QLatin1String("lineedit") || tipo == QLatin1String("readonly")) {
            auto* le = new QLineEdit(QStringLiteral("prima"), &w);
            // Selects "pr" of "prima". An ordinary paste would give "dagli appuntiima", which
            // tells it apart from replacing the whole text.
            le->setSelection(0, 2);
            le->setReadOnly(tipo == QLatin1String("readonly"));
            casella = le;
            testo = [le] { return le->text(); };
        } else if (tipo == QLatin1String("textedit")) {
            auto* te = new QTextEdit(&w);
            te->setPlainText(QStringLiteral("prima"));
            casella = te;
            testo = [te] { return te->toPlainText(); };
        } else if (tipo == QLatin1String("combo")) {
            auto* cb = new QComboBox(&w);
            cb->setEditable(true);
            cb->setEditText(QStringLiteral("prima"));
            // The inner line edit exists only once the combo is editable. It is a QLineEdit too,
            // yet here the paste must be refused.
            casella = cb->lineEdit();
            testo = [cb] { return cb->currentText(); };
        } else {
            auto* lw = new QListWidget(&w);
            lw->addItem(QStringLiteral("prima"));
            casella = lw;
            testo = [lw] { return lw->item(0)->text(); };
        }
        QCOMPARE(shell::incollaInCasella(casella), incollato);
        // the whole text is replaced, not only the selection
        QCOMPARE(testo(), incollato ? QStringLiteral("dagli appunti") : QStringLiteral("prima"));
    }

    void spostaFuoco()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* a = new QLineEdit(&w);
        auto* b = new QLineEdit(&w);
        auto* c = new QLineEdit(&w);
        auto* d = new QLineEdit(&w);
        for (QLineEdit* e : {a, b, c, d})
            l->addWidget(e);
        // With c disabled, the step after b is d and the step back from d is b.
        c->setEnabled(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A widget has keyboard focus only in the active window, so the window is shown and
        // activated before the first setFocus.
        QApplication::setActiveWindow(&w);
        a->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(a->hasFocus(), supporto::Attesa());
        shell::spostaFuoco(a, true);
        QTRY_VERIFY_WITH_TIMEOUT(b->hasFocus(), supporto::Attesa());
        shell::spostaFuoco(nullptr, true);   // from the focused widget, over the disabled one
        QTRY_VERIFY_WITH_TIMEOUT(d->hasFocus(), supporto::Attesa());
        shell::spostaFuoco(d, false);
        QTRY_VERIFY_WITH_TIMEOUT(b->hasFocus(), supporto::Attesa());
    }
};

// This main creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
