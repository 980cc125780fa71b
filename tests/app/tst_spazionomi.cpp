// Names whole while their window has room, at the frame's first size
// (1024 x 720) after the program's own start, with names as long as the
// archive takes: the shopping list keeps its products' names at their
// designed width and the tree gives up its width first; the menu window's
// course list shows its longest course whole. And the stock document's
// "menu list" button has an Alt letter of its own.

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "shell/Mnemonici.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "support/RegistroBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

using supporto::Cornice;

constexpr int kProdottoDisegnato = 3087 / 15;   // the product column as designed, in pixels

// The 100-character name of the manual's banquet menu, and product names a
// kitchen uses (each shorter than the designed column).
const QString kMenuLungo = QStringLiteral("Pranzo di nozze Bianchi con aperitivo in giardino, buffet di dolci e "
                                          "open bar fino a mezzanotte xx");
const QStringList kProdotti{QStringLiteral("Farina di grano tipo 00"), QStringLiteral("Burro di centrifuga"),
                            QStringLiteral("Zucchero semolato"), QStringLiteral("Uova fresche")};

// The same products under 40-character names, wider than the designed
// column.
const QStringList kProdottiLunghi{QStringLiteral("Farina di grano tenero tipo 00 per dolci"),
                                  QStringLiteral("Burro di centrifuga da panna fresca alpi"),
                                  QStringLiteral("Zucchero semolato extrafine di barbabiet"),
                                  QStringLiteral("Uova fresche di galline allevate a terra")};

// The manual's banquet menu under its 100-character name, its products
// named as a kitchen names them (`nomi`); the flour of the longest product
// type, "Pane e prodotti da forno".
void MenuLungo(Cornice& c, const QStringList& nomi = kProdotti)
{
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    c.inserisci(QStringLiteral("UPDATE Menu SET Descrizione = ? WHERE Id_Menu = ?"), {kMenuLungo, e.menu});
    const char* const vecchi[] = {"Farina 00", "Burro", "Zucchero", "Uova"};
    for (int i = 0; i < 4; ++i)
        c.inserisci(QStringLiteral("UPDATE Prodotti SET Descrizione = ? WHERE Descrizione = ?"),
                    {nomi.at(i), QString::fromLatin1(vecchi[i])});
    c.inserisci(QStringLiteral("UPDATE Prodotti SET Id_Tipo = '010' WHERE Descrizione = ?"), {nomi.at(0)});
}

// Captions with an Alt letter a window shows at once: its buttons, the
// labels that lead to a box, the tabs of its shown tab bars.
QList<QPair<QWidget*, QString>> ConLettera(QWidget* w)
{
    QList<QPair<QWidget*, QString>> controlli;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w))
            controlli << qMakePair(static_cast<QWidget*>(b), b->text());
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(w))
            controlli << qMakePair(static_cast<QWidget*>(l), l->text());
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->tabBar()->isVisibleTo(w))
            for (int i = 0; i < t->count(); ++i)
                controlli << qMakePair(static_cast<QWidget*>(t->tabBar()), t->tabText(i));
    QList<QPair<QWidget*, QString>> con;
    for (const auto& c : controlli)
        if (!shell::LetteraMnemonico(c.second).isNull())
            con << c;
    return con;
}

} // namespace

class TestSpazioNomi : public QObject {
    Q_OBJECT
private slots:
    void listaSpesa_data();
    void listaSpesa();
    void portateMenu_data() { supporto::InOgniLingua(); }
    void portateMenu();
    void creaListaDaMenu_data() { supporto::InOgniLingua(); }
    void creaListaDaMenu();
};

void TestSpazioNomi::listaSpesa_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("lunghi");
    QTest::addColumn<bool>("scarico");   // the stock document's "Crea lista da menu"
    for (const char* lingua : supporto::kLingue) {
        QTest::addRow("%s", lingua) << lingua << false << false;
        QTest::addRow("%s, 40-character names", lingua) << lingua << true << false;
        QTest::addRow("%s, from the stock document", lingua) << lingua << false << true;
        QTest::addRow("%s, 40-character names, from the stock document", lingua) << lingua << true << true;
    }
}

