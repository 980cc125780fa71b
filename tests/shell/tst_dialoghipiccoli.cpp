// The small dialogs: the group-title input, the tips window and the about box.

#include "Ambiente.h"

#include "shell/Avvio.h"
#include "shell/FrmTip.h"
#include "shell/Informazioni.h"
#include "shell/Titoli.h"

#include "platform/ini/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Drives three dialogs as live widgets with key presses and clicks, then reads back their public
// fields and texts; a last test checks the version formatter alone. Qt Test runs the private slots
// in the order declared, and a slot ending in _data supplies the rows its namesake fetches. The
// tip tests share one order: settings file and tip rows first, then LeggiConfigurazione,
// ApriArchivio, the dialog, and ChiudiArchivio last. The about box tests prepare G(), the
// application version or PATH before building the dialog.
class TestDialoghi : public QObject {
    Q_OBJECT
private slots:
    void titoli_data();
    void titoli();
    void suggerimenti_data();
    void suggerimenti();
    void suggerimentoSuccessivo();
    void suggerimentoAiBordiDellaNumerazione_data();
    void suggerimentoAiBordiDellaNumerazione();
    void informazioni();
    void infoDiSistema();
    void versione_data();
    void versione();
};

void TestDialoghi::titoli_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<bool>("annullato");
    QTest::addColumn<QString>("titolo");

    QTest::newRow("typed in capitals, Enter") << "pasta fresca" << int(Qt::Key_Return) << false << "PASTA FRESCA";
    QTest::newRow("Esc: the caller ignores it") << "salse" << int(Qt::Key_Escape) << true << "";
    // Key_Enter is the keypad's key and Key_Return the main one, so the rows cover both. An empty
    // title with Annullato false is a confirmed empty box, which only the flag tells apart from
    // Esc.
    QTest::newRow("Enter on an empty box") << "" << int(Qt::Key_Enter) << false << "";
    QTest::newRow("blanks only") << "   " << int(Qt::Key_Return) << false << "";
}

// The dialog is shown without an event loop of its own, so the closing key returns here and the
// outcome is read from the object while it is still alive.
void TestDialoghi::titoli()
{
    QFETCH(QString, digitato);
    QFETCH(int, tasto);
    QFETCH(bool, annullato);
    QFETCH(QString, titolo);

    Ambiente amb(false);
    Titoli t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QTest::keyClicks(t.Text1, digitato);
    // Capitals appear in the box during typing, before any key confirms: "pasta fresca" already
    // reads "PASTA FRESCA" here.
    QCOMPARE(t.Text1->text(), digitato.toUpper());
    QTest::keyClick(t.Text1, Qt::Key(tasto));
    QVERIFY(!t.isVisible());
    QCOMPARE(t.Annullato, annullato);
    QCOMPARE(t.TitoloScelto(), titolo);
}

void TestDialoghi::suggerimenti_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("codice");

    // Codes 1, 2 and 5: a draw that falls in a gap takes the tip before it.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3 takes 2") << 3 << 2;
    QTest::newRow("4 takes 2") << 4 << 2;
    QTest::newRow("5") << 5 << 5;
}

void TestDialoghi::suggerimenti()
{
    QFETCH(int, n);
    QFETCH(int, codice);

    Ambiente amb;
    amb.scriviIni();
    amb.esegui("DELETE FROM T_Suggerimenti");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione, English) VALUES (1, 'uno', 'one')");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione, English) VALUES (2, 'due', 'two')");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione, English) VALUES (5, 'cinque', NULL)");
    LeggiConfigurazione();
    ApriArchivio();
    FrmTip tip;
    // The maximum is the highest code, not the number of tips: three rows, yet 5.
    QCOMPARE(tip.CodiceMassimo(), Q_INT64_C(5));
    tip.MostraSuggerimento(n);
    QCOMPARE(tip.CodiceCorrente(), qint64(codice));
    // Italian reads Descrizione.
    const QStringList testi = {"", "uno", "due", "", "", "cinque"};
    // The list is indexed by code, with blanks at 0, 3 and 4 as padding. For n = 4 the tip shown
    // has code 2, and testi.at(2) is "due".
    QCOMPARE(tip.lblTipText->text(), testi.at(codice));
    tip.close();
    ChiudiArchivio();
}

void TestDialoghi::suggerimentoSuccessivo()
{
    Ambiente amb;
    amb.scriviIni({"[SUGGERIMENTI]", "Visualizza=1"});
    amb.esegui("DELETE FROM T_Suggerimenti");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione, English) VALUES (1, 'uno', 'one')");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione, English) VALUES (2, 'due', NULL)");
    LeggiConfigurazione();
    // The language is set by hand once the settings are read, and before the dialog picks the
    // column it shows.
    G().Impostazioni.Lingua = QStringLiteral("English");
    ApriArchivio();
    {
        FrmTip tip;
        QVERIFY(tip.chkLoadTipsAtStartup->isChecked());
        tip.MostraSuggerimento(2);
        // The English column is Null for this tip: it shows empty.
        QCOMPARE(tip.lblTipText->text(), QString());
        // Past the last tip comes the first.
        tip.cmdNextTip->click();
        QCOMPARE(tip.CodiceCorrente(), Q_INT64_C(1));
        QCOMPARE(tip.lblTipText->text(), QStringLiteral("one"));
        // The box started ticked from Visualizza=1, so this click unticks it; the settings file
        // must then hold 0 once the dialog has been confirmed and destroyed.
        tip.chkLoadTipsAtStartup->click();
        tip.cmdOK->click();
    }
    QCOMPARE(ini::readProfileString("SUGGERIMENTI", "Visualizza", "", amb.ini()), QStringLiteral("0"));
    ChiudiArchivio();
}

