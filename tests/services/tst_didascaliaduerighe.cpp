// A caption beside a figure: on one line where its column has room, on two
// at the least width its card gives it, every line whole and in sight.
#include "services/Didascalia.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// A row of a card: the caption, then a box that takes the room left.
struct Riga {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    DidascaliaDueRighe* didascalia = nullptr;
};

Riga Crea(const QString& testo)
{
    Riga r;
    auto* g = new QGridLayout(r.w.get());
    r.didascalia = new DidascaliaDueRighe;
    r.didascalia->setText(testo);
    g->addWidget(r.didascalia, 0, 0);
    auto* b = new QLineEdit;
    b->setMinimumWidth(110);
    g->addWidget(b, 0, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    return r;
}

// The lines the caption is drawn in at the width it has now.
QRect Righe(const QLabel* l)
{
    return l->fontMetrics().boundingRect(QRect(0, 0, l->contentsRect().width(), 100000), Qt::TextWordWrap, l->text());
}

} // namespace

class TestDidascaliaDueRighe : public QObject {
    Q_OBJECT
private slots:
    void misure_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("righeStrette");   // the lines it takes at the row's least width
        // one word behind a leading blank: never cut, never broken
        QTest::newRow("one word") << QStringLiteral(" Fornitore") << 1;
        QTest::newRow("two words") << QStringLiteral(" Quantità contenuta") << 2;
        // three words or more: two lines, never three
        QTest::newRow("many words") << QStringLiteral(" Quantità contenuta (Kg/Lt)") << 2;
        QTest::newRow("currency") << QStringLiteral(" Prezzo di vendita EUR") << 2;
        QTest::newRow("share") << QStringLiteral(" % Perdita peso") << 2;
    }

    // With room, one line and the whole text; at the row's least width, the
    // lines it takes there, each whole and all of them within its height.
    void misure()
    {
        QFETCH(QString, testo);
        QFETCH(int, righeStrette);
        Riga r = Crea(testo);
        const QFontMetrics fm = r.didascalia->fontMetrics();
        const int riga = fm.lineSpacing();

        r.w->resize(r.w->sizeHint().width() + 200, 300);
        r.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.w.get()));
        QTRY_VERIFY(r.didascalia->contentsRect().width() >= fm.horizontalAdvance(testo));
        QCOMPARE(Righe(r.didascalia).height(), fm.height());

        r.w->resize(r.w->minimumSizeHint().width(), 300);
        QTRY_COMPARE(r.w->width(), r.w->minimumSizeHint().width());
        QTRY_VERIFY(r.didascalia->contentsRect().width() < fm.horizontalAdvance(testo) || righeStrette == 1);
        const QRect righe = Righe(r.didascalia);
        QVERIFY2(righe.width() <= r.didascalia->contentsRect().width(),
                 qPrintable(QStringLiteral("lines of %1 px in %2").arg(righe.width()).arg(r.didascalia->contentsRect().width())));
        QCOMPARE(qRound(double(righe.height()) / riga), righeStrette);
        QVERIFY2(r.didascalia->contentsRect().height() >= righe.height(),
                 qPrintable(QStringLiteral("lines %1 px high in %2").arg(righe.height()).arg(r.didascalia->contentsRect().height())));
    }
};

QTEST_MAIN(TestDidascaliaDueRighe)
#include "tst_didascaliaduerighe.moc"
