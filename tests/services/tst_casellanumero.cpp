// The one kind of number box: what its keys put in, what a paste puts in,
// how its text reads and when it is refused by its name.

#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/MessaggiSorgente.h"
#include "services/Funzioni.h"
#include "services/FiguraCalcolata.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

#include <limits>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(RegolaNumero)

class TestCasellaNumero : public QObject {
    Q_OBJECT

    QStringList m_boxes;

private slots:
    void initTestCase()
    {
        // the two refusals, as the archive's message table gives them
        QStringList testi(1200);
        testi[957] = QStringLiteral("Il valore di «%1» non è un numero.");
        testi[964] = QStringLiteral("Il valore di «%1» è fuori dai limiti: da %2 a %3.");
        testi[1015] = QStringLiteral("Il valore di %1, calcolato da %2, sarebbe %3 (al massimo %4).");
        testi[1017] = QStringLiteral("«%1»");
        testi[960] = QStringLiteral("«%1» accetta solo numeri interi.");
        testi[MsgDecimaliCasella] = QStringLiteral("«%1» prende al massimo %2 decimali: «%3» non è stato scritto.");
        testi[MsgOltreCasella] = QStringLiteral("«%1» prende al massimo %2 caratteri: «%3» non ci sta.");
        G().TestiMessaggi = testi;
    }
    void init()
    {
        m_boxes.clear();
        G().Presentatore = [this](const QString& testo, int, const QString&) {
            m_boxes << testo;
            return 1;
        };
    }
    void cleanup() { G().Presentatore = nullptr; }

    // Keys typed one by one over the figure a box of each kind holds (7,
    // selected, as the window wrote it).
    void tasti_data()
    {
        QTest::addColumn<RegolaNumero>("regola");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("rifiutato");
        const RegolaNumero dec = RegolaNumero::Importo(), intero = RegolaNumero::Intero(),
                           segno = RegolaNumero::ConSegno();
        // the point typed first is the decimal comma, which no later key
        // turns into a thousands point; a refused separator refuses the
        // whole entry: the box given back as it was before it, the keys
        // typed on at once behind the separator going nowhere
        QTest::newRow("a comma after decimals refused") << dec << "1.234,50" << "7" << true;
        QTest::newRow("a lone point is the comma") << dec << "12.5" << "12,5" << false;
        QTest::newRow("a third separator refused") << dec << "1.2.3" << "7" << true;
        QTest::newRow("a second comma refused") << dec << "1,5,0" << "7" << true;
        QTest::newRow("letters swallowed") << dec << "1e3x/" << "13" << false;
        QTest::newRow("no sign where none is taken") << dec << "-3" << "3" << false;
        QTest::newRow("a sign in front") << segno << "-3" << "-3" << false;
        QTest::newRow("a second sign swallowed") << segno << "-3-+" << "-3" << false;
        QTest::newRow("whole box, no comma") << intero << "12,5" << "7" << true;
        QTest::newRow("whole box, no point") << intero << "12.5" << "7" << true;
        QTest::newRow("whole box, a comma first") << intero << ",5" << "7" << true;
    }
    void tasti()
    {
        QFETCH(RegolaNumero, regola);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(bool, rifiutato);
        QLineEdit e;
        CasellaNumero::installa(&e, regola);
        e.setText(QStringLiteral("7"));
        e.selectAll();
        QTest::keyClicks(&e, tasti);
        QCOMPARE(e.text(), testo);
        QCOMPARE(m_boxes.size(), rifiutato ? 1 : 0);
        if (!rifiutato)
            return;
        // the figure given back selected: the cook's next keys, once the
        // refusal is answered, replace it
        QCOMPARE(e.selectedText(), testo);
        QCoreApplication::processEvents();
        QTest::keyClicks(&e, QStringLiteral("8"));
        QCOMPARE(e.text(), QStringLiteral("8"));
    }

