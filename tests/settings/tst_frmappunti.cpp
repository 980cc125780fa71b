// The notes pad offscreen: the button states after each event as rows of a
// table, browsing in code order, saving and deleting, the question about
// unsaved text when leaving a note (browse, new note, close) and a failed
// save that keeps the text.

#include "AmbienteConfigurazione.h"

#include "settings/FrmAppunti.h"
#include "settings/Registra.h"
#include "shell/Comandi.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTest>

using settings::FrmAppunti;

namespace {

// Holds one notes window and the environment it runs in. The window is declared after the
// environment, so it is destroyed first, while the database and the recorded boxes still exist.
struct Banco {
    AmbienteConfigurazione a;
    std::unique_ptr<FrmAppunti> f;

    // The rows go in through the engine, which numbers them itself, so the order of the list
    // becomes the order of browsing. The window opens last, to find the table already filled; with
    // no argument it opens on an empty table.
    explicit Banco(const QStringList& note = {})
    {
        a.avvia();
        a.sqlGrezzo("DELETE FROM Appunti");
        for (const QString& n : note)
            G().DB.Execute(QStringLiteral("INSERT INTO Appunti (Testo) VALUES (?)"), QVariantList{n},
                           dao::dbFailOnError);
        apri();
    }
    // Also used to reopen. The new window is built before the old one is destroyed, so for a
    // moment both exist.
    void apri()
    {
        f = std::make_unique<FrmAppunti>();
        f->resize(400, 300);
        f->show();
    }
    // Indietro, Avanti, Nuovo, Salva, Elimina as "10110".
    QString pulsanti() const
    {
        QString s;
        for (const char* k : {"Indietro", "Avanti", "Nuovo", "Salva", "Elimina"})
            s += f->pulsante(QLatin1String(k))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The handler runs to its end before this returns, questions included. An answer must
    // therefore be queued in a.risposte before the press, and the result can be checked right
    // after it.
    void premi(const char* chiave) { f->pulsante(QLatin1String(chiave))->trigger(); }
    void digita(const QString& testo)
    {
        f->TxtTesto()->setFocus();
        // Typing goes in at the cursor, so it is moved to the end first: "uno" and "X" must give
        // "unoX" wherever loading left the cursor.
        f->TxtTesto()->moveCursor(QTextCursor::End);
        // Real key events, so that the window notices the change the way it does with a user at
        // the keyboard.
        QTest::keyClicks(f->TxtTesto(), testo);
    }
    QString testo() const { return f->TxtTesto()->toPlainText(); }
    // Reads the stored notes from the database, not from the window, so a text that was typed but
    // not saved doesn't show up here. An empty table gives an empty list.
    QStringList tabella()
    {
        QStringList t;
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Testo FROM Appunti ORDER BY CodAppunto"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            t << rs.Fields(0).Value().toString();
            rs.MoveNext();
        }
        return t;
    }
    // The codes of messages shown, as their entries' texts.
    bool visto(int entrata) const { return a.boxCon(TestoMessaggio(entrata)); }
};

} // namespace

