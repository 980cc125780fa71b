// Every number box of every working window, found at run time: each window
// opened from its menu entry in the frame with a record open, each page of
// its tabs, each box that takes a figure there. Into each a table of inputs
// is typed with real keys; each is either read as the figure it shows (the
// figure the window recomputes, costs and stores from) or refused naming the
// box, and no letter ever reaches a number box. Then the windows the cook
// met the faults in, with their figures on screen and stored.

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Schede.h"
#include "warehouse/Carico.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <optional>

namespace {

using supporto::Cornice;

// How an input goes in: typed as text, the keypad's point, or a chord.
enum class Modo { Testo, Tastierino, AltX };

struct Ingresso {
    const char* nome;
    QString testo;
    Modo modo;
    // the figure a box of decimals reads, one of whole numbers, one that
    // takes a sign; nothing: the box holds no number and is refused by name
    std::optional<double> decimali, interi, segno;
};

const QList<Ingresso>& Ingressi()
{
    const auto niente = std::optional<double>();
    static const QList<Ingresso> t = {
        {"12,5", QStringLiteral("12,5"), Modo::Testo, 12.5, 125, 12.5},
        {"12.5 with the keypad point", QStringLiteral("12.5"), Modo::Tastierino, 12.5, 125, 12.5},
        {"1.234,50", QStringLiteral("1.234,50"), Modo::Testo, 1234.5, 123450, 1234.5},
        {"1.234", QStringLiteral("1.234"), Modo::Testo, 1.234, 1234, 1.234},
        {"1.2.3", QStringLiteral("1.2.3"), Modo::Testo, 1.23, 123, 1.23},
        {"a lone comma", QStringLiteral(","), Modo::Testo, niente, niente, niente},
        {"-3", QStringLiteral("-3"), Modo::Testo, 3, 3, -3},
        {"1e3", QStringLiteral("1e3"), Modo::Testo, 13, 13, 13},
        {"30 digits", QString(30, QLatin1Char('9')), Modo::Testo, niente, niente, niente},
        {"Alt+X", QString(), Modo::AltX, niente, niente, niente},
    };
    return t;
}

// A window with a record open: the first record of its tree, or the
// document and line a stock window opens.
void ApriRecord(QWidget* w, const supporto::EsempioManuale& e)
{
    if (auto* d = qobject_cast<Carico*>(w)) {
        QVERIFY(d->ApriCaricoScarico(qint32(e.carico)));
        auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        if (righe && righe->topLevelItemCount() > 0) {
            QTreeWidgetItem* riga = righe->topLevelItem(0);
            righe->scrollToItem(riga);
            QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(riga).center());
        }
        return;
    }
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    if (!albero || !albero->isVisible())
        return;
    for (QTreeWidgetItemIterator it(albero); *it; ++it) {
        if ((*it)->childCount() > 0 || !(*it)->parent())
            continue;
        albero->scrollToItem(*it);
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(*it).center());
        QTest::qWait(20);
        return;
    }
}

// The number boxes a cook can type into on the page shown.
QList<QLineEdit*> CaselleNumeriche(QWidget* w)
{
    QList<QLineEdit*> r;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (CasellaNumero::di(e) && e->isVisible() && e->isEnabled() && !e->isReadOnly())
            r << e;
    return r;
}

// The input typed over the box's whole text, as a cook types it.
void Digita(QLineEdit* box, const Ingresso& i)
{
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    switch (i.modo) {
    case Modo::AltX:
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
        break;
    case Modo::Tastierino:
        for (QChar c : i.testo) {
            if (c == QLatin1Char('.'))
                QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
            else
                QTest::keyClick(box, c.toLatin1(), Qt::KeypadModifier);
        }
        break;
    case Modo::Testo:
        for (QChar c : i.testo)
            QTest::keyClick(box, c.toLatin1());
        break;
    }
}

