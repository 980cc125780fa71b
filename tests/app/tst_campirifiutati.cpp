// The configuration's refused boxes as the cook mends them: File >
// Configurazione opened from its menu entry after the program's own start,
// a box left wanting, Conferma clicked. The box refused turns red and takes
// the focus: red while it has it (the yellow of the focus would hide which
// box is refused), red once Tab leaves it, red when Shift+Tab brings the
// cook back into it and when Tab leaves it again: the mark stays until a
// check finds the box mended, and goes then.

#include "settings/Configurazione.h"

#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/NellaConfigurazione.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using supporto::Cornice;
using supporto::NellaConfigurazione;

bool Rosso(const QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// A key through the window system, to wherever the focus is.
void Tasto(QWidget* finestra, Qt::Key tasto, Qt::KeyboardModifiers modi = {})
{
    QTest::keyClick(finestra->windowHandle(), tasto, modi);
    QVERIFY(supporto::Assestato(finestra));
}

} // namespace

class TestCampiRifiutati : public QObject {
    Q_OBJECT
private slots:
    void rifiutatoRestaSegnato_data();
    void rifiutatoRestaSegnato();
};

void TestCampiRifiutati::rifiutatoRestaSegnato_data()
{
    QTest::addColumn<bool>("cartella");   // txt2(indice), else txt1(indice)
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("testo");   // what the box is given: refused
    QTest::addColumn<QString>("mendato"); // what mends it
    // required company data left empty
    QTest::newRow("company name empty") << false << 0 << QString() << QStringLiteral("Osteria del Ponte");
    QTest::newRow("town empty") << false << 4 << QString() << QStringLiteral("Forli");
    // a folder not given whole
    QTest::newRow("import/export folder not whole") << true << 3 << QStringLiteral("cartella") << QString();
}

void TestCampiRifiutati::rifiutatoRestaSegnato()
{
    QFETCH(bool, cartella);
    QFETCH(int, indice);
    QFETCH(QString, testo);
    QFETCH(QString, mendato);
    Cornice c({QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoImmagini=") + QDir::tempPath() + QLatin1Char('/')},
              supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.amb.azzera();

    QStringList difetti;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        supporto::CompilaDitta(d);
        QLineEdit* box = cartella ? d->txt2(indice) : d->txt1(indice);
        if (testo.isEmpty())
            supporto::Svuota(box);
        else
            supporto::Digita(box, testo);
        c.amb.risposte = {int(vbNo), int(vbNo)};
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        if (!d->isVisible()) {
            difetti << QStringLiteral("the dialog closed");
            return;
        }
        const auto guarda = [&](const char* quando, bool fuoco) {
            if (!Rosso(box))
                difetti << QStringLiteral("%1: %2").arg(QLatin1String(quando),
                                                        box->palette().color(QPalette::Base).name());
            if (fuoco != (QApplication::focusWidget() == box))
                difetti << QStringLiteral("%1: the focus is on %2")
                               .arg(QLatin1String(quando),
                                    QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                : QStringLiteral("nothing"));
        };
        // refused: the box has the focus, to be mended
        guarda("refused, focused", true);
        Tasto(d, Qt::Key_Tab);
        guarda("left with Tab", false);
        Tasto(d, Qt::Key_Tab, Qt::ShiftModifier);
        guarda("back with Shift+Tab", true);
        Tasto(d, Qt::Key_Tab);
        guarda("left again with Tab", false);
        // another box the cook walks through meanwhile keeps its own colour
        if (QWidget* altro = QApplication::focusWidget(); altro && altro != box && qobject_cast<QLineEdit*>(altro)
                                                           && Rosso(altro))
            difetti << altro->objectName() + QStringLiteral(": red, never refused");
        // mended and checked again: the mark goes
        if (!cartella) {
            supporto::Digita(box, mendato);
            c.amb.azzera();
            c.amb.risposte = {int(vbNo), int(vbNo)};
            QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
            QVERIFY(supporto::Assestato());
            if (d->isVisible() && Rosso(box))
                difetti << QStringLiteral("mended, still red");
        }
        c.amb.risposte = {int(vbNo)};   // Uscita: the edits not saved
        if (d->isVisible())
            QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestCampiRifiutati)
#include "tst_campirifiutati.moc"