// Qt Test runs each private slot as a case; one ending in _data fills the table for its namesake,
// which then runs once per row. The cases that use Banco build their own, so notes and answers
// aren't handed from one to the next.
class TestFrmAppunti : public QObject {
    Q_OBJECT
private slots:
    void toolbarComeProgettata()
    {
        Banco b;
        const QList<QAction*> azioni = b.f->Toolbar1()->actions();
        // Checked first because a failed QCOMPARE leaves the function, which keeps the indexes
        // below within the list.
        QCOMPARE(azioni.size(), 7);
        QVERIFY(azioni[0]->isSeparator());
        QVERIFY(azioni[3]->isSeparator());
        const QStringList chiavi = {"", "Indietro", "Avanti", "", "Nuovo", "Salva", "Elimina"};
        // The blanks are part of the expected text, and " Successivo" has none at its end. The two
        // separators are compared as well, with empty name and tooltip.
        const QStringList suggerimenti = {"", " Precedente ", " Successivo", "", " Nuovo ", " Salva ",
                                          " Elimina "};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(azioni[i]->objectName(), chiavi[i]);
            QCOMPARE(azioni[i]->toolTip(), suggerimenti[i]);
        }
        QCOMPARE(b.f->windowTitle(), QStringLiteral("Appunti"));
        QCOMPARE(b.f->chiave(), QStringLiteral("BLOCCONOTE"));
    }

    void inglese()
    {
        // Banco isn't used here because it starts the environment without settings, while the
        // language has to be set before the window is built.
        AmbienteConfigurazione a;
        a.avvia({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=English")});
        FrmAppunti f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Notes"));
        QCOMPARE(f.Toolbar1()->actions()[1]->toolTip(), QStringLiteral(" Previous "));
        QCOMPARE(f.Toolbar1()->actions()[6]->toolTip(), QStringLiteral(" Delete "));
    }

    // Each row: the notes in the table, the steps (i Indietro, a Avanti,
    // n Nuovo, s Salva, e Elimina, t typing), the buttons afterwards
    // (Indietro Avanti Nuovo Salva Elimina) and the text shown.
    void tabellaPulsanti_data()
    {
        QTest::addColumn<QStringList>("note");
        QTest::addColumn<QString>("passi");
        QTest::addColumn<QString>("pulsanti");
        QTest::addColumn<QString>("testo");
        const QStringList tre = {"uno", "due", "tre"};
        QTest::newRow("apertura, tabella vuota") << QStringList() << "" << "00100" << "";
        QTest::newRow("apertura, una nota") << QStringList{"uno"} << "" << "00101" << "uno";
        QTest::newRow("apertura, piu note") << tre << "" << "01101" << "uno";
        // Typing turns on Salva and leaves the other buttons as they were at opening, from 01101
        // to 01111.
        QTest::newRow("digitare") << tre << "t" << "01111" << "unoX";
        QTest::newRow("avanti") << tre << "a" << "11101" << "due";
        QTest::newRow("avanti fino all'ultima") << tre << "aa" << "10101" << "tre";
        QTest::newRow("avanti e indietro") << tre << "aai" << "11101" << "due";
        // The two literals join into "an": forward to "due", then a new note.
        QTest::newRow("nuovo") << tre << "a" "n" << "10100" << "";
        QTest::newRow("nuovo e digitare") << tre << "nt" << "10110" << "X";
        QTest::newRow("nuovo, digitare, salva") << tre << "nts" << "10101" << "X";
        QTest::newRow("nuovo e indietro") << tre << "ni" << "10100" << "tre";
        QTest::newRow("nuovo su tabella vuota, indietro") << QStringList() << "ni" << "00100" << "";
        // No answer is queued for the question, and the deletion is still expected to go ahead.
        // The note before the deleted one is shown next, or the one after it when the first goes:
        // here "due", while deleting "due" shows "uno".
        QTest::newRow("elimina la prima") << tre << "e" << "01101" << "due";
        QTest::newRow("elimina in mezzo") << tre << "ae" << "01101" << "uno";
        QTest::newRow("elimina l'ultima") << tre << "aae" << "10101" << "due";
        QTest::newRow("elimina l'unica") << QStringList{"uno"} << "e" << "00100" << "";
        QTest::newRow("salva su tabella vuota") << QStringList() << "ts" << "00101" << "X";
        // Saving stays on the same note: the neighbours can still be reached and Salva goes off
        // again.
        QTest::newRow("salva in mezzo") << tre << "ats" << "11101" << "dueX";
    }
    void tabellaPulsanti()
    {
        QFETCH(QStringList, note);
        QFETCH(QString, passi);
        QFETCH(QString, pulsanti);
        QFETCH(QString, testo);
        Banco b(note);
        // An empty string skips the loop, so those rows check the state just after opening. A
        // letter other than these six does nothing.
        for (const QChar c : passi) {
            switch (c.toLatin1()) {
            case 'i': b.premi("Indietro"); break;
            case 'a': b.premi("Avanti"); break;
            case 'n': b.premi("Nuovo"); break;
            case 's': b.premi("Salva"); break;
            case 'e': b.premi("Elimina"); break;
            case 't': b.digita(QStringLiteral("X")); break;
            }
        }
        QCOMPARE(b.pulsanti(), pulsanti);
        QCOMPARE(b.testo(), testo);
    }

    void salvaAggiungeEModifica()
    {
        Banco b({"uno", "due"});
        b.premi("Avanti");
        b.digita(QStringLiteral(" bis"));
        b.premi("Salva");
        QVERIFY(b.visto(107));
        QCOMPARE(b.tabella(), (QStringList{"uno", "due bis"}));
        b.premi("Nuovo");
        b.digita(QStringLiteral("tre"));
        b.premi("Salva");
        QCOMPARE(b.tabella(), (QStringList{"uno", "due bis", "tre"}));
        // After the insert the window must hold the code of the new row. The next save then
        // changes that row, which is why the table ends with three notes and not four.
        QVERIFY(b.f->CodiceCorrente() != FrmAppunti::kNuovoAppunto);
        // A text erased to nothing is stored empty.
        b.f->TxtTesto()->selectAll();
        QTest::keyClick(b.f->TxtTesto(), Qt::Key_Delete);
        b.premi("Salva");
        QCOMPARE(b.tabella(), (QStringList{"uno", "due bis", ""}));
    }

    void eliminaChiedeEAvvisa()
    {
        Banco b({"uno"});
        // One answer for two presses: the first deletion takes the No and leaves the note alone,
        // the second finds none queued and goes ahead.
        b.a.risposte = {vbNo};
        b.premi("Elimina");
        QVERIFY(b.visto(108));
        QCOMPARE(b.tabella(), QStringList{"uno"});
        QCOMPARE(b.pulsanti(), QStringLiteral("00101"));
        b.premi("Elimina");
        QVERIFY(b.visto(102));
        QCOMPARE(b.tabella(), QStringList());
        // Written afterwards, the text becomes a new note.
        b.digita(QStringLiteral("nuova"));
        b.premi("Salva");
        QCOMPARE(b.tabella(), QStringList{"nuova"});
    }

    // Leaving a changed text: Yes saves it, No drops it, Cancel stays.
    void lasciareUnTesto_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("tabella");
        QTest::addColumn<QString>("testo");
        // Whether Salva is still on afterwards: only Cancel leaves an unsaved text on screen.
        QTest::addColumn<bool>("salva");
        QTest::newRow("avanti, si") << "Avanti" << vbYes << QStringList{"unoX", "due"} << "due" << false;
        QTest::newRow("avanti, no") << "Avanti" << vbNo << QStringList{"uno", "due"} << "due" << false;
        QTest::newRow("avanti, annulla") << "Avanti" << vbCancel << QStringList{"uno", "due"} << "unoX" << true;
        QTest::newRow("nuovo, si") << "Nuovo" << vbYes << QStringList{"unoX", "due"} << "" << false;
        QTest::newRow("nuovo, no") << "Nuovo" << vbNo << QStringList{"uno", "due"} << "" << false;
        QTest::newRow("nuovo, annulla") << "Nuovo" << vbCancel << QStringList{"uno", "due"} << "unoX" << true;
    }
    void lasciareUnTesto()
    {
        QFETCH(QString, azione);
        QFETCH(int, risposta);
        QFETCH(QStringList, tabella);
        QFETCH(QString, testo);
        QFETCH(bool, salva);
        Banco b({"uno", "due"});
        b.digita(QStringLiteral("X"));
        b.a.risposte = {risposta};
        b.f->pulsante(azione)->trigger();
        QVERIFY(b.visto(15));
        QCOMPARE(b.tabella(), tabella);
        QCOMPARE(b.testo(), testo);
        QCOMPARE(b.f->pulsante(QStringLiteral("Salva"))->isEnabled(), salva);
    }

    void sfogliareSenzaModificheNonChiede()
    {
        Banco b({"uno", "due"});
        b.premi("Avanti");
        b.premi("Indietro");
        QVERIFY(b.a.boxes.isEmpty());
        // No note beyond the last: no question, the text stays.
        b.digita(QStringLiteral("X"));
        // The window is on the first note, so there is nowhere to go back to. The question comes
        // only when the move would really leave the text.
        b.premi("Indietro");
        QVERIFY(b.a.boxes.isEmpty());
        QCOMPARE(b.testo(), QStringLiteral("unoX"));
    }

    void nuovaNotaSalvataSfogliando()
    {
        // Yes while leaving a new note stores it and moves from its new code.
        Banco b({"uno", "due"});
        b.premi("Nuovo");
        b.digita(QStringLiteral("tre"));
        b.a.risposte = {vbYes};
        b.premi("Indietro");
        QCOMPARE(b.tabella(), (QStringList{"uno", "due", "tre"}));
        // The move starts from the code just given to "tre", so it lands on "due" with a note on
        // either side. Counted from an unsaved new note, the step back would have landed on "tre"
        // itself.
        QCOMPARE(b.testo(), QStringLiteral("due"));
        QCOMPARE(b.pulsanti(), QStringLiteral("11101"));
    }

    void chiusura_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QStringList>("tabella");
        QTest::newRow("si") << vbYes << true << QStringList{"unoX"};
        QTest::newRow("no") << vbNo << true << QStringList{"uno"};
        QTest::newRow("annulla") << vbCancel << false << QStringList{"uno"};
    }
    void chiusura()
    {
        QFETCH(int, risposta);
        QFETCH(bool, chiusa);
        QFETCH(QStringList, tabella);
        Banco b({"uno"});
        b.digita(QStringLiteral("X"));
        b.a.risposte = {risposta};
        // close() returns false when the window refuses to close, which is what Cancel must bring
        // about.
        QCOMPARE(b.f->close(), chiusa);
        QVERIFY(b.visto(15));
        QCOMPARE(b.tabella(), tabella);
    }

    void chiusuraDuranteUscitaNonChiede()
    {
        Banco b({"uno"});
        b.digita(QStringLiteral("X"));
        G().UscitaInCorso = true;
        const bool chiusa = b.f->close();
        // Put back before the checks, because a failing QVERIFY returns at once and would leave
        // the global flag set.
        G().UscitaInCorso = false;
        QVERIFY(chiusa);
        QVERIFY(b.a.boxes.isEmpty());
    }

    void salvataggioFallito()
    {
        // A save the engine refuses: the error box, the text and the enabled
        // Salva stay, and Yes on leaving keeps the user on the note.
        Banco b({"uno", "due"});
        // Refuses updates only, and is created after Banco has inserted its notes. "uno" already
        // has a row, so saving it is an update and fails.
        b.a.sqlGrezzo("CREATE TRIGGER rifiuta BEFORE UPDATE ON Appunti BEGIN SELECT RAISE(ABORT, 'no'); END");
        b.digita(QStringLiteral("X"));
        b.premi("Salva");
        QVERIFY(b.a.boxCon(TestoMessaggio(222)));
        QVERIFY(!b.visto(107));
        QCOMPARE(b.testo(), QStringLiteral("unoX"));
        QVERIFY(b.f->pulsante(QStringLiteral("Salva"))->isEnabled());
        b.a.azzera();
        b.a.risposte = {vbYes};
        // Yes tries the save again and it fails again, so the move is given up: the text stays
        // "unoX" instead of becoming "due". Closing below follows the same rule.
        b.premi("Avanti");
        QCOMPARE(b.testo(), QStringLiteral("unoX"));
        b.a.azzera();
        b.a.risposte = {vbYes};
        QVERIFY(!b.f->close());
        QCOMPARE(b.tabella(), (QStringList{"uno", "due"}));
    }

    // A note another tool numbered at an edge of the archive's numbering,
    // or beyond it, after the cook's two: stepped onto and off, shown and
    // saved like the others, without an engine's word; a new note takes the
    // number after the highest a Long holds, or when none is left is refused
    // in words naming the table, its text kept.
    void notaAiBordiDellaNumerazione_data()
    {
        QTest::addColumn<qint64>("codice");
        QTest::newRow("2^31-2") << Q_INT64_C(2147483646);
        QTest::newRow("2^31-1") << Q_INT64_C(2147483647);
        QTest::newRow("2^31") << Q_INT64_C(2147483648);
        // Needs more than 32 bits: cut down to them, 4294967297 would come out as 1.
        QTest::newRow("2^32+1") << Q_INT64_C(4294967297);
    }
    void notaAiBordiDellaNumerazione()
    {
        QFETCH(qint64, codice);
        Banco b({"uno", "due"});
        G().DB.Execute(QStringLiteral("INSERT INTO Appunti (CodAppunto, Testo) VALUES (?, 'piantata')"), {codice},
                       dao::dbFailOnError);
        // The window from Banco was opened before this row existed, so a new one is opened to
        // browse all three.
        b.apri();
        b.a.azzera();
        b.premi("Avanti");
        b.premi("Avanti");
        QCOMPARE(b.testo(), QStringLiteral("piantata"));
        // A missing code counts as 0, which matches none of the planted ones, so the comparison
        // fails instead of reading an empty value.
        QCOMPARE(b.f->CodiceCorrente().value_or(0), codice);
        QCOMPARE(b.pulsanti(), QStringLiteral("10101"));
        b.premi("Indietro");
        QCOMPARE(b.testo(), QStringLiteral("due"));
        b.premi("Avanti");
        b.digita(QStringLiteral(" e rivista"));
        b.premi("Salva");
        QVERIFY(b.visto(107));
        QCOMPARE(b.tabella(), (QStringList{"uno", "due", "piantata e rivista"}));
        // Exactly one box, the confirmation checked above, so no engine error was shown along the
        // way.
        QCOMPARE(b.a.testi().size(), 1);

        b.a.azzera();
        b.premi("Nuovo");
        b.digita(QStringLiteral("nuova"));
        b.premi("Salva");
        // 2147483647 is the highest number a Long holds, so nothing is left after it and the new
        // note must be refused.
        if (codice == Q_INT64_C(2147483647)) {
            QCOMPARE(b.a.testi().size(), 1);
            // Only the words before %2 are looked for, with the table name put in for %1, so the
            // check doesn't depend on what fills the second place.
            QVERIFY2(b.a.boxCon(TestoMessaggio(1031).replace(QStringLiteral("%1"), QStringLiteral("Appunti")).section(QStringLiteral("%2"), 0, 0)),
                     qPrintable(b.a.testi().join('|')));
            QCOMPARE(b.testo(), QStringLiteral("nuova"));
            QVERIFY(b.f->pulsante(QStringLiteral("Salva"))->isEnabled());
            QCOMPARE(b.tabella(), (QStringList{"uno", "due", "piantata e rivista"}));
        } else {
            QVERIFY(b.visto(107));
            QCOMPARE(b.a.testi().size(), 1);
            const qint64 nuova = *b.f->CodiceCorrente();
            const qint64 due = G().DB.OpenRecordset(QStringLiteral("SELECT CodAppunto FROM Appunti WHERE Testo = 'due'"),
                                                    dao::dbOpenSnapshot).Fields(0).Value().toLongLong();
            // After 2147483646 comes 2147483647, the last one. Codes from 2^31 up lie outside a
            // Long and don't count as the highest, so the new note follows "due".
            QCOMPARE(nuova, codice == Q_INT64_C(2147483646) ? Q_INT64_C(2147483647) : due + 1);
            QCOMPARE(G().DB.OpenRecordset(QStringLiteral("SELECT Testo FROM Appunti WHERE CodAppunto = ?"), {nuova},
                                          dao::dbOpenSnapshot).Fields(0).Value().toString(),
                     QStringLiteral("nuova"));
        }
    }

    void registrata()
    {
        settings::Registra();
        const shell::FabbricaFinestra* f = shell::Registro::istanza().finestra(QStringLiteral("FrmAppunti"));
        QVERIFY(f);
        QCOMPARE(f->chiave, QStringLiteral("BLOCCONOTE"));
        QCOMPARE(f->sezione, QStringLiteral("NOTE"));
        // The registry is shared by the whole process, so it is emptied again for whatever runs
        // next.
        shell::Registro::istanza().svuota();
    }

    void riapreDallaPrima()
    {
        Banco b({"uno", "due"});
        b.premi("Avanti");
        QVERIFY(b.f->close());
        b.apri();
        // The position isn't kept between windows: the first was closed on "due", the second
        // starts from "uno".
        QCOMPARE(b.testo(), QStringLiteral("uno"));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestFrmAppunti)
#include "tst_frmappunti.moc"