// The box after an input: no letter in it; its figure the one the table
// gives for its kind, or the box refused by its caption.
QString Esame(QLineEdit* box, const Ingresso& i, const QString& prima)
{
    static const QRegularExpression cifre(QStringLiteral("^\\s*[+-]?[0-9.,]*\\s*$"));
    const QString t = box->text();
    if (!cifre.match(t).hasMatch())
        return QStringLiteral("holds \"%1\"").arg(t);
    if (i.modo == Modo::AltX)
        return t == prima ? QString() : QStringLiteral("Alt+X changed \"%1\" into \"%2\"").arg(prima, t);
    CasellaNumero* n = CasellaNumero::di(box);
    const RegolaNumero& r = n->regola();
    const QString rifiuto = n->messaggioRifiuto();
    if (!rifiuto.isEmpty()) {
        if (n->nome().isEmpty() || !rifiuto.contains(n->nome()))
            return QStringLiteral("refused without its name: %1").arg(rifiuto);
        return QString();
    }
    // a sign the window's own filter refuses (a markup typed) leaves the
    // figure without it
    const bool conSegno = r.segno && (t.contains(QLatin1Char('-')) || !i.testo.startsWith(QLatin1Char('-')));
    const std::optional<double> atteso = conSegno ? i.segno : r.decimali ? i.decimali : i.interi;
    const std::optional<double> letto = n->valore();
    if (t.trimmed().isEmpty())
        return atteso ? QStringLiteral("emptied, %1 expected").arg(*atteso) : QString();
    if (!letto)
        return QStringLiteral("\"%1\" neither read nor refused").arg(t);
    // what the archive stores from the box's text is the figure read
    const std::optional<double> archivio = NumeroDigitato(t);
    if (!archivio || *archivio != *letto)
        return QStringLiteral("\"%1\" read as %2, stored otherwise").arg(t).arg(*letto);
    if (!atteso) {
        // a figure the box cut to its length, within its range
        return QString();
    }
    // a box shorter than the input shows what it took
    if (box->maxLength() < i.testo.size())
        return QString();
    if (std::fabs(*letto - *atteso) > 1e-9)
        return QStringLiteral("\"%1\" read as %2, %3 expected").arg(t).arg(*letto).arg(*atteso);
    return QString();
}

// Modifica > Incolla, as the menu entry runs it.
void Incolla(Cornice& c)
{
    QAction* a = c.m->Voce(QStringLiteral("Menu_07_05"));
    QVERIFY(a);
    a->trigger();
}

} // namespace

class TestCaselleNumeriche : public QObject {
    Q_OBJECT
private slots:
    void ogniCasella_data();
    void ogniCasella();
    void incollaComeDigitare();
    void ricettaPesoPorzione();
    void scontoOltreCento();
};

void TestCaselleNumeriche::ogniCasella_data()
{
    QTest::addColumn<QString>("voce");
    for (const supporto::FinestraDiLavoro& f : supporto::kFinestreDiLavoro)
        QTest::newRow(f.finestra) << QString::fromLatin1(f.voce);
}

void TestCaselleNumeriche::ogniCasella()
{
    QFETCH(QString, voce);
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    ApriRecord(w, e);
    if (QTest::currentTestFailed())
        return;
    c.amb.boxes.clear();
    QStringList guasti;
    int viste = 0;
    auto pagina = [&] {
        for (QLineEdit* box : CaselleNumeriche(w)) {
            ++viste;
            const QString originale = box->text();
            for (const Ingresso& i : Ingressi()) {
                const QString prima = box->text();
                Digita(box, i);
                const QString g = Esame(box, i, prima);
                if (!g.isEmpty())
                    guasti << QStringLiteral("%1 (%2), %3: %4").arg(box->objectName(), CasellaNumero::di(box)->nome(),
                                                                  QLatin1String(i.nome), g);
            }
            // the record as it was, for the next box's partners
            box->selectAll();
            box->insert(originale);
        }
    };
    pagina();
    supporto::PerOgniAltraScheda(w, [&](QTabWidget*, int) { pagina(); });
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    const QString finestra = QString::fromLatin1(QTest::currentDataTag());
    // the windows whose figures the cook types have their boxes found
    static const QStringList conCifre = {QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Menu"),
                                        QStringLiteral("Preventivi"), QStringLiteral("AnalisiCosti"),
                                        QStringLiteral("Carico")};
    if (conCifre.contains(finestra))
        QVERIFY2(viste > 0, "no number box found");
    // the boxes shown were the separators' words, never an error
    for (const QString& t : c.amb.testi())
        QVERIFY2(t == TestoMessaggio(959) || t == TestoMessaggio(960), qPrintable(t));
}

