// The recipe window whole at the frame's first size: the program started
// as a cook starts it under a 1024 x 720 screen, the window opened from
// its menu entry, a recipe with long names and many ingredient rows opened
// through its tree. On every page of its tabs, in either language and
// after a switch, the header's boxes and the figures of its results lie
// wholly inside what the window shows, and on the ingredients' page the
// list shows its rows beside them: nothing has to be scrolled into sight.
// Page Down, Page Up and Tab in the header's boxes leave the box with the
// focus in sight; a larger window gives the extra room to the list.

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

using supporto::Cornice;
using supporto::Nome;

// The part of a control a cook sees: its rectangle, in the frame's
// coordinates, cut by every panel, scroll area, sub-window and work area it
// lies in.
QRect InVista(const QWidget* w)
{
    QRect r = w->rect();
    for (const QWidget* c = w; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
        r.translate(c->pos());
        r = r.intersected(c->parentWidget()->rect());
    }
    return r;
}

// The same rectangle, whole, in the frame's coordinates.
QRect Intero(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// A recipe as long as the archive's names go, with many weighed rows of
// long product names, under the cakes' course. Its name's first words.
QString RicettaLunga(Cornice& c)
{
    const QString nome = QStringLiteral("Torta della nonna con crema pasticcera al limone, pinoli tostati e "
                                        "zucchero a velo della casa")
                             .leftJustified(100, QLatin1Char('x'), true);
    const qint64 ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoBanchetto, "
                                                      "PesoPorzione, Ricarico, DoruVaze, AliquotaIVA) "
                                                      "VALUES (?, 12, 120, 150, 250, 30, 10)"),
                                       {nome});
    c.inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                               "VALUES (?, '160', '010', '010')"),
                {ricetta});
    const QStringList prodotti{QStringLiteral("Farina di grano tenero tipo 00 macinata a pietra biologica"),
                               QStringLiteral("Burro di centrifuga dell'Appennino reggiano a latte crudo"),
                               QStringLiteral("Zucchero semolato extrafine di barbabietola italiana"),
                               QStringLiteral("Uova fresche di galline allevate a terra categoria A"),
                               QStringLiteral("Limoni della costiera amalfitana IGP non trattati"),
                               QStringLiteral("Pinoli italiani del litorale toscano sgusciati"),
                               QStringLiteral("Latte intero fresco di alta qualità pastorizzato"),
                               QStringLiteral("Baccelli di vaniglia Bourbon del Madagascar")};
    int posizione = 0;
    for (const QString& p : prodotti) {
        const qint64 id = c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                     "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                     "VALUES (?, '010', '010', '010', '010', 1, 12.5)"),
                                      {p});
        c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                   "VALUES (?, ?, 0.25, ?)"),
                    {ricetta, id, ++posizione});
    }
    return nome.left(20);
}

// The rows of the ingredient list a cook reads whole in it.
int RigheInVista(const widgets::KeyedList* l)
{
    const QRect vista = InVista(l->viewport());
    int n = 0;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QRect r = l->visualItemRect(l->topLevelItem(i));
        if (r.isEmpty())
            continue;
        const QRect riga(l->viewport()->mapTo(l->window(), r.topLeft()), r.size());
        if (vista.contains(riga))
            ++n;
    }
    return n;
}

// The controls of the recipe's header and results: every box, figure and
// caption, and Applica and Annulla, found as the window holds them.
QList<QWidget*> Testata(QWidget* w)
{
    QList<QWidget*> l;
    for (const char* riquadro : {"frmTestata", "frmRisultati", "frmPulsanti"})
        if (auto* f = w->findChild<QWidget*>(QLatin1String(riquadro)))
            for (QWidget* c : f->findChildren<QWidget*>())
                if (c->isVisibleTo(w) && (qobject_cast<QLineEdit*>(c) || qobject_cast<QLabel*>(c)
                                          || qobject_cast<QAbstractButton*>(c)))
                    l << c;
    return l;
}

// What a cook cannot see on the page shown: a control of the header or
// results not wholly in sight, the page itself starting below what the
// window shows, the ingredient list showing fewer than four rows.
QStringList FuoriVista(QWidget* w, const QString& dove)
{
    QStringList d;
    const QList<QWidget*> testata = Testata(w);
    if (testata.size() < 20)
        d << QStringLiteral("%1: only %2 controls in the header").arg(dove).arg(testata.size());
    auto testo = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (QWidget* c : testata)
        if (InVista(c) != Intero(c))
            d << QStringLiteral("%1: %2 shown %3 of %4").arg(dove, Nome(c), testo(InVista(c)), testo(Intero(c)));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    if (!schede)
        return d << QStringLiteral("no tabs");
    QWidget* pagina = schede->currentWidget();
    // the page's controls (the list's own rows aside), each in sight
    for (QWidget* c : pagina->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || c->isWindow() || c->width() < 2 || c->height() < 2)
            continue;
        if (!c->parentWidget() || qobject_cast<QAbstractScrollArea*>(c->parentWidget())
            || qobject_cast<QAbstractScrollArea*>(c->parentWidget()->parentWidget()))
            continue;   // a list's or text's own parts
        const QRect v = InVista(c);
        if (v.height() < qMin(c->height(), 3 * c->fontMetrics().height()))
            d << QStringLiteral("%1: page %2, %3 out of sight (%4 of %5 px high in sight)")
                     .arg(dove).arg(schede->currentIndex()).arg(Nome(c)).arg(v.height()).arg(c->height());
    }
    if (auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1")); l && pagina->isAncestorOf(l)) {
        const int righe = RigheInVista(l);
        if (righe < qMin(4, l->topLevelItemCount()))
            d << QStringLiteral("%1: %2 ingredient rows of %3 in sight").arg(dove).arg(righe).arg(l->topLevelItemCount());
    }
    if (auto* a = w->findChild<QScrollArea*>(QStringLiteral("scrollDettaglio")); a && a->verticalScrollBar()->isVisible())
        d << QStringLiteral("%1: page %2, the card scrolls (%3 px high in %4)")
                 .arg(dove).arg(schede->currentIndex()).arg(a->widget()->minimumSizeHint().height())
                 .arg(a->viewport()->height());
    return d;
}

