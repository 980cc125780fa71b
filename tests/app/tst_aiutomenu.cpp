// The menu window's pick list and the help line under it, as a cook meets
// them: the window opened from its menu entry in a frame of a laptop's and
// of a desktop's size, in either language, an à la carte menu opened through
// its tree and one of its lines clicked, the line's panel shown. Each of the
// detail's controls keeps its own room: the help line's text, as many lines
// as it wraps into, lies below the recipe list and inside its panel, never
// over the list's lower edge.

#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Lingue.h"

#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Lingua.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

using supporto::Cornice;

namespace {

// (a look at what is drawn, for whoever changes the layout: the window
// saved as a picture in the folder MESTOLIX_FOTO names)
void Foto(QWidget* w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("MESTOLIX_FOTO");
    if (!cartella.isEmpty())
        w->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// A control's own part (a list's scroll bar, a combo's box), not a control
// of the panel.
bool Parte(const QWidget* c, const QWidget* pannello)
{
    for (const QWidget* p = c->parentWidget(); p && p != pannello; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// Where the detail panel is given less height than its controls need,
// where its visible controls overlap one another, or where the help line's
// wrapped text is taller than the room it was given.
QStringList Sovrapposizioni(QWidget* pannello, const QLabel* aiuto)
{
    QStringList d;
    if (pannello->height() < pannello->minimumSizeHint().height())
        d << QStringLiteral("the detail panel %1 px high, its controls need %2")
                 .arg(pannello->height()).arg(pannello->minimumSizeHint().height());
    QList<QWidget*> visibili;
    for (QWidget* c : pannello->findChildren<QWidget*>()) {
        // the controls the cook reads, each with a room of its own: not the
        // containers laid out around them, nor a control's own parts
        if (!c->isVisible() || c->layout() || qobject_cast<QStackedWidget*>(c) || Parte(c, pannello))
            continue;
        visibili << c;
    }
    auto rettangolo = [pannello](const QWidget* c) { return QRect(c->mapTo(pannello, QPoint(0, 0)), c->size()); };
    for (int i = 0; i < visibili.size(); ++i)
        for (int j = i + 1; j < visibili.size(); ++j) {
            const QRect a = rettangolo(visibili[i]);
            const QRect b = rettangolo(visibili[j]);
            if (a.intersects(b))
                d << QStringLiteral("%1 (%2,%3 %4x%5) over %6 (%7,%8 %9x%10)")
                         .arg(visibili[i]->objectName()).arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                         .arg(visibili[j]->objectName()).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        }
    // the text as the label draws it, at the width it has
    const QRect testo = aiuto->fontMetrics().boundingRect(QRect(0, 0, aiuto->contentsRect().width(), 100000),
                                                          Qt::TextWordWrap, aiuto->text());
    if (testo.height() > aiuto->contentsRect().height())
        d << QStringLiteral("help text of %1 px in a room of %2").arg(testo.height()).arg(aiuto->contentsRect().height());
    const QRect r = rettangolo(aiuto);
    if (!pannello->rect().contains(r))
        d << QStringLiteral("help line (%1,%2 %3x%4) outside its panel of %5x%6")
                 .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(pannello->width()).arg(pannello->height());
    return d;
}

} // namespace

class TestAiutoMenu : public QObject {
    Q_OBJECT
private slots:
    void aiutoSottoLElenco_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QSize>("cornice");
        for (const char* lingua : supporto::kLingue)
            for (const QSize s : {QSize(1024, 720), QSize(1280, 800)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(QLatin1String(lingua)).arg(s.width()).arg(s.height())))
                    << QString::fromLatin1(lingua) << s;
    }
    void aiutoSottoLElenco()
    {
        QFETCH(QString, lingua);
        QFETCH(QSize, cornice);
        Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
        QVERIFY(c.m && c.m->isEnabled());
        const ItalianoAlTermine italiano;
        c.archivio();
        supporto::MenuAltroStrumento(supporto::CucinaManuale());
        c.m->resize(cornice);
        QVERIFY(supporto::Assestato(c.m.get()));
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
        QVERIFY(sw);
        QWidget* w = sw->widget();
        supporto::ApriDalAlbero(w, QStringLiteral("Carta d'autunno"));
        QVERIFY(supporto::Assestato(w));
        QVariant scelto;
        QVERIFY(Finestre().chiama(w, proc::MenuSelezionato, {}, &scelto));
        QVERIFY2(scelto.toStringList().value(0) != QLatin1String("-1"), "no menu opened");

        // a line of the menu clicked: its panel shows its figures
        auto* righe = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
        QVERIFY(righe);
        righe->expandAll();
        QTreeWidgetItem* riga = nullptr;
        for (QTreeWidgetItemIterator it(righe); *it && !riga; ++it)
            if ((*it)->text(0).contains(QStringLiteral("Pasta frolla")))
                riga = *it;
        QVERIFY(riga);
        righe->scrollToItem(riga);
        QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(riga).center());
        QVERIFY(supporto::Assestato(w));
        auto* pila = w->findChild<QStackedWidget*>(QStringLiteral("pilaDettaglio"));
        QVERIFY(pila);
        QCOMPARE(pila->currentWidget()->objectName(), QStringLiteral("frCarte"));

        auto* pannello = w->findChild<QWidget*>(QStringLiteral("SSPanel1_2"));
        auto* elenco = w->findChild<QWidget*>(QStringLiteral("lstRicette"));
        auto* aiuto = w->findChild<QLabel*>(QStringLiteral("Label1_2"));
        QVERIFY(pannello && elenco && aiuto);
        QVERIFY(pannello->isVisible() && elenco->isVisible() && aiuto->isVisible());
        QVERIFY(aiuto->text().size() > 60);
        Foto(c.m.get(), QStringLiteral("menu %1 %2x%3").arg(lingua).arg(cornice.width()).arg(cornice.height()));
        // the help line below the list, not over it
        const int fondoElenco = elenco->mapTo(pannello, QPoint(0, elenco->height())).y();
        const int cimaAiuto = aiuto->mapTo(pannello, QPoint(0, 0)).y();
        QStringList difetti = Sovrapposizioni(pannello, aiuto);
        if (cimaAiuto < fondoElenco)
            difetti << QStringLiteral("help line from %1, the list down to %2").arg(cimaAiuto).arg(fondoElenco);
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAiutoMenu)
#include "tst_aiutomenu.moc"
