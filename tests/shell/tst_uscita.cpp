// The exit command: which windows are asked, the order of the saves, a save
// that fails or is refused, and when the archive is closed.

#include "Ambiente.h"
#include "FinestraProva.h"

#include "shell/Main.h"

#include "services/Messaggi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// One window of a scenario. The rows below fill it by position, so the order of the fields
// matters: {"Tabelle", "", false, false, true, true} has no edits, would save, and refuses to
// close.
struct Prova {
    QString nome;
    QString chiave;
    bool modifiche = false;
    bool changed = false;
    bool salvataggioRiesce = true;
    bool rifiutaChiusura = false;
};

} // namespace

// Lets a test data column carry the pointer, since QTest stores and fetches column values by their
// metatype.
Q_DECLARE_METATYPE(QList<Prova>*)

class TestUscita : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each data row. The list of saves is static, so without the clearing
    // one row's names would show up in the next.
    void init() { FinestraProva::ordine.clear(); }
    void uscita_data();
    void uscita();
};

void TestUscita::uscita_data()
{
    QTest::addColumn<QList<Prova>*>("finestre");
    // The codes given to the message box: 6 is Yes, 7 is No, 2 is Cancel.
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<int>("stileDomanda");     // 36 "exit?" (code 1), 35 "save?" (code 23)
    QTest::addColumn<bool>("chiusa");
    // Window names in the order their saves are attempted; a save that fails is listed too.
    QTest::addColumn<QStringList>("salvate");

    // The rows hold only pointers, and QTest runs them after this function has returned, so the
    // lists must be static.
    static QList<Prova> nessuna;
    // Opened with Ricette first but expected to save Prodotti first, which shows that the order of
    // the saves is not the order of opening.
    static QList<Prova> dueEditor = {{"Ricette", "RICETTE", true}, {"Prodotti", "PRODOTTI", true}};
    static QList<Prova> unEditor = {{"Menu", "MENU", true}};
    static QList<Prova> salvaFallisce = {{"Prodotti", "PRODOTTI", true}, {"Ricette", "RICETTE", true, false, false}};
    static QList<Prova> fornitori = {{"Fornitori", "FORNITORI", true}};
    static QList<Prova> magazzino = {{"Carico", "GESTIONEMAGAZZINO", true}, {"Rettifiche", "RETTIFICHE", true},
                                     {"AnalisiCosti", "ANALISICOSTI", true}};
    static QList<Prova> garaENo = {{"SchedaGara", "SCHEDAGARA", false, true}, {"Rubrica", "RUBRICA", true}};
    static QList<Prova> rifiuta = {{"Tabelle", "", false, false, true, true}};

    QTest::newRow("nothing pending, No") << &nessuna << QList<int>{7} << 36 << false << QStringList();
    QTest::newRow("nothing pending, Yes") << &nessuna << QList<int>{6} << 36 << true << QStringList();
    QTest::newRow("two editors, Yes: products first")
        << &dueEditor << QList<int>{6} << 35 << true << QStringList{"Prodotti", "Ricette"};
    QTest::newRow("pending, Cancel") << &unEditor << QList<int>{2} << 35 << false << QStringList();
    QTest::newRow("pending, No drops the edits") << &unEditor << QList<int>{7} << 35 << true << QStringList();
    QTest::newRow("a save fails: the exit stops")
        << &salvaFallisce << QList<int>{6} << 35 << false << QStringList{"Prodotti", "Ricette"};
    QTest::newRow("supplier edits are asked") << &fornitori << QList<int>{6} << 35 << true << QStringList{"Fornitori"};
    QTest::newRow("stock, adjustment and cost analysis edits are asked")
        << &magazzino << QList<int>{6} << 35 << true << QStringList{"Carico", "Rettifiche", "AnalisiCosti"};
    QTest::newRow("competition card, No") << &garaENo << QList<int>{7} << 35 << true << QStringList();
    QTest::newRow("a window refuses to close") << &rifiuta << QList<int>{6} << 36 << false << QStringList();
}

void TestUscita::uscita()
{
    QFETCH(QList<Prova>*, finestre);
    QFETCH(QList<int>, risposte);
    QFETCH(int, stileDomanda);
    QFETCH(bool, chiusa);
    QFETCH(QStringList, salvate);

    Ambiente amb;
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    CaricaMessaggi();
    for (const Prova& p : *finestre) {
        // The lambda keeps its own copies, because it can be called after this loop's variables
        // are gone.
        const QString nome = p.nome;
        const QString chiave = p.chiave;
        shell::RegistraFinestra({nome, chiave, "", [nome, chiave] {
                                     return new FinestraProva(nome, chiave, FinestraProva::ConChanged);
                                 }});
    }
    auto* m = new Main;
    m->show();
    // A QPointer turns null when its window is destroyed, which lets the checks after a stopped
    // exit see whether a window has gone.
    QList<QPointer<FinestraProva>> aperte;
    for (const Prova& p : *finestre) {
        auto* f = static_cast<FinestraProva*>(m->ApriFinestra(p.nome));
        f->modifiche = p.modifiche;
        f->changed = p.changed;
        f->salvataggioRiesce = p.salvataggioRiesce;
        f->rifiutaChiusura = p.rifiutaChiusura;
        aperte.append(f);
    }
    amb.risposte = risposte;

    m->Menu_01_09_Click();

    // One question covers the whole exit, even with three edited windows open.
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(amb.boxes.first().stile, stileDomanda);
    QCOMPARE(FinestraProva::ordine, salvate);
    QCOMPARE(!m->isVisible(), chiusa);
    // The archive is closed only once the main window has really gone.
    QCOMPARE(!G().DB.isOpen(), chiusa);
    QCOMPARE(G().UscitaInCorso, chiusa);
    if (!chiusa) {
        // Nothing was closed and the edits that were not saved are still there.
        for (int i = 0; i < aperte.size(); ++i) {
            QVERIFY(aperte[i]);
            // Only a window whose save succeeded is skipped. When Ricette fails after Prodotti was
            // saved, Prodotti is not checked, while Ricette must still have its edits pending.
            if (!salvate.contains(finestre->at(i).nome) || !finestre->at(i).salvataggioRiesce)
                QCOMPARE(aperte[i]->modifiche, finestre->at(i).modifiche);
        }
        QCOMPARE(m->AreaMdi()->subWindowList().size(), finestre->size());
    }
    delete m;
    // The flag is global and stays true after a completed exit, so it is reset for the next row.
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestUscita)
#include "tst_uscita.moc"