// A tip another tool numbered at an edge of the archive's numbering, or
// beyond it, after tips 1 and 2: the draw goes up to the highest number a
// Long holds and always shows a tip; the next-tip button reaches the planted
// one with its code read whole, then comes back to the first.
void TestDialoghi::suggerimentoAiBordiDellaNumerazione_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<qint64>("massimo");
    QTest::newRow("2^31-2") << Q_INT64_C(2147483646) << Q_INT64_C(2147483646);
    // 2147483647 is the largest 32-bit signed value, so a draw computed as maximum plus one in
    // that type would overflow.
    QTest::newRow("2^31-1") << Q_INT64_C(2147483647) << Q_INT64_C(2147483647);
    QTest::newRow("2^31") << Q_INT64_C(2147483648) << Q_INT64_C(2);
    // Cut to 32 bits, 4294967297 becomes 1, the code of the first tip; a shortened code would
    // therefore look like a valid one. Codes above the Long range leave the maximum at 2, the
    // highest one within it.
    QTest::newRow("2^32+1") << Q_INT64_C(4294967297) << Q_INT64_C(2);
}

void TestDialoghi::suggerimentoAiBordiDellaNumerazione()
{
    QFETCH(qint64, codice);
    QFETCH(qint64, massimo);
    Ambiente amb;
    amb.scriviIni();
    amb.esegui("DELETE FROM T_Suggerimenti");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione) VALUES (1, 'uno')");
    amb.esegui("INSERT INTO T_Suggerimenti (Codice, Descrizione) VALUES (2, 'due')");
    amb.esegui(QStringLiteral("INSERT INTO T_Suggerimenti (Codice, Descrizione) VALUES (%1, 'piantato')").arg(codice));
    LeggiConfigurazione();
    ApriArchivio();
    {
        FrmTip tip;
        QCOMPARE(tip.CodiceMassimo(), massimo);
        // Nothing has been asked for yet: the dialog must show a tip from its construction. With
        // the planted code at 2147483647 almost any draw lands in the gap after 2 and has to fall
        // back to that tip.
        QVERIFY(!tip.lblTipText->text().isEmpty());
        tip.MostraSuggerimento(2);
        QCOMPARE(tip.lblTipText->text(), QStringLiteral("due"));
        // The step forward is not bound by the maximum: in the last two rows it goes from 2 to a
        // code above it.
        tip.cmdNextTip->click();
        QCOMPARE(tip.CodiceCorrente(), codice);
        QCOMPARE(tip.lblTipText->text(), QStringLiteral("piantato"));
        tip.cmdNextTip->click();
        QCOMPARE(tip.CodiceCorrente(), Q_INT64_C(1));
        QCOMPARE(tip.lblTipText->text(), QStringLiteral("uno"));
        tip.close();
    }
    ChiudiArchivio();
}

void TestDialoghi::informazioni()
{
    Ambiente amb(false);
    G().Impostazioni.CognomeNome = QStringLiteral("Rossi Gino");
    G().Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Gino");
    // Set before the dialog is built, since the label is checked right after construction;
    // 1.06.0195 loses its leading zeros and reads 1.6.195.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.06.0195"));
    Informazioni info;
    QCOMPARE(info.lblVersion->text(), QStringLiteral("Versione  1.6.195"));
    QCOMPARE(info.lblUser->text(), QStringLiteral("Rossi Gino"));
    QCOMPARE(info.lblCompany->text(), QStringLiteral("Trattoria da Gino"));
    QVERIFY(info.windowTitle().endsWith(QStringLiteral("Pradimor Doru Vaze")));
}

// "Info di sistema..." is usable only when the desktop has a
// system-information program; without one it is off and says why.
void TestDialoghi::infoDiSistema()
{
    Ambiente amb(false);
    G().TestiMessaggi = QStringList(700, QString());
    // The list has 700 entries so that index 674 exists; the same text must serve as the tooltip
    // and as the message box.
    G().TestiMessaggi[674] = QStringLiteral("Nessun programma");
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    // PATH now names only an empty directory, so programs installed on the test machine cannot
    // affect the result.
    qputenv("PATH", bin.path().toUtf8());
    {
        Informazioni info;
        QVERIFY(!info.cmdSysInfo->isEnabled());
        QCOMPARE(info.cmdSysInfo->toolTip(), QStringLiteral("Nessun programma"));
        // Called directly, past the disabled button, it must return false and show exactly one
        // box.
        QVERIFY(!info.StartSysInfo());
        QCOMPARE(amb.boxes.size(), 1);
        QCOMPARE(amb.boxes[0].testo, QStringLiteral("Nessun programma"));
    }
    QFile programma(bin.filePath(QStringLiteral("xfce4-about")));
    QVERIFY(programma.open(QIODevice::WriteOnly));
    programma.write("#!/bin/sh\nexit 0\n");
    programma.close();
    // A newly written file is not executable, and a program search on PATH looks for files that
    // are.
    programma.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        // A second dialog is built because the first was created while the directory was still
        // empty.
        Informazioni info;
        QVERIFY(info.cmdSysInfo->isEnabled());
    }
    qputenv("PATH", path);
}

void TestDialoghi::versione_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("testo");
    QTest::newRow("leading zeros go") << "1.06.0195" << "1.6.195";
    // A missing third part is filled with 0.
    QTest::newRow("two parts") << "0.1" << "0.1.0";
}

void TestDialoghi::versione()
{
    QFETCH(QString, file);
    QFETCH(QString, testo);
    QCOMPARE(shell::TestoVersione(file), testo);
}

// The moc file is included below because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(TestDialoghi)
#include "tst_dialoghipiccoli.moc"