// Modifica > Incolla puts the clipboard into a number box by the box's rule:
// a fraction or a word is refused naming the box, a figure goes in.
void TestCaselleNumeriche::incollaComeDigitare()
{
    Cornice c;
    CaricaMessaggi();
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Farina"));
    auto* lordo = w->findChild<QLineEdit*>(QStringLiteral("txt1_22"));
    QVERIFY(lordo && CasellaNumero::di(lordo));
    const QString nome = CasellaNumero::di(lordo)->nome();
    QVERIFY(!nome.isEmpty());
    lordo->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), lordo);
    for (const QString& incollato : {QStringLiteral("1/2"), QStringLiteral("dodici"), QStringLiteral(",")}) {
        const QString prima = lordo->text();
        c.amb.boxes.clear();
        QGuiApplication::clipboard()->setText(incollato);
        Incolla(c);
        QCOMPARE(lordo->text(), prima);
        QVERIFY2(c.amb.boxCon(nome), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    }
    // a figure copied from a sheet's cell, with its line end
    QGuiApplication::clipboard()->setText(QStringLiteral("12,50\n"));
    Incolla(c);
    QCOMPARE(lordo->text(), QStringLiteral("12,50"));
    // Ctrl+V in the box goes the same way
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    lordo->selectAll();
    QTest::keyClick(lordo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(lordo->text(), QStringLiteral("12,50"));
}

// The recipe's portion weight typed with decimals: the final weight beside it
// and the stored weights read it alike.
void TestCaselleNumeriche::ricettaPesoPorzione()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=0")});
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Pasta frolla"));
    auto* porzioni = w->findChild<QLineEdit*>(QStringLiteral("txt1_4"));
    auto* peso = w->findChild<QLineEdit*>(QStringLiteral("txt1_6"));
    auto* finale = w->findChild<QLineEdit*>(QStringLiteral("txt1_9"));
    QVERIFY(porzioni && peso && finale);
    porzioni->setFocus(Qt::TabFocusReason);
    porzioni->selectAll();
    QTest::keyClicks(porzioni, QStringLiteral("4"));
    peso->setFocus(Qt::TabFocusReason);
    peso->selectAll();
    QTest::keyClicks(peso, QStringLiteral("12,5"));
    QCOMPARE(finale->text(), QStringLiteral("50"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY(!applica->isEnabled());
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT PesoPorzione, PesoOttenuto, Porzioni FROM Ricette WHERE Id_Ricetta = %1").arg(e.frolla),
        dao::dbOpenSnapshot);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), 12.5);
    QCOMPARE(rs.Fields(1).Value().toDouble(), 50.0);
    QCOMPARE(rs.Fields(2).Value().toDouble(), 4.0);
}

// A discount above 100 % is refused naming its box, its tab shown and the
// focus in it, the card kept as typed and nothing stored.
void TestCaselleNumeriche::scontoOltreCento()
{
    Cornice c;
    CaricaMessaggi();
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Farina"));
    auto* sconto = w->findChild<QLineEdit*>(QStringLiteral("txt1_23"));
    QVERIFY(sconto);
    auto prezzo = [] {
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'"),
            dao::dbOpenSnapshot);
        return rs.Fields(0).Value().toString();
    };
    const QString prezzoPrima = prezzo();
    sconto->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), sconto);
    QTest::keyClicks(sconto, QStringLiteral("1.234,50"));
    QCOMPARE(sconto->text(), QStringLiteral("1.234,50"));
    QTest::keyClick(sconto, Qt::Key_Tab);
    c.amb.boxes.clear();
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    const QString nome = CasellaNumero::di(sconto)->nome();
    QVERIFY(!nome.isEmpty());
    QVERIFY2(c.amb.boxCon(nome) && c.amb.boxCon(QStringLiteral("100")), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QCOMPARE(sconto->text(), QStringLiteral("1.234,50"));
    QTRY_COMPARE(QApplication::focusWidget(), sconto);
    QVERIFY(applica->isEnabled());
    QCOMPARE(prezzo(), prezzoPrima);
}

QTEST_MAIN(TestCaselleNumeriche)
#include "tst_casellenumeriche.moc"