void Foto(QWidget* w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("MESTOLIX_FOTO");
    if (!cartella.isEmpty())
        w->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// The header walked by keys from the recipe's name: each box that takes
// the focus, Page Down twice and Page Up in it, then Tab to the next, until
// the focus leaves the header. The box with the focus stays wholly in
// sight and keeps the focus.
QStringList TastiNellaTestata(QWidget* w, const QString& dove)
{
    QStringList d;
    auto* testata = w->findChild<QWidget*>(QStringLiteral("frmTestata"));
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    if (!testata || !nome)
        return {QStringLiteral("no header")};
    nome->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([nome] { return nome->hasFocus(); }, supporto::Attesa()))
        return {QStringLiteral("%1: the name takes no focus").arg(dove)};
    int caselle = 0;
    for (int passi = 0; passi < 40; ++passi) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !testata->isAncestorOf(f))
            break;
        ++caselle;
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Tab}) {
            const QString prima = Nome(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), k);
            QWidget* ora = QApplication::focusWidget();
            if (!ora) {
                d << QStringLiteral("%1: no focus after a key in %2").arg(dove, prima);
                return d;
            }
            if (k != Qt::Key_Tab && ora->objectName() != prima)
                d << QStringLiteral("%1: Page Up or Down took the focus from %2 to %3").arg(dove, prima, Nome(ora));
            if (w->isAncestorOf(ora) && InVista(ora) != Intero(ora))
                d << QStringLiteral("%1: %2 with the focus out of sight after a key in %3").arg(dove, Nome(ora), prima);
        }
    }
    if (caselle < 9)
        d << QStringLiteral("%1: Tab went through %2 header boxes").arg(dove).arg(caselle);
    return d;
}

// Every page in turn, chosen by a click as a cook chooses it.
QStringList OgniPagina(Cornice& c, QWidget* w, const QString& dove)
{
    QStringList d;
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    if (!schede)
        return {QStringLiteral("no tabs")};
    for (int i = 0; i < schede->count(); ++i) {
        supporto::ScegliScheda(schede, i);
        if (schede->currentIndex() != i) {
            d << QStringLiteral("%1: page %2 cannot be chosen").arg(dove).arg(i);
            continue;
        }
        supporto::Assestato(w);
        d << FuoriVista(w, dove);
        Foto(c.m.get(), QStringLiteral("ricetta-%1-%2").arg(dove).arg(i));
    }
    supporto::ScegliScheda(schede, 1);
    return d;
}

} // namespace

class TestRicettaIntera : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CambiaLingua(QStringLiteral("Italiano")); }

    void intera_data() { supporto::InOgniLingua(); }

    void intera()
    {
        QFETCH(QString, lingua);
        Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
        QVERIFY(c.m && c.m->isEnabled());
        // the frame active, as the cook's desktop makes it (an X server
        // without a window manager activates nothing)
        c.m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.m.get()));
        c.archivio();
        const QString nome = RicettaLunga(c);
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        QWidget* w = sw->widget();
        QCOMPARE(w->objectName(), QStringLiteral("Ricette"));
        QVERIFY(!sw->isMaximized());
        QVERIFY(c.area().contains(sw->geometry()));
        supporto::ApriDalAlbero(w, nome);
        auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QVERIFY(lista);
        QCOMPARE(lista->topLevelItemCount(), 8);
        QStringList d = OgniPagina(c, w, lingua);
        const QString altra = lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English");
        CambiaLingua(altra);
        QVERIFY(supporto::Assestato(w));
        d << TastiNellaTestata(w, lingua);
        d << OgniPagina(c, w, altra + QStringLiteral(" after the switch"));
        d << TastiNellaTestata(w, altra + QStringLiteral(" after the switch"));
        d.removeDuplicates();
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }

    // A larger frame and the window maximized in it: the height it gains
    // goes to the ingredient list; the header and results keep theirs.
    void finestraGrande()
    {
        Cornice c({}, supporto::Partenza::Programma);
        QVERIFY(c.m && c.m->isEnabled());
        c.archivio();
        const QString nome = RicettaLunga(c);
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        QWidget* w = sw->widget();
        supporto::ApriDalAlbero(w, nome);
        auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        auto* testata = w->findChild<QWidget*>(QStringLiteral("frmTestata"));
        auto* risultati = w->findChild<QWidget*>(QStringLiteral("frmRisultati"));
        QVERIFY(schede && lista && testata && risultati);
        supporto::ScegliScheda(schede, 1);
        const int lista0 = lista->height(), testata0 = testata->height(), risultati0 = risultati->height();
        const int finestra0 = w->height();
        c.m->resize(c.m->width(), c.m->height() + 200);
        sw->showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return w->height() >= finestra0 + 150; }, supporto::Attesa()));
        QTRY_VERIFY_WITH_TIMEOUT(lista->height() - lista0 >= w->height() - finestra0 - 4, supporto::Attesa());
        QCOMPARE(testata->height(), testata0);
        QCOMPARE(risultati->height(), risultati0);
        const QStringList d = FuoriVista(w, QStringLiteral("maximized"));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
        QCOMPARE(RigheInVista(lista), lista->topLevelItemCount());
    }
};

QTEST_MAIN(TestRicettaIntera)
#include "tst_ricettaintera.moc"
