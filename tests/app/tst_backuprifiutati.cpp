// The backups and restores declined as a cook declines them, from the
// program's own start, with real keys on real boxes: Return on each
// question takes its preselected answer (the restore's last confirmation
// preselects No), Escape refuses. The command then says what it did not do,
// and the archive, the images and the second folder are as they were.

#include "services/Globali.h"
#include "services/Messaggi.h"
#include "shell/MessaggiManutenzione.h"
#include "support/Interrogazioni.h"
#include "support/RisposteModali.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using supporto::Avviato;
using supporto::Risposte;

// The first line of a coded message's box: its first entry.
QString Domanda(int voce)
{
    return TestoMessaggio(voce);
}

} // namespace

class TestBackupRifiutati : public QObject {
    Q_OBJECT
private slots:
    void domandeRifiutate_data();
    void domandeRifiutate();
};

void TestBackupRifiutati::domandeRifiutate_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QList<int>>("tasti");          // one key a box, in turn (Key_Yes: a click on Yes)
    QTest::addColumn<QList<int>>("domande");        // the entry each question box opens with
    QTest::addColumn<int>("nonFatto");              // what the last box says was not done

    // Return, Return: Yes to the first question, the preselected No to the
    // last confirmation.
    QTest::newRow("restore from removable media, Return on each question")
        << "Menu_08_03_03" << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Return} << QList<int>{35, 38}
        << MsgNullaRipristinato;
    QTest::newRow("restore from removable media, Escape at the first question")
        << "Menu_08_03_03" << QList<int>{Qt::Key_Escape, Qt::Key_Return} << QList<int>{35} << MsgNullaRipristinato;
    // Yes to both questions (the last one clicked), then Escape (Cancel)
    // where the media is asked for.
    QTest::newRow("restore from removable media, media not connected")
        << "Menu_08_03_03" << QList<int>{Qt::Key_Return, Qt::Key_Yes, Qt::Key_Escape, Qt::Key_Return}
        << QList<int>{35, 38, 50} << MsgNullaRipristinato;
    QTest::newRow("restore from the second folder, Return on each question")
        << "Menu_08_03_08" << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Return} << QList<int>{94, 38}
        << MsgNullaRipristinato;
    QTest::newRow("backup to removable media, Escape")
        << "Menu_08_03_01" << QList<int>{Qt::Key_Escape, Qt::Key_Return} << QList<int>{34} << MsgNessunaCopiaFatta;
    QTest::newRow("backup to the second folder, Escape")
        << "Menu_08_03_07" << QList<int>{Qt::Key_Escape, Qt::Key_Return} << QList<int>{92} << MsgNessunaCopiaFatta;
}

void TestBackupRifiutati::domandeRifiutate()
{
    QFETCH(QString, voce);
    QFETCH(QList<int>, tasti);
    QFETCH(QList<int>, domande);
    QFETCH(int, nonFatto);

    QTemporaryDir seconda;
    QVERIFY(seconda.isValid());
    const QString altro = seconda.path() + QStringLiteral("/");
    Avviato c({QStringLiteral("[PERCORSI]"), QStringLiteral("AltroBackup=") + altro});
    QVERIFY(c.m);
    QVERIFY(!TestoMessaggio(nonFatto).isEmpty() && !TestoMessaggio(nonFatto).startsWith(QLatin1Char('(')));

    // A record written now: a restore would take it away.
    G().DB.Execute(QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('dopo la copia')"), dao::dbFailOnError);

    Risposte risposte;
    QStringList testi;
    QList<int> restanti = tasti;
    risposte.prima = [&](QWidget* modale) {
        auto* box = qobject_cast<QMessageBox*>(modale);
        // a box already answered waits to close (marked on the box itself:
        // the next one may be made where the last one was)
        if (!box || box->property("risposto").toBool())
            return box != nullptr;
        // answered once drawn, as the cook sees it
        if (!box->windowHandle() || !box->windowHandle()->isExposed())
            return true;
        box->setProperty("risposto", true);
        testi << box->text();
        // a box beyond those expected is closed too, and counted
        int tasto = restanti.isEmpty() ? int(Qt::Key_Return) : restanti.takeFirst();
        // Key_Yes: a click on the box's Yes button
        if (tasto == Qt::Key_Yes && box->button(QMessageBox::Yes)) {
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            return true;
        }
        // The keys go where the box's own focus is (its preselected button
        // once shown), whether or not the window system has made it the
        // active window yet.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(tasto));
        return true;
    };
    c.comando(voce);
    QVERIFY(risposte.finito());

    QVERIFY2(restanti.isEmpty(), qPrintable(testi.join(QStringLiteral(" | "))));
    QCOMPARE(testi.size(), domande.size() + 1);
    for (int i = 0; i < domande.size(); ++i)
        QVERIFY2(testi.at(i).startsWith(Domanda(domande.at(i))), qPrintable(testi.at(i)));
    // The last box says what was not done, and nothing else spoke.
    QCOMPARE(testi.last(), TestoMessaggio(nonFatto));

    // Nothing was touched: the archive is open with what was written last,
    // the second folder is empty.
    QVERIFY(G().DB.isOpen());
    QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT COUNT(*) FROM Appunti WHERE Testo = 'dopo la copia'"))
                 .toInt(),
             1);
    QVERIFY(QDir(altro).isEmpty());
}

QTEST_MAIN(TestBackupRifiutati)
#include "tst_backuprifiutati.moc"
