// Captions of any length in the caption table (a file a user or another tool
// can change): the program's own start, a switch of language and the
// working windows opened from the menu lay out no more of a caption
// lengthened by 20,000 characters than a caption is held to (laid out whole,
// every caption took them 30 s and more); the frame stays within its screen
// and a caption the program brings is shown whole.

#include "shell/Ambiente.h"

#include "app/Registrazioni.h"
#include "shell/BarraStrumenti.h"
#include "shell/Main.h"
#include "services/Messaggi.h"

#include "support/AvvioProgramma.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "support/TestiMostrati.h"

#include <QAction>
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

// The most characters any text of the program's windows may hold: a few
// held texts together (a tip joins several captions, a message may carry
// one); captions held to their limit stay far within it, the 20,000
// characters of one laid out whole go beyond.
void NienteDiIntero(const char* dove)
{
    QWidget* w = nullptr;
    QString quale;
    const qsizetype caratteri = CaratteriMostrati(&w, &quale);
    QVERIFY2(caratteri <= 10 * kMassimoDidascalia, qPrintable(QStringLiteral("%1: %2 characters in %3 (%4)")
                                                            .arg(QLatin1String(dove))
                                                            .arg(caratteri)
                                                            .arg(w ? w->objectName() : QString(), quale)));
}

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
    // the lengthened captions make 50 MB large: once.
    int copie = 0;
    std::function<void()>& copiaDelGiorno = shell::AgganciImpostazioni().BackupAutomatico;
    QVERIFY(copiaDelGiorno);
    copiaDelGiorno = [fai = copiaDelGiorno, &copie] {
        fai();
        ++copie;
    };
    std::unique_ptr<Main> m(AvviaProgramma());
    QVERIFY(m);
    QVERIFY(m->isEnabled());
    QCOMPARE(copie, 1);
    NienteDiIntero("the start");
    QCOMPARE(amb.boxes.size(), 0);
    ControllaCornice(m.get(), amb, "Italiano", lunghe);
    if (QTest::currentTestFailed())
        return;

    for (const char* lingua : {"English", "Italiano"}) {
        CambiaLingua(QString::fromLatin1(lingua));
        NienteDiIntero(lingua);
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
// lengthened, none laid out whole; then a switch of language with them all open.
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
    for (const FinestraDiLavoro& f : kFinestreDiLavoro) {
        QAction* a = m->Voce(QString::fromLatin1(f.voce));
        QVERIFY2(a, f.voce);
        if (!a->isVisible() || !a->isEnabled())
            continue;
        const int prima = int(area->subWindowList().size());
        a->trigger();
        QVERIFY2(Quando([area, prima] { return area->subWindowList().size() > prima; }), f.finestra);
        Assestato(m.get());
        NienteDiIntero(f.finestra);
    }
    CambiaLingua(QStringLiteral("English"));
    NienteDiIntero("the switch with every window open");
    G().UscitaInCorso = true;
    area->closeAllSubWindows();
    m.reset();
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestDidascalieLunghe)
#include "tst_didascalielunghe.moc"
