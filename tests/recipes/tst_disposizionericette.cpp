// The recipe window as a cook reaches a recipe, at the size the frame gives
// it at 1024 x 720: a course opened in the tree by a click, a recipe of it
// with the longest names the archive allows loaded by a click, every tab,
// after Applica, in Italian and in English and back. What is drawn must
// hold: the tree takes no more than its share, the card never scrolls
// sideways, the ingredient list keeps room for the name and every column
// inside it; and the base-recipe groups of the open tree follow the
// language switch.
#include "BancoRicette.h"
#include "support/Attese.h"
#include "support/Lingue.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "recipes/AlberoRicette.h"
#include "recipes/Ricette.h"
#include "services/Finestre.h"
#include "services/Lingua.h"
#include "ui_Ricette.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

using widgets::TreeNode;

namespace {

// The window's size in the frame at 1024 x 720 (the work area less the
// sub-window's frame).
constexpr int kLarghezza = 1014;
constexpr int kAltezza = 560;

// The share of the width past which the tree's long names are cut.
constexpr double kQuotaAlbero = 0.4;

// 100 characters, as long as the archive's descriptions go.
QString Lungo(const QString& inizio)
{
    QString s = inizio;
    while (s.size() < 100)
        s += QStringLiteral(" con crema pasticcera e frutta");
    return s.left(100);
}

// Lets the window settle what it was told (a language, a page shown): the
// events each change posts, and those they post in turn, are delivered
// until the card's width, the divider and the scroll bars have held still
// for a few rounds, however long the machine takes over each round.
void Assesta(QWidget* w)
{
    auto* scorre = w->findChild<QScrollArea*>(QStringLiteral("scrollDettaglio"));
    auto* divisore = w->findChild<QSplitter*>(QStringLiteral("imgSplit"));
    auto stato = [&] {
        QList<int> s = divisore ? divisore->sizes() : QList<int>{};
        if (scorre)
            s << scorre->widget()->minimumSizeHint().width() << scorre->viewport()->width()
              << scorre->horizontalScrollBar()->isVisible();
        return s;
    };
    QList<int> prima = stato();
    for (int fermi = 0, giri = 0; fermi < 3 && giri < 500; ++giri) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QList<int> ora = stato();
        fermi = ora == prima ? fermi + 1 : 0;
        prima = ora;
    }
}

void Lingua(const QString& lingua, QWidget* w = nullptr)
{
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    ImpostaLingua();
    AggiornaFinestre(QString(), true);
    supporto::Assestato(w);
    if (w)
        Assesta(w);
}

// A click on a node where the user clicks it.
void Clicca(widgets::KeyedTree* albero, const QString& chiave)
{
    const TreeNode n = albero->Node(chiave);
    albero->scrollToItem(n.item());
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(n.item()).center());
    QVERIFY(supporto::FinitoDaSe(albero->window()));
}

struct Cucina : BancoRicette {
    qint64 crostata = 0, fondo = 0;
    Cucina()
    {
        // fresh settings: no divider stored
        G().Impostazioni.Ricette.BarraDivisore = 0;
        const qint64 farina = prodotto({{"Descrizione", Lungo(QStringLiteral("Farina di grano tenero tipo 00"))},
                                        {"Prezzo", 0.9}});
        const qint64 burro = prodotto({{"Descrizione", QStringLiteral("Burro")}, {"Prezzo", 8.5}});
        crostata = ricetta({{"Descrizione", Lungo(QStringLiteral("Crostata di frutta fresca"))}, {"Porzioni", 12}},
                           {{farina, 0.5}, {burro, 0.25}}, {{"Id_Portata", "160"}});
        ricetta({{"Descrizione", QStringLiteral("Crostata")}, {"Porzioni", 8}}, {{burro, 0.2}},
                {{"Id_Portata", "160"}});
        fondo = ricetta({{"Descrizione", QStringLiteral("Fondo bruno")}}, {{farina, 1.0}},
                        {{"Id_Portata", "200"}, {"Base", "1"}});
    }
};

