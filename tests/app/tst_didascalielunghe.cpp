// Captions of any length in the caption table (a file a user or another tool
// can change): the program's own start, a switch of language and the
// working windows opened from the menu take seconds with every caption
// lengthened by 20,000 characters, as they do with the captions the program
// brings; the frame stays within its screen and a caption the program brings
// is shown whole.

#include "shell/Ambiente.h"

#include "app/Registrazioni.h"
#include "shell/BarraStrumenti.h"
#include "shell/Main.h"

#include "support/AvvioProgramma.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "support/Tempi.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace supporto;

namespace {

// Far beyond what the program takes with its own captions (2-5 s on a
// loaded machine, the splash's two designed seconds included), far below
// what every caption measured at its full length took (30 s and more).
constexpr qint64 kLimite = 15000;

constexpr int kAllungamento = 20000;

// Every caption of the table, in both languages, lengthened by the given
// number of characters (words, as a text pasted by hand would be).
void AllungaDidascalie(const Ambiente& amb, int caratteri)
{
    const QString coda = QStringLiteral(" ancora").repeated(caratteri / 7 + 1).left(caratteri);
    for (const char* lingua : supporto::kLingue)
        amb.esegui(QStringLiteral("UPDATE Lingue SET %1 = %1 & '%2' WHERE %1 IS NOT NULL")
                       .arg(QLatin1String(lingua), coda));
}

QString TestoDellaTabella(const Ambiente& amb, const QString& chiave, const char* lingua)
{
    dao::Workspace ws(QStringLiteral("Lettura"));
    dao::Database db = ws.OpenDatabase(amb.archivio(), PasswordArchivio());
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Lingue WHERE Chiave = '%2'").arg(QLatin1String(lingua), chiave),
        dao::dbOpenSnapshot);
    const QString t = rs.Eof() ? QString() : rs.Fields(0).Value().toString();
    rs.Close();
    db.Close();
    return t;
}

// The frame within the screen it is on, and each toolbar button showing the
// start of its caption: the whole of it when the caption is the program's
// own (the button as wide as the caption asks), its first characters up to
// the held length otherwise.
void ControllaCornice(Main* m, const Ambiente& amb, const char* lingua, bool lunghe)
{
    const QScreen* schermo = m->screen();
    QVERIFY(schermo);
    QVERIFY2(m->minimumWidth() <= schermo->availableGeometry().width(),
             qPrintable(QStringLiteral("the frame asks %1 px").arg(m->minimumWidth())));
    QVERIFY(m->width() <= schermo->availableGeometry().width());
    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar()) {
        auto* b = m->BarraStrumenti()->findChild<QToolButton*>(p.chiave);
        QVERIFY(b);
        const QString tabella = TestoDellaTabella(amb, shell::ChiaveLingua(p), lingua);
        QVERIFY(!tabella.isEmpty());
        if (lunghe) {
            QCOMPARE(b->text(), tabella.left(kMassimoDidascalia));
            QVERIFY(b->width() <= schermo->availableGeometry().width() / 2);
        } else {
            QCOMPARE(b->text(), tabella);
            QVERIFY2(b->sizeHint().width() <= b->maximumWidth(),
                     qPrintable(p.chiave + QStringLiteral(" cut: ") + b->text()));
        }
    }
}

} // namespace

class TestDidascalieLunghe : public QObject {
    Q_OBJECT
private slots:
    void avvioELingua_data();
    void avvioELingua();
    void finestreDaMenu();
};

void TestDidascalieLunghe::avvioELingua_data()
{
    QTest::addColumn<bool>("lunghe");
    QTest::newRow("the program's captions") << false;
    QTest::newRow("captions 20,000 characters longer") << true;
}

// The start a cook makes, then Configurazione's switch to English and back.
void TestDidascalieLunghe::avvioELingua()
{
    QFETCH(bool, lunghe);
    Ambiente amb;
    amb.scriviIni();
    RegistraSottosistemi();
    amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte'"));
    if (lunghe)
        AllungaDidascalie(amb, kAllungamento);

    // The first start of the day compacts and copies the archive, which
    // the lengthened captions make 50 MB large: that copy takes the time
    // of the file's size, and is told apart.
    qint64 copia = 0;
    std::function<void()>& copiaDelGiorno = shell::AgganciImpostazioni().BackupAutomatico;
    QVERIFY(copiaDelGiorno);
    copiaDelGiorno = [fai = copiaDelGiorno, &copia] {
        QElapsedTimer c;
        c.start();
        fai();
        copia += c.elapsed();
    };
    QElapsedTimer t;
    t.start();
    std::unique_ptr<Main> m(AvviaProgramma());
    const qint64 avvio = t.elapsed();
    QVERIFY(m);
    QVERIFY(m->isEnabled());
    QVERIFY(copia > 0);
    qInfo("start: %lld ms, of which the day's copy %lld ms", avvio, copia);
    QVERIFY2(avvio - copia < Tempo(kLimite), qPrintable(QStringLiteral("the start took %1 ms").arg(avvio)));
    QCOMPARE(amb.boxes.size(), 0);
    ControllaCornice(m.get(), amb, "Italiano", lunghe);
    if (QTest::currentTestFailed())
        return;

    for (const char* lingua : {"English", "Italiano"}) {
        t.restart();
        CambiaLingua(QString::fromLatin1(lingua));
        const qint64 cambio = t.elapsed();
        qInfo("switch to %s: %lld ms", lingua, cambio);
        QVERIFY2(cambio < Tempo(kLimite), qPrintable(QStringLiteral("the switch took %1 ms").arg(cambio)));
        ControllaCornice(m.get(), amb, lingua, lunghe);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(amb.boxes.size(), 0);
    G().UscitaInCorso = true;
    m->AreaMdi()->closeAllSubWindows();
    m.reset();
    G().UscitaInCorso = false;
}

// Every working window opened from its menu entry, with every caption
// lengthened, in seconds; then a switch of language with them all open.
void TestDidascalieLunghe::finestreDaMenu()
{
    Ambiente amb;
    amb.scriviIni();
    RegistraSottosistemi();
    amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte'"));
    AllungaDidascalie(amb, kAllungamento);
    std::unique_ptr<Main> m(AvviaProgramma());
    QVERIFY(m);
    m->resize(1024, 720);
    Assestato(m.get());
    QMdiArea* area = m->AreaMdi();
    QElapsedTimer t;
    for (const FinestraDiLavoro& f : kFinestreDiLavoro) {
        QAction* a = m->Voce(QString::fromLatin1(f.voce));
        QVERIFY2(a, f.voce);
        if (!a->isVisible() || !a->isEnabled())
            continue;
        const int prima = int(area->subWindowList().size());
        t.restart();
        a->trigger();
        QVERIFY2(Quando([area, prima] { return area->subWindowList().size() > prima; }), f.finestra);
        Assestato(m.get());
        const qint64 apertura = t.elapsed();
        qInfo("%s: %lld ms", f.finestra, apertura);
        QVERIFY2(apertura < Tempo(kLimite), qPrintable(QStringLiteral("%1 took %2 ms").arg(QLatin1String(f.finestra)).arg(apertura)));
    }
    t.restart();
    CambiaLingua(QStringLiteral("English"));
    const qint64 cambio = t.elapsed();
    qInfo("switch with every window open: %lld ms", cambio);
    QVERIFY2(cambio < Tempo(kLimite), qPrintable(QStringLiteral("the switch took %1 ms").arg(cambio)));
    G().UscitaInCorso = true;
    area->closeAllSubWindows();
    m.reset();
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestDidascalieLunghe)
#include "tst_didascalielunghe.moc"