// Operazioni > Spesa Menu (or the list a new stock document makes from a
// menu, its twin), the 100-character menu clicked: the products' names
// keep at least the designed width, every name (of 40 characters too) and
// every product type whole, every column inside the list; the tree is the
// side that is narrower than its entries.
void TestSpazioNomi::listaSpesa()
{
    QFETCH(QString, lingua);
    QFETCH(bool, lunghi);
    QFETCH(bool, scarico);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const QStringList& prodotti = lunghi ? kProdottiLunghi : kProdotti;
    MenuLungo(c, prodotti);
    QWidget* w = nullptr;
    if (scarico) {
        QPointer<QWidget> documento, lista;
        supporto::ListaDaMenu(c, documento, lista);
        if (QTest::currentTestFailed())
            return;
        w = lista;
    } else {
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
        QVERIFY(sw);
        w = sw->widget();
        QCOMPARE(w->objectName(), QStringLiteral("SpesaMenu"));
    }
    QVERIFY(supporto::Assestato(w));
    supporto::ApriDalAlbero(w, kMenuLungo.left(30));
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* t = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(l && t);
    QTRY_COMPARE_WITH_TIMEOUT(l->Count(), prodotti.size(), supporto::Attesa());
    QVERIFY(supporto::Assestato(w));

    const QHeaderView* h = l->header();
    const QFontMetrics fm = l->fontMetrics();
    // (the short names fit the designed width, the long ones do not)
    for (const QString& nome : prodotti)
        QVERIFY2((fm.horizontalAdvance(nome) + 8 <= kProdottoDisegnato) != lunghi, qPrintable(nome));
    QTRY_VERIFY2_WITH_TIMEOUT(h->sectionSize(1) >= kProdottoDisegnato,
                 qPrintable(QStringLiteral("product column %1 px, tree %2 px").arg(h->sectionSize(1)).arg(t->width())), supporto::Attesa());
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
        QVERIFY2(h->sectionViewportPosition(c) >= 0 && fine <= l->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 ends at %2 in %3").arg(c).arg(fine).arg(l->viewport()->width())));
    }
    bool pane = false;
    for (const widgets::ListItem& i : l->Items()) {
        QVERIFY2(fm.horizontalAdvance(i.SubItem(1)) + 8 <= h->sectionSize(1),
                 qPrintable(QStringLiteral("\"%1\" in %2 px, tree %3 px").arg(i.SubItem(1)).arg(h->sectionSize(1)).arg(t->width())));
        QVERIFY2(fm.horizontalAdvance(i.Text()) + 8 <= h->sectionSize(0),
                 qPrintable(QStringLiteral("\"%1\" in %2 px, tree %3 px").arg(i.Text()).arg(h->sectionSize(0)).arg(t->width())));
        pane = pane || i.Text().startsWith(QStringLiteral("Pane e prodotti da forno"));
    }
    QVERIFY(pane);
    // the tree gave up its width: its 100-character entry does not fit it
    const int voci = static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(0);
    QVERIFY2(voci > t->viewport()->width(), qPrintable(QString::number(t->viewport()->width())));
}

// Gestione > Menu, the banquet menu opened: the course list runs the width
// its row has, and its longest entry ("Piatti di mezzo (uova, sformati,
// tortini)") shows whole once chosen.
void TestSpazioNomi::portateMenu()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    MenuLungo(c);
    c.archivioLungo();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Menu"));
    supporto::ApriDalAlbero(w, kMenuLungo.left(30));
    auto* portate = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboRicette"));
    QVERIFY(portate);
    QTRY_VERIFY_WITH_TIMEOUT(portate->isVisible(), supporto::Attesa());
    QVERIFY(portate->count() > 0);
    int piuLunga = 0;
    QString testo;
    for (int i = 0; i < portate->count(); ++i)
        if (portate->itemText(i).trimmed().size() > testo.size()) {
            testo = portate->itemText(i).trimmed();
            piuLunga = i;
        }
    QVERIFY2(testo.size() >= 40, qPrintable(testo));
    portate->setCurrentIndex(piuLunga);
    QStyleOptionComboBox opt;
    opt.initFrom(portate);
    opt.editable = portate->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect campo = portate->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, portate);
    const int serve = portate->fontMetrics().horizontalAdvance(portate->currentText().trimmed());
    QVERIFY2(serve <= campo.width(),
             qPrintable(QStringLiteral("\"%1\" needs %2 px in %3").arg(testo).arg(serve).arg(campo.width())));
    // the list below it takes no more width than the course list
    auto* elenco = w->findChild<QWidget*>(QStringLiteral("lstRicette"));
    QVERIFY(elenco);
    QVERIFY2(portate->width() >= elenco->width() - 2,
             qPrintable(QStringLiteral("%1 px beside a list of %2").arg(portate->width()).arg(elenco->width())));
}

// Magazzino > Carico / Scarico, a new document: "Crea lista da menu" has an
// Alt letter no other caption of the window and no menu of the bar shares,
// and Alt with it opens the issue list.
void TestSpazioNomi::creaListaDaMenu()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    supporto::RegistroBox box;
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Carico"));
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")));
    auto* crea = w->findChild<QAbstractButton*>(QStringLiteral("cmdMenu"));
    QVERIFY(crea);
    QTRY_VERIFY_WITH_TIMEOUT(crea->isEnabled(), supporto::Attesa());
    const QChar lettera = shell::LetteraMnemonico(crea->text());
    QVERIFY2(!lettera.isNull(), qPrintable(crea->text()));
    for (const auto& [controllo, testo] : ConLettera(w))
        if (controllo != crea)
            QVERIFY2(shell::LetteraMnemonico(testo) != lettera,
                     qPrintable(QStringLiteral("\"%1\" and \"%2\"").arg(crea->text(), testo)));
    for (QAction* a : c.m->menuBar()->actions())
        QVERIFY2(!a->isVisible() || shell::LetteraMnemonico(a->text()) != lettera,
                 qPrintable(QStringLiteral("\"%1\" and the menu \"%2\"").arg(crea->text(), a->text())));

    QWindow* finestra = w->window()->windowHandle();
    QTest::keyClick(finestra, lettera.toLower().toLatin1(), Qt::AltModifier);
    QVERIFY(c.attivata(QStringLiteral("ScaricoMenu")));
    QCOMPARE(box.testi(), QStringList());
}

QTEST_MAIN(TestSpazioNomi)
#include "tst_spazionomi.moc"