    // A chord types nothing into a figure, whatever X11 hands over with it.
    void accordi_data()
    {
        QTest::addColumn<int>("modificatori");
        QTest::newRow("Alt") << int(Qt::AltModifier);
        QTest::newRow("AltGr") << int(Qt::GroupSwitchModifier);
        QTest::newRow("Meta") << int(Qt::MetaModifier);
        QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier);
    }
    void accordi()
    {
        QFETCH(int, modificatori);
        QLineEdit e;
        CasellaNumero::installa(&e, RegolaNumero::Importo());
        e.setText(QStringLiteral("44,99"));
        e.selectAll();
        QTest::keyClick(&e, 'x', Qt::KeyboardModifiers(modificatori));
        QTest::keyClick(&e, '5', Qt::KeyboardModifiers(modificatori));
        QCOMPARE(e.text(), QStringLiteral("44,99"));
    }

    // The state of a text, its reading and the refusal naming the box.
    void stato_data()
    {
        QTest::addColumn<RegolaNumero>("regola");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("stato");
        QTest::addColumn<double>("valore");
        using S = StatoNumero;
        const RegolaNumero dec = RegolaNumero::Importo(), perc = RegolaNumero::Percentuale(),
                           intero = RegolaNumero::Intero();
        QTest::newRow("empty") << dec << " " << int(S::Vuota) << 0.0;
        QTest::newRow("1.234,50") << dec << "1.234,50" << int(S::Valida) << 1234.5;
        QTest::newRow("a point that groups") << dec << "1.234" << int(S::Valida) << 1234.0;
        QTest::newRow("keypad point") << dec << "12.5" << int(S::Valida) << 12.5;
        QTest::newRow("a lone comma") << dec << "," << int(S::Malformata) << 0.0;
        QTest::newRow("1.2.3") << dec << "1.2.3" << int(S::Malformata) << 0.0;
        QTest::newRow("a word") << dec << "dodici" << int(S::Malformata) << 0.0;
        QTest::newRow("1e308") << dec << "1e308" << int(S::Malformata) << 0.0;
        QTest::newRow("too large to show") << dec << "1234567890" << int(S::FuoriLimiti) << 0.0;
        QTest::newRow("negative") << dec << "-1" << int(S::Malformata) << 0.0;
        QTest::newRow("discount above 100") << perc << "1.234,50" << int(S::FuoriLimiti) << 0.0;
        QTest::newRow("discount of 100") << perc << "100" << int(S::Valida) << 100.0;
        QTest::newRow("a fraction in a whole box") << intero << "12.5" << int(S::Malformata) << 0.0;
        QTest::newRow("grouped whole") << intero << "10.000" << int(S::Valida) << 10000.0;
    }
    void stato()
    {
        QFETCH(RegolaNumero, regola);
        QFETCH(QString, testo);
        QFETCH(int, stato);
        QFETCH(double, valore);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* didascalia = new QLabel(QStringLiteral("% &Sconto :"), &w);
        auto* e = new QLineEdit(&w);
        didascalia->setBuddy(e);
        l->addWidget(didascalia);
        l->addWidget(e);
        CasellaNumero* n = CasellaNumero::installa(e, regola);
        // as the cook puts it in; a text no key makes, as the program writes it
        e->insert(testo);
        if (e->text() != testo)
            e->setText(testo);
        QCOMPARE(int(n->stato()), stato);
        QCOMPARE(n->nome(), QStringLiteral("% Sconto"));
        if (stato == int(StatoNumero::Valida))
            QCOMPARE(*n->valore(), valore);
        else
            QVERIFY(!n->valore());
        const QString rifiuto = n->messaggioRifiuto();
        const bool rifiutata = stato == int(StatoNumero::Malformata) || stato == int(StatoNumero::FuoriLimiti);
        QCOMPARE(!rifiuto.isEmpty(), rifiutata);
        if (rifiutata)
            QVERIFY2(rifiuto.contains(QStringLiteral("% Sconto")), qPrintable(rifiuto));
    }

    // The words of a refusal say what is wrong: a figure the box's range
    // does not hold (a minus planted where the box takes none, a figure of
    // 300 digits shown compactly) names the range, only a text that is no
    // figure is "no number"; in either language, as the message table has them.
    void paroleDelRifiuto_data()
    {
        QTest::addColumn<int>("lingua");   // the column of the message table
        QTest::addColumn<RegolaNumero>("regola");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("messaggio");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("massimo");
        const RegolaNumero prezzo = RegolaNumero::Importo(), scarto = RegolaNumero::Percentuale(),
                           kcal = RegolaNumero::Importo(), intero = RegolaNumero::Intero();
        for (int lingua : {1, 2}) {
            const char* l = lingua == 1 ? "italiano" : "english";
            QTest::addRow("%s: -7,000 in a price", l) << lingua << prezzo << "-7,000" << 964 << "0" << "999.999.999";
            QTest::addRow("%s: -7 in a waste share", l) << lingua << scarto << "-7" << 964 << "0" << "100";
            QTest::addRow("%s: -7 in kcal", l) << lingua << kcal << " -7 " << 964 << "0" << "999.999.999";
            QTest::addRow("%s: -7 in a whole box", l) << lingua << intero << "-7" << 964 << "0" << "999.999.999";
            QTest::addRow("%s: 1E+300 shown compactly", l) << lingua << prezzo << "1E+300" << 964 << "0" << "999.999.999";
            QTest::addRow("%s: -2,5E+20 shown compactly", l) << lingua << prezzo << "-2,5E+20" << 964 << "0" << "999.999.999";
            QTest::addRow("%s: a word", l) << lingua << prezzo << "sette" << 957 << "" << "";
            QTest::addRow("%s: a lone minus", l) << lingua << prezzo << "-" << 957 << "" << "";
            QTest::addRow("%s: a minus in a fraction of a whole box", l) << lingua << intero << "-7,5" << 957 << "" << "";
        }
    }
    void paroleDelRifiuto()
    {
        QFETCH(int, lingua);
        QFETCH(RegolaNumero, regola);
        QFETCH(QString, testo);
        QFETCH(int, messaggio);
        QFETCH(QString, minimo);
        QFETCH(QString, massimo);
        const QStringList prima = G().TestiMessaggi;
        G().TestiMessaggi = supporto::TestiSorgente(lingua);
        const QString rifiuto = MessaggioRifiuto(QStringLiteral("Prezzo"), testo, regola);
        const QString atteso = messaggio == 964 ? TestoMessaggio(964).arg(QStringLiteral("Prezzo"), minimo, massimo)
                                                : TestoMessaggio(957).arg(QStringLiteral("Prezzo"));
        G().TestiMessaggi = prima;
        QCOMPARE(rifiuto, atteso);
        QVERIFY(rifiuto.size() < 300);
    }

    // A figure a save worked out from such a one is named compactly too.
    void figuraCalcolataCompatta()
    {
        const QStringList prima = G().TestiMessaggi;
        G().TestiMessaggi = supporto::TestiSorgente(1);
        const FiguraFuoriCasella e(QStringLiteral("«Costo al Kg»"), QStringLiteral("«Prezzo»"), 1e300,
                                   RegolaNumero::Importo());
        G().TestiMessaggi = prima;
        QVERIFY2(e.testoBox().contains(QStringLiteral(" 1E+300")), qPrintable(e.testoBox()));
        QVERIFY2(e.testoBox().size() < 300, qPrintable(e.testoBox()));
    }

    // A figure that is no number at all (a division by nothing, a sum past
    // any figure) is said in words where the figure stands, in each
    // refusal that names one and in either language: never an empty place
    // and a double blank.
    void figuraNonCalcolabile_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<int>("colonna");
        QTest::newRow("infinite, Italian") << std::numeric_limits<double>::infinity() << 1;
        QTest::newRow("not a number, English") << std::numeric_limits<double>::quiet_NaN() << 2;
        QTest::newRow("below any figure, Italian") << -std::numeric_limits<double>::infinity() << 1;
    }
    void figuraNonCalcolabile()
    {
        QFETCH(double, valore);
        QFETCH(int, colonna);
        const QStringList prima = G().TestiMessaggi;
        G().TestiMessaggi = supporto::TestiSorgente(colonna);
        const QString parole = TestoMessaggio(MsgCifraNonCalcolabile);
        const QStringList testi{
            FiguraFuoriCasella(QStringLiteral("«Costo al Kg»"), QStringLiteral("«Prezzo»"), valore,
                               RegolaNumero::Importo())
                .testoBox(),
            FiguraFuoriCasella::DallaRicetta(QStringLiteral("«Prezzo»"), QStringLiteral("Risotto"), valore,
                                             RegolaNumero::Importo(), 1127)
                .testoBox(),
            FiguraFuoriCasella::DallaRicetta(QStringLiteral("«Prezzo»"), QStringLiteral("Risotto"), valore,
                                             RegolaNumero::Importo(), 1130)
                .testoBox()};
        G().TestiMessaggi = prima;
        QVERIFY(!parole.isEmpty());
        for (const QString& t : testi) {
            QVERIFY2(t.contains(QLatin1Char(' ') + parole + QLatin1Char(' ')) || t.contains(QLatin1Char(' ') + parole + QLatin1Char(':')),
                     qPrintable(t));
            QVERIFY2(!t.contains(QStringLiteral("  ")), qPrintable(t));
        }
    }

    // A figure beyond fifteen digits a window wrote (loaded from the
    // archive) shows compactly, reads as that figure and is kept as loaded,
    // as any figure out of range the window wrote.
    void cifraCompattaCaricata_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("1e300") << 1e300 << "1E+300";
        QTest::newRow("negative") << -2.5e20 << "-2,5E+20";
        QTest::newRow("at fifteen digits") << 1e15 << "1E+15";
        QTest::newRow("just below") << 999999999999999.0 << "999.999.999.999.999,000";
        QTest::newRow("a price") << 12.5 << "12,500";
    }
    void cifraCompattaCaricata()
    {
        QFETCH(double, valore);
        QFETCH(QString, mostrato);
        QLineEdit e;
        CasellaNumero* n = CasellaNumero::installa(&e, RegolaNumero::Importo());
        e.setText(FormatoCifra(valore, QStringLiteral("###,##0.000")));
        QCOMPARE(e.text(), mostrato);
        QCOMPARE(int(n->stato()), int(CasellaNumero::Stato::Valida));
        QCOMPARE(*n->cifra(), valore);
    }

    // A refused box shows its tab, takes the focus and keeps its text.
    // A food cost is stored as it stands above 100 (a price below the
    // cost), up to the largest figure a box takes; beyond, one worked out
    // from a price names that price, one typed the box's own range.
    void rifiutoDoruVaze_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("prezzo");       // the price box it comes from, "" typed
        QTest::addColumn<QString>("detto");        // "" taken
        QTest::newRow("30") << "30" << "Prezzo" << "";
        QTest::newRow("a cent for 3,28") << "36080" << "Prezzo" << "";
        QTest::newRow("the largest") << "999999999" << "" << "";
        QTest::newRow("from a price, beyond") << "1500000000" << "Prezzo" << "calcolato da «Prezzo»";
        QTest::newRow("typed, beyond") << "1500000000" << "" << "da 0 a 999.999.999";
        QTest::newRow("no figure, from a price") << "1,2,3" << "Prezzo" << "non è un numero";
    }
    void rifiutoDoruVaze()
    {
        QFETCH(QString, testo);
        QFETCH(QString, prezzo);
        QFETCH(QString, detto);
        const std::optional<QString> r = RifiutoDoruVaze(QStringLiteral("% Food"), testo, prezzo);
        QCOMPARE(r.has_value(), !detto.isEmpty());
        if (r)
            QVERIFY2(r->contains(detto) && r->contains(QStringLiteral("% Food")), qPrintable(*r));
    }

    void rifiutoMostraLaCasella()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* schede = new QTabWidget(&w);
        l->addWidget(schede);
        schede->addTab(new QLineEdit, QStringLiteral("uno"));
        auto* pagina = new QWidget;
        auto* e = new QLineEdit(pagina);
        schede->addTab(pagina, QStringLiteral("due"));
        CasellaNumero::installa(e, RegolaNumero::Percentuale(), [] { return QStringLiteral("% IVA"); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        e->insert(QStringLiteral("122"));
        QVERIFY(!CasellaNumero::ControllaCaselle(&w));
        QCOMPARE(schede->currentIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e, supporto::Attesa());
        QCOMPARE(e->text(), QStringLiteral("122"));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().contains(QStringLiteral("% IVA")));
        e->setText(QStringLiteral("22"));
        QVERIFY(CasellaNumero::ControllaCaselle(&w));
    }

    // The box's state refuses, whatever the words: a message table whose
    // refusals are blank still stops the save at the box; a box carrying its
    // window's own numbered refusal shows those words for a figure out of
    // range, and the general one for a text that is no number.
    void rifiutoPerStato()
    {
        QLineEdit e;
        CasellaNumero* c = CasellaNumero::installa(&e, RegolaNumero::Percentuale(), [] { return QStringLiteral("% scarto"); });
        const QStringList testi = G().TestiMessaggi;
        G().TestiMessaggi[957].clear();
        G().TestiMessaggi[964].clear();
        e.insert(QStringLiteral("150"));
        QVERIFY(!c->controlla());
        e.setText(QStringLiteral("1,2,3"));
        QVERIFY(!c->controlla());
        QCOMPARE(m_boxes.size(), 2);
        G().TestiMessaggi = testi;
        G().TestiMessaggi[956] = QStringLiteral("Scarto oltre l'intero");
        c->rifiutoFuoriLimiti(956);
        m_boxes.clear();
        e.clear();
        e.insert(QStringLiteral("150"));
        QVERIFY(!c->controlla());
        // written again by the window in its own format: still the cook's
        e.setText(QStringLiteral("150,000"));
        QVERIFY(!c->controlla());
        m_boxes.removeLast();
        e.setText(QStringLiteral("1,2,3"));
        QVERIFY(!c->controlla());
        e.setText(QStringLiteral("15"));
        QVERIFY(c->controlla());
        e.clear();
        QVERIFY(c->controlla());
        QCOMPARE(m_boxes, QStringList({QStringLiteral("Scarto oltre l'intero"),
                                       QStringLiteral("Il valore di «% scarto» non è un numero.")}));
        G().TestiMessaggi = testi;
        // A figure the window wrote itself (loaded from the archive, given
        // by its costing) is the window's: not judged by the cook's range.
        QLineEdit prezzo;
        CasellaNumero* p = CasellaNumero::installa(&prezzo, RegolaNumero::Importo());
        prezzo.setText(QStringLiteral("1.234.567.890,50"));
        QVERIFY(p->controlla());
        QCOMPARE(p->valore(), std::optional<double>(1234567890.5));
        prezzo.selectAll();
        prezzo.insert(QStringLiteral("1234567891"));
        QVERIFY(!p->controlla());
    }

    // Whatever reaches the box without a key goes by its rule: a paste by
    // Ctrl+V or by the program, a text the box's own menu would paste.
    void incolla()
    {
        QLineEdit e;
        CasellaNumero* n = CasellaNumero::installa(&e, RegolaNumero::Importo(), [] { return QStringLiteral("Costo"); });
        QVERIFY(!n->incolla(QStringLiteral("1/2")));
        QCOMPARE(e.text(), QString());
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().contains(QStringLiteral("Costo")));
        QVERIFY(n->incolla(QStringLiteral("12,50\n")));
        QCOMPARE(e.text(), QStringLiteral("12,50"));
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.text(), QStringLiteral("12,50"));
        // the box's own paste (its context menu) refuses what is no figure
        e.selectAll();
        e.paste();
        QCOMPARE(e.text(), QStringLiteral("12,50"));
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        e.selectAll();
        e.paste();
        QCOMPARE(e.text(), QStringLiteral("7"));
        // a lone point pasted is the decimal comma typing makes of it; a
        // thousands point stays, one figure to every reader
        QVERIFY(n->incolla(QStringLiteral("12.5")));
        QCOMPARE(e.text(), QStringLiteral("712,5"));
        e.clear();
        QVERIFY(n->incolla(QStringLiteral("1.234")));
        QCOMPARE(e.text(), QStringLiteral("1.234"));
    }

    // A figure the program wrote with thousands points, edited inside its
    // whole part: the box reads, and shows, the figure the keys make as the
    // cook reads them. Where a key would break the groups of three ("1.000"
    // and a 5 at its end, "1.0005", reads 1,0005) the points go first, the
    // caret where it was among the digits.
    void cifraNeiGruppi_data()
    {
        QTest::addColumn<QString>("mostrato");   // as the window wrote it
        QTest::addColumn<int>("inizio");         // the caret, or the selection's start
        QTest::addColumn<int>("selezione");      // the selection's length
        QTest::addColumn<QString>("tasti");      // \b Backspace, \x7f Delete, "v:" a paste
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("cursore");
        QTest::addColumn<double>("cifra");
        QTest::newRow("a digit at the end") << "1.000" << 5 << 0 << "5" << "10005" << 5 << 10005.0;
        QTest::newRow("two digits at the end") << "1.000" << 5 << 0 << "50" << "100050" << 6 << 100050.0;
        QTest::newRow("a digit inside a group") << "1.000" << 3 << 0 << "5" << "10500" << 3 << 10500.0;
        QTest::newRow("a digit in front keeps the groups") << "1.000" << 0 << 0 << "2" << "21.000" << 1 << 21000.0;
        QTest::newRow("a digit before the comma") << "1.234,50" << 5 << 0 << "6" << "12346,50" << 5 << 12346.5;
        QTest::newRow("a decimal keeps the groups") << "1.234,50" << 8 << 0 << "5" << "1.234,505" << 9 << 1234.505;
        QTest::newRow("over one digit keeps the groups") << "1.000" << 4 << 1 << "5" << "1.005" << 5 << 1005.0;
        QTest::newRow("over two digits") << "1.000" << 3 << 2 << "5" << "105" << 3 << 105.0;
        QTest::newRow("backspace at the end") << "1.000" << 5 << 0 << "\b" << "100" << 3 << 100.0;
        QTest::newRow("backspace of a point") << "1.000" << 2 << 0 << "\b" << "1000" << 1 << 1000.0;
        QTest::newRow("backspace of one point of two") << "12.345.678" << 3 << 0 << "\b" << "12345678" << 2
                                                       << 12345678.0;
        QTest::newRow("delete inside a group") << "12.345" << 3 << 0 << "\x7f" << "1245" << 2 << 1245.0;
        QTest::newRow("a paste at the end") << "1.000" << 5 << 0 << "v:5" << "10005" << 5 << 10005.0;
        QTest::newRow("a paste inside a group") << "1.000" << 3 << 0 << "v:25" << "102500" << 4 << 102500.0;
        QTest::newRow("a paste over two digits") << "1.000" << 3 << 2 << "v:5" << "105" << 3 << 105.0;
        QTest::newRow("a point that groups nothing") << "1.5" << 3 << 0 << "5" << "1.55" << 4 << 1.55;
    }
    void cifraNeiGruppi()
    {
        QFETCH(QString, mostrato);
        QFETCH(int, inizio);
        QFETCH(int, selezione);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(int, cursore);
        QFETCH(double, cifra);
        QLineEdit e;
        CasellaNumero* n = CasellaNumero::installa(&e, RegolaNumero::Importo());
        e.setText(mostrato);
        if (selezione > 0)
            e.setSelection(inizio, selezione);
        else
            e.setCursorPosition(inizio);
        if (tasti.startsWith(QLatin1String("v:"))) {
            QVERIFY(n->incolla(tasti.mid(2)));
        } else {
            for (const QChar k : tasti) {
                if (k == QLatin1Char('\b'))
                    QTest::keyClick(&e, Qt::Key_Backspace);
                else if (k == QChar(0x7f))
                    QTest::keyClick(&e, Qt::Key_Delete);
                else
                    QTest::keyClick(&e, k.toLatin1());
            }
        }
        QCOMPARE(e.text(), testo);
        QCOMPARE(e.cursorPosition(), cursore);
        QCOMPARE(n->valore().value_or(-1), cifra);
        QCOMPARE(m_boxes, QStringList());
    }

    // A text dropped on the box goes in as a paste does, whole or not at
    // all: never cut to the box's length into a smaller figure, and what
    // does not fit is refused in words.
    void trascinato_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<bool>("rifiutato");   // refused by the box's name
        QTest::newRow("a figure") << "25" << "25" << false;
        QTest::newRow("longer than the box") << "1000" << "" << true;
        QTest::newRow("a sign") << "-5" << "" << true;
        QTest::newRow("a word") << "1e3" << "" << true;
    }
    void trascinato()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QFETCH(bool, rifiutato);
        QWidget w;
        auto* e = new QLineEdit(&w);
        e->setMaxLength(3);
        CasellaNumero::installa(e, RegolaNumero::Intero(999), [] { return QStringLiteral("Coperti"); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMimeData dati;
        dati.setText(testo);
        const QPoint punto = e->rect().center();
        QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &entra);
        QDragMoveEvent muove(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &muove);
        QDropEvent lascia(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &lascia);
        QCOMPARE(e->text(), atteso);
        QCOMPARE(!m_boxes.isEmpty(), rifiutato);
        if (rifiutato)
            QVERIFY(m_boxes.first().contains(QStringLiteral("Coperti")));
    }

    // The box's own menu pastes by the rule: a word refused by name, a
    // keypad's figure put in with its comma.
    void incollaDalMenuDellaCasella()
    {
        QWidget w;
        auto* e = new QLineEdit(&w);
        CasellaNumero::installa(e, RegolaNumero::Importo(), [] { return QStringLiteral("Costo"); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto incollaDalMenu = [e](const QString& testo) {
            QGuiApplication::clipboard()->setText(testo);
            e->selectAll();
            QContextMenuEvent ev(QContextMenuEvent::Mouse, e->rect().center(), e->mapToGlobal(e->rect().center()));
            QApplication::sendEvent(e, &ev);
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), supporto::Attesa());
            QAction* incolla = AzioneIncolla(menu);
            QVERIFY(incolla);
            incolla->trigger();
            menu->close();
        };
        incollaDalMenu(QStringLiteral("12.5"));
        QCOMPARE(e->text(), QStringLiteral("12,5"));
        incollaDalMenu(QStringLiteral("dodici"));
        QCOMPARE(e->text(), QStringLiteral("12,5"));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().contains(QStringLiteral("Costo")));
    }

    // A box takes the decimals it shows, and as many characters as it
    // holds: a key or a paste beyond them is refused in words naming the
    // box, the figure left as it was, never rounded or cut when the box is
    // left.
    void oltreLaCasella_data()
    {
        QTest::addColumn<int>("cifre");       // the decimals the box takes, -1 as typed
        QTest::addColumn<int>("lunghezza");   // the characters it holds
        QTest::addColumn<QString>("prima");   // the box's text, the caret at its end
        QTest::addColumn<QString>("tasti");   // "v:" a paste over the whole text, "c2:" keys after two characters
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<QString>("rifiuto"); // "" none; else the start of the words
        const QString decimali = QStringLiteral("«Prezzo» prende al massimo 2 decimali: «");
        const QString lunga = QStringLiteral("«Prezzo» prende al massimo 10 caratteri: «");
        QTest::newRow("a third decimal typed") << 2 << 32767 << "" << "999,999" << "" << decimali + "999,999»";
        QTest::newRow("12,345 typed") << 2 << 32767 << "" << "12,345" << "" << decimali + "12,345»";
        QTest::newRow("two decimals typed") << 2 << 32767 << "" << "12,34" << "12,34" << "";
        QTest::newRow("a zero after them") << 2 << 32767 << "" << "12,340" << "12,340" << "";
        QTest::newRow("a comma typed leaving three") << 2 << 32767 << "12345" << "c2:," << "12345" << decimali + "12,345»";
        QTest::newRow("12,345 pasted") << 2 << 32767 << "7" << "v:12,345" << "7" << decimali + "12,345»";
        QTest::newRow("0.125 pasted, a lone point") << 2 << 32767 << "7" << "v:0.125" << "7" << decimali + "0,125»";
        QTest::newRow("as many as typed") << -1 << 32767 << "" << "12,3456" << "12,3456" << "";
        QTest::newRow("three on the card") << 3 << 32767 << "" << "6,8877" << ""
                                           << "«Prezzo» prende al massimo 3 decimali: «6,8877»";
        QTest::newRow("999.999.999 pasted into ten") << 3 << 10 << "20,195" << "v:999.999.999" << "20,195"
                                                     << lunga + "999.999.999»";
        QTest::newRow("1.234.567,5 pasted into ten") << 3 << 10 << "20,195" << "v:1.234.567,5" << "20,195"
                                                     << lunga + "1.234.567,5»";
        QTest::newRow("999999999 pasted into ten") << 3 << 10 << "20,195" << "v:999999999" << "999999999" << "";
    }
    void oltreLaCasella()
    {
        QFETCH(int, cifre);
        QFETCH(int, lunghezza);
        QFETCH(QString, prima);
        QFETCH(QString, tasti);
        QFETCH(QString, dopo);
        QFETCH(QString, rifiuto);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* e = new QLineEdit(&w);
        auto* altra = new QLineEdit(&w);
        l->addWidget(e);
        l->addWidget(altra);
        e->setMaxLength(lunghezza);
        CasellaNumero::installa(e, RegolaNumero::Importo(cifre), [] { return QStringLiteral("Prezzo"); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        e->setFocus();
        e->setText(prima);
        e->end(false);
        if (tasti.startsWith(QLatin1String("v:"))) {
            QGuiApplication::clipboard()->setText(tasti.mid(2));
            e->selectAll();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (tasti.startsWith(QLatin1String("c2:"))) {
            // keys typed after the second character
            e->setCursorPosition(2);
            QTest::keyClicks(e, tasti.mid(3));
        } else {
            QTest::keyClicks(e, tasti);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), rifiuto.isEmpty() ? 0 : 1, supporto::Attesa());
        QCOMPARE(e->text(), dopo);
        if (!rifiuto.isEmpty())
            QVERIFY2(m_boxes.first().startsWith(rifiuto), qPrintable(m_boxes.first()));
        // left, the box keeps the figure as it stands: nothing rounded away
        altra->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(altra->hasFocus(), supporto::Attesa());
        QCOMPARE(e->text(), dopo);
        QCOMPARE(m_boxes.size(), rifiuto.isEmpty() ? 0 : 1);
    }
};

QTEST_MAIN(TestCasellaNumero)
#include "tst_casellanumero.moc"
