// The program's style as drawn: a disabled push or tool button differs
// plainly from the same button enabled (its face and its border), and its
// caption reads on the face it is drawn on, whatever disabled grey the
// window's palette gives; everything else (enabled, default and focused
// buttons, check boxes, option buttons, drop-down lists) is drawn exactly as
// the platform's style draws it.
#include "services/Colori.h"
#include "services/Stile.h"
#include "support/Contrasto.h"
#include "support/Attese.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Fabbrica = std::function<QWidget*(QWidget*)>;

QWidget* Pulsante(QWidget* p)
{
    auto* b = new QPushButton(QStringLiteral("Applica"), p);
    b->setAutoDefault(false);
    return b;
}

// The window's palette of a case.
enum class Tavolozza { Piattaforma, FinestraLavoro, FondoScuro };

void Applica(QWidget* finestra, Tavolozza t)
{
    if (t == Tavolozza::FinestraLavoro) {
        TestoDisabilitatoLeggibile(finestra);
    } else if (t == Tavolozza::FondoScuro) {
        QPalette p = finestra->palette();
        p.setColor(QPalette::Window, ColoreFondoAnalisi);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(200, 200, 200));
        finestra->setPalette(p);
    }
}

// Two controls of one kind one below the other in a window, shown, with the
// pointer on neither (a control under it is drawn lit).
bool MostraCoppia(QWidget* finestra, QWidget* primo, QWidget* secondo)
{
    for (QWidget* w : {primo, secondo})
        w->setFixedSize(140, 28);
    primo->move(10, 10);
    secondo->move(10, 50);
    finestra->resize(170, 100);
    finestra->show();
    if (!QTest::qWaitForWindowExposed(finestra))
        return false;
    QTest::mouseMove(finestra, QPoint(165, 95));
    return !primo->underMouse() && !secondo->underMouse();
}

} // namespace

Q_DECLARE_METATYPE(Fabbrica)
Q_DECLARE_METATYPE(Tavolozza)

class TestStile : public QObject {
    Q_OBJECT

    // The platform's own style, to compare with.
    std::unique_ptr<QStyle> m_base;

private slots:
    void initTestCase()
    {
        InstallaStileApplicazione();
        auto* stile = qobject_cast<StileMestolix*>(QApplication::style());
        QVERIFY(stile);
        // installing it again keeps the one every widget already uses
        InstallaStileApplicazione();
        QCOMPARE(QApplication::style(), static_cast<QStyle*>(stile));
        m_base.reset(QStyleFactory::create(stile->baseStyle()->name()));
        QVERIFY(m_base);
    }

    // A disabled button beside the same one enabled: a face and a border a
    // cook tells apart at a glance, and a caption that reads on its face.
    void pulsanteDisabilitato_data()
    {
        QTest::addColumn<Fabbrica>("fabbrica");
        QTest::addColumn<Tavolozza>("tavolozza");
        const Fabbrica predefinito = [](QWidget* p) {
            auto* b = new QPushButton(QStringLiteral("Conferma"), p);
            b->setDefault(true);
            return b;
        };
        // (a row of page buttons: the shown page's is checked)
        const Fabbrica pagina = [](QWidget* p) {
            auto* b = new QToolButton(p);
            b->setText(QStringLiteral("Classificazioni"));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setCheckable(true);
            b->setChecked(true);
            return b;
        };
        const Fabbrica strumento = [](QWidget* p) {
            auto* b = new QToolButton(p);
            b->setText(QStringLiteral("Successiva"));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            return b;
        };
        QTest::newRow("a push button in a working window") << Fabbrica(Pulsante) << Tavolozza::FinestraLavoro;
        QTest::newRow("a push button in a dialog") << Fabbrica(Pulsante) << Tavolozza::Piattaforma;
        QTest::newRow("the default button") << predefinito << Tavolozza::Piattaforma;
        QTest::newRow("the checked page button") << pagina << Tavolozza::FinestraLavoro;
        QTest::newRow("a tool button with its caption") << strumento << Tavolozza::Piattaforma;
        QTest::newRow("a light disabled grey on a dark ground") << Fabbrica(Pulsante) << Tavolozza::FondoScuro;
    }
    void pulsanteDisabilitato()
    {
        QFETCH(Fabbrica, fabbrica);
        QFETCH(Tavolozza, tavolozza);
        QWidget finestra;
        Applica(&finestra, tavolozza);
        QWidget* acceso = fabbrica(&finestra);
        QWidget* spento = fabbrica(&finestra);
        spento->setEnabled(false);
        QVERIFY(MostraCoppia(&finestra, acceso, spento));

        const QString simili = supporto::TroppoSimili(supporto::Disegnato(acceso), supporto::Disegnato(spento));
        QVERIFY2(simili.isEmpty(), qPrintable(simili));
        const supporto::TestoDisegnato t = supporto::LeggiDisegno(spento, spento->rect().adjusted(2, 2, -2, -2));
        QVERIFY2(t.contrasto >= kContrastoMinimo,
                 qPrintable(QStringLiteral("%1 on %2: %3:1").arg(t.testo.name(), t.sfondo.name()).arg(t.contrasto)));
    }