// What a cook would see wrong on the window as it is drawn now.
QStringList Difetti(Ricette& w)
{
    QStringList d;
    const Ui::Ricette& ui = w.ui();
    const QList<int> s = ui.imgSplit->sizes();
    const int totale = s.value(0) + s.value(1);
    if (s.value(0) > kQuotaAlbero * totale + 1)
        d << QStringLiteral("tree %1 px of %2").arg(s.value(0)).arg(totale);
    if (ui.scrollDettaglio->horizontalScrollBar()->isVisible())
        d << QStringLiteral("card %1 px wide in %2")
                 .arg(ui.scrollDettaglio->widget()->minimumSizeHint().width())
                 .arg(ui.scrollDettaglio->viewport()->width());
    const widgets::KeyedList* l = w.ListView1();
    if (l->isVisible()) {
        const QHeaderView* h = l->header();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
            if (fine > l->viewport()->width() + 1)
                d << QStringLiteral("ingredient column %1 ends at %2 in %3").arg(c).arg(fine).arg(l->viewport()->width());
        }
        // the name: at least "Farina di grano tenero" before it is cut
        const int nome = l->fontMetrics().horizontalAdvance(QStringLiteral("Farina di grano tenero"));
        if (l->columnWidth(0) < nome)
            d << QStringLiteral("ingredient names in %1 px, %2 wanted").arg(l->columnWidth(0)).arg(nome);
    }
    return d;
}

// The findings on every tab in turn.
QStringList DifettiSchede(Ricette& w, const QString& stato)
{
    QStringList d;
    QTabWidget* t = w.ui().SSTab1;
    QSet<int> larghezze;   // the card's least width, page by page
    for (int i = 0; i < t->count(); ++i) {
        t->setCurrentIndex(i);
        supporto::Assestato(&w);
        Assesta(&w);
        larghezze.insert(w.ui().scrollDettaglio->widget()->minimumSizeHint().width());
        for (const QString& x : Difetti(w))
            d << QStringLiteral("%1, tab %2: %3").arg(stato).arg(i).arg(x);
    }
    if (larghezze.size() > 1)
        d << QStringLiteral("%1: the card's least width changes with the page (%2 widths)").arg(stato).arg(larghezze.size());
    t->setCurrentIndex(1);
    supporto::Assestato(&w);
    d.removeDuplicates();
    return d;
}

} // namespace

class TestDisposizioneRicette : public QObject {
    Q_OBJECT
private slots:
    void init() { Finestre().svuota(); }
    void cleanup() { Lingua(QStringLiteral("Italiano")); }

    void ricettaDalSuoAlbero_data() { supporto::InOgniLingua(); }
    void ricettaDalSuoAlbero()
    {
        QFETCH(QString, lingua);
        Cucina c;
        Ricette w;
        w.resize(kLarghezza, kAltezza);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Lingua(lingua, &w);
        widgets::KeyedTree* albero = w.TreeView1();
        Clicca(albero, albero_ricette::ChiavePortata(QStringLiteral("160")));
        QVERIFY(albero->Node(albero_ricette::ChiavePortata(QStringLiteral("160"))).Expanded());
        Clicca(albero, albero_ricette::ChiaveRicetta(c.crostata));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.crostata));
        QStringList d = DifettiSchede(w, QStringLiteral("opened"));
        QCOMPARE(w.ListView1()->topLevelItemCount(), 2);

        // an edit saved with Applica, the tree built again
        w.txt1(4)->setFocus();
        QTest::keyClick(w.txt1(4), Qt::Key_End);
        QTest::keyClick(w.txt1(4), Qt::Key_Backspace);
        QTest::keyClicks(w.txt1(4), QStringLiteral("4"));
        QVERIFY(w.ModifichePendenti());
        QTest::mouseClick(w.ui().cmdApplica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(&w));
        QVERIFY(!w.ModifichePendenti());
        d << DifettiSchede(w, QStringLiteral("after Applica"));

        // the other language, live
        Lingua(lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English"), &w);
        d << DifettiSchede(w, QStringLiteral("after the switch"));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }

    // The base-recipe group under its course is named in the language of
    // the moment, in the tree as it stands, back and forth.
    void gruppiNellaLingua()
    {
        Cucina c;
        Ricette w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString gruppo = albero_ricette::ChiaveGruppo(QStringLiteral("200"), 1);
        QCOMPARE(w.TreeView1()->Node(gruppo).Text(), TestoMessaggio(411));
        const QString italiano = TestoMessaggio(411);
        for (const QString& lingua : {QStringLiteral("English"), QStringLiteral("Italiano")}) {
            Lingua(lingua);
            QCOMPARE(w.TreeView1()->Node(gruppo).Text(), TestoMessaggio(411));
        }
        QCOMPARE(w.TreeView1()->Node(gruppo).Text(), italiano);
        Lingua(QStringLiteral("English"));
        QVERIFY(w.TreeView1()->Node(gruppo).Text() != italiano);
    }
};

QTEST_MAIN(TestDisposizioneRicette)
#include "tst_disposizionericette.moc"