    // What the disabled look leaves alone is drawn as the platform's style
    // draws it, pixel for pixel.
    void restoInvariato_data()
    {
        QTest::addColumn<Fabbrica>("fabbrica");
        QTest::addColumn<bool>("abilitato");
        QTest::addColumn<bool>("fuoco");
        const Fabbrica predefinito = [](QWidget* p) {
            auto* b = new QPushButton(QStringLiteral("Conferma"), p);
            b->setDefault(true);
            return b;
        };
        const Fabbrica spunta = [](QWidget* p) { return new QCheckBox(QStringLiteral("Ricetta base"), p); };
        const Fabbrica opzione = [](QWidget* p) { return new QRadioButton(QStringLiteral("Banchetto"), p); };
        const Fabbrica strumento = [](QWidget* p) {
            auto* b = new QToolButton(p);
            b->setText(QStringLiteral("Successiva"));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            return b;
        };
        const Fabbrica piatto = [](QWidget* p) {
            auto* b = new QPushButton(QStringLiteral("Applica"), p);
            b->setFlat(true);
            return b;
        };
        QTest::newRow("an enabled push button") << Fabbrica(Pulsante) << true << false;
        QTest::newRow("the focused push button") << Fabbrica(Pulsante) << true << true;
        QTest::newRow("the enabled default button") << predefinito << true << false;
        QTest::newRow("an enabled tool button") << strumento << true << false;
        QTest::newRow("a check box") << spunta << true << false;
        QTest::newRow("a disabled check box") << spunta << false << false;
        QTest::newRow("the focused check box") << spunta << true << true;
        QTest::newRow("a disabled option button") << opzione << false << false;
        QTest::newRow("a disabled flat button") << piatto << false << false;
        QTest::newRow("a disabled drop-down list")
            << Fabbrica([](QWidget* p) {
                   auto* c = new QComboBox(p);
                   c->addItem(QStringLiteral("Primi piatti"));
                   return c;
               })
            << false << false;
    }
    void restoInvariato()
    {
        QFETCH(Fabbrica, fabbrica);
        QFETCH(bool, abilitato);
        QFETCH(bool, fuoco);
        QWidget finestra;
        TestoDisabilitatoLeggibile(&finestra);
        QWidget* nostro = fabbrica(&finestra);
        QWidget* base = fabbrica(&finestra);
        base->setStyle(m_base.get());
        for (QWidget* w : {nostro, base})
            w->setEnabled(abilitato);
        QVERIFY(MostraCoppia(&finestra, nostro, base));
        if (fuoco) {
            finestra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&finestra));
        }
        QImage disegni[2];
        for (int i = 0; i < 2; ++i) {
            QWidget* w = i == 0 ? nostro : base;
            if (fuoco) {
                w->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY_WITH_TIMEOUT(w->hasFocus(), supporto::Attesa());
            }
            disegni[i] = supporto::Disegnato(w);
        }
        const QImage& nostroDisegno = disegni[0];
        const QImage& baseDisegno = disegni[1];
        QVERIFY(nostroDisegno == baseDisegno);
    }
};

QTEST_MAIN(TestStile)
#include "tst_stile.moc"
