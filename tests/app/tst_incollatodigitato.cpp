// A figure a cook pastes reads as the same keys typed, from the program's
// own start with real keys and the clipboard: "0.500" in a product's
// contents, "0.250" in a recipe row's quantity (kilograms; refused in
// words where the row counts whole grams), "0.800" in a receipt line's unit
// cost; pasted, typed and pasted again, one figure each, shown, worked out
// and stored. "1.500" pasted whole is fifteen hundred; a piece pasted into
// a figure that would read as another one is refused in words. A separator
// a box of whole numbers refuses takes none of the keys typed on at once
// behind it. The covers sheet's Return moves on to the takings, and a
// receipt line's boxes take the longest figure their rule admits.

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/KeyedList.h"
#include "services/CasellaNumero.h"
#include "services/CelleNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "warehouse/Carico.h"
#include "ui_Carico.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace {

using supporto::Cornice;

// Where a figure is put: a product's contents, a recipe row's quantity
// (kilograms or grams shown), a receipt line's unit cost.
enum class Dove { Contenuto, RigaChili, RigaGrammi, CostoCarico };

QVariant Letto(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri);
}

// The window of a place opened from its menu entry with its record, its
// box made ready for the figure (a recipe's strip with Burro picked, a
// receipt's first line clicked).
struct Posto {
    QWidget* w = nullptr;
    QLineEdit* box = nullptr;
    Ui::Carico* carico = nullptr;
};

Posto Apri(Cornice& c, Dove dove, const supporto::EsempioManuale& e)
{
    Posto p;
    switch (dove) {
    case Dove::Contenuto:
        p.w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina 00"));
        if (p.w)
            p.box = p.w->findChild<QLineEdit*>(QStringLiteral("txt1_9"));
        break;
    case Dove::RigaChili:
    case Dove::RigaGrammi: {
        p.w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
        if (!p.w)
            break;
        auto* cbo = p.w->findChild<QComboBox*>(QStringLiteral("cboIng"));
        auto* sigla = p.w->findChild<QLabel*>(QStringLiteral("lblUM"));
        if (!cbo || !sigla)
            break;
        supporto::Digita(cbo, QStringLiteral("Burro"));
        if (!QTest::qWaitFor([sigla] { return !sigla->text().isEmpty(); }, supporto::Attesa()))
            break;
        p.box = p.w->findChild<QLineEdit*>(QStringLiteral("txtI"));
        break;
    }
    case Dove::CostoCarico: {
        // the dairy's delivery note, of a kind of document
        G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = (SELECT Min(Codice) FROM T_DOCUMENTI) "
                                      "WHERE Id_Carico = %1")
                           .arg(e.carico));
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
        auto* d = sw ? qobject_cast<Carico*>(sw->widget()) : nullptr;
        if (!d || !d->ApriCaricoScarico(qint32(e.carico)))
            break;
        p.w = d;
        p.carico = d->controlli();
        QTreeWidgetItem* riga = p.carico->ListView1->topLevelItem(0);
        if (!riga)
            break;
        QTest::mouseClick(p.carico->ListView1->viewport(), Qt::LeftButton, {},
                          p.carico->ListView1->visualItemRect(riga).center());
        supporto::Assestato(d);
        p.box = p.carico->txt1_12;
        break;
    }
    }
    return p;
}

// The box entered as a cook enters it (its tab shown, the focus in it, its
// text selected so the input replaces it), then the text pasted with
// Ctrl+V or typed key by key.
void Immetti(QWidget* w, QLineEdit* box, const QString& testo, bool incolla)
{
    MostraControllo(box);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(box), supporto::Attesa());
    box->selectAll();
    if (incolla) {
        QGuiApplication::clipboard()->setText(testo);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, testo);
    }
    QVERIFY(supporto::Assestato(w));
}

} // namespace

class TestIncollatoDigitato : public QObject {
    Q_OBJECT

private slots:
    void unaCifra_data();
    void unaCifra();
    void pezzoIncollato();
    void separatoreInRaffica_data();
    void separatoreInRaffica();
    void copertiInvio();
    void rigaCaricoLunga();
};

void TestIncollatoDigitato::unaCifra_data()
{
    QTest::addColumn<int>("dove");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("passi");   // p pasted, t typed, in turn
    QTest::addColumn<double>("cifra");    // the one figure; NaN: refused in words each time
    QTest::addColumn<double>("salvato");  // as the archive holds it afterwards

    const double rifiutata = std::nan("");
    const int contenuto = int(Dove::Contenuto);
    QTest::newRow("contents 0.500") << contenuto << "0.500" << "ptp" << 0.5 << 0.5;
    QTest::newRow("contents 1.500 pasted") << contenuto << "1.500" << "p" << 1500.0 << 1500.0;
    QTest::newRow("row in kilograms 0.250") << int(Dove::RigaChili) << "0.250" << "ptp" << 0.25 << 0.25;
    QTest::newRow("row in grams 0.250") << int(Dove::RigaGrammi) << "0.250" << "ptp" << rifiutata << rifiutata;
    QTest::newRow("receipt unit cost 0.800") << int(Dove::CostoCarico) << "0.800" << "ptp" << 0.8 << 0.8;
}

void TestIncollatoDigitato::unaCifra()
{
    QFETCH(int, dove);
    QFETCH(QString, testo);
    QFETCH(QString, passi);
    QFETCH(double, cifra);
    QFETCH(double, salvato);

    const bool grammi = Dove(dove) == Dove::RigaGrammi;
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=%1").arg(grammi ? 0 : 1)},
              supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const Posto p = Apri(c, Dove(dove), e);
    QVERIFY(p.w && p.box);
    CasellaNumero* numero = CasellaNumero::di(p.box);
    QVERIFY(numero);
    const QString nome = numero->nome();
    QVERIFY(!nome.isEmpty());

    for (const QChar passo : passi) {
        const bool incolla = passo == QLatin1Char('p');
        c.amb.azzera();
        const QString prima = p.box->text();
        Immetti(p.w, p.box, testo, incolla);
        if (QTest::currentTestFailed())
            return;
        const QString come = incolla ? QStringLiteral("pasted") : QStringLiteral("typed");
        if (std::isnan(cifra)) {
            // refused in words naming the box, whatever the keys: the
            // figure never read as the larger one, nor anything of it kept
            // (the box as it was before the entry)
            QVERIFY2(c.amb.boxCon(RifiutoSeparatore(960, nome)),
                     qPrintable(come + QLatin1Char(':') + c.amb.testi().join(QLatin1Char('\n'))));
            QCOMPARE(p.box->text(), prima);
            continue;
        }
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(come + QLatin1Char(':') + c.amb.testi().join(QLatin1Char('\n'))));
        QVERIFY2(numero->valore() == cifra, qPrintable(come + QStringLiteral(" reads ") + p.box->text()));
        QCOMPARE(NumeroDigitato(p.box->text()), std::optional<double>(cifra));
    }
    if (std::isnan(salvato))
        return;

    // the figure left with Tab is the one the window works out and stores
    QTest::keyClick(p.box, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(p.w));
    QCOMPARE(NumeroDigitato(p.box->text()), std::optional<double>(cifra));
    switch (Dove(dove)) {
    case Dove::Contenuto:
        supporto::SalvataInSilenzio(c, p.w);
        QCOMPARE(Letto(QStringLiteral("SELECT QtaContenuta FROM Prodotti WHERE Descrizione = 'Farina 00'")).toDouble(),
                 salvato);
        break;
    case Dove::RigaChili: {
        auto* aggiungi = p.w->findChild<QPushButton*>(QStringLiteral("SSCommand2_0"));
        QVERIFY(aggiungi && aggiungi->isEnabled());
        QTest::mouseClick(aggiungi, Qt::LeftButton);
        QVERIFY(supporto::Assestato(p.w));
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        auto* lista = p.w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QVERIFY(lista);
        QStringList righe;
        for (int i = 1; i <= lista->Count(); ++i)
            righe << lista->Item(i).Text() + u'|' + lista->Item(i).SubItem(1).trimmed();
        QVERIFY2(righe.contains(QStringLiteral("Burro|0,250")), qPrintable(righe.join(u'\n')));
        supporto::SalvataInSilenzio(c, p.w);
        QCOMPARE(Letto(QStringLiteral("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ? "
                                      "AND Quantita = ?"),
                       {e.frolla, e.burro, salvato})
                     .toInt(),
                 1);
        break;
    }
    case Dove::CostoCarico: {
        const double quantita = NumeroDigitato(p.carico->txt1_10->text()).value_or(0);
        QVERIFY(quantita > 0);
        QCOMPARE(NumeroDigitato(p.carico->txt1_13->text()), std::optional<double>(quantita * cifra));
        QTest::mouseClick(p.carico->cmdModificaT, Qt::LeftButton);
        QVERIFY(supporto::Assestato(p.w));
        supporto::SalvataInSilenzio(c, p.w);
        QCOMPARE(Letto(QStringLiteral("SELECT M_CostoUnitario FROM Movimenti WHERE M_Id_Carico = ? AND "
                                      "M_Id_Prodotto = ?"),
                       {e.carico, e.burro})
                     .toDouble(),
                 salvato);
        break;
    }
    case Dove::RigaGrammi:
        break;
    }
}

// A piece pasted into a figure already in the box reads as the same keys
// typed there: ".5" after "12" is 12,5; ".500" after "1" would be 1.500
// written and 1,500 typed, and is refused in words, the box as it was.
void TestIncollatoDigitato::pezzoIncollato()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=1")}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const Posto p = Apri(c, Dove::Contenuto, e);
    QVERIFY(p.w && p.box);
    const QString nome = CasellaNumero::NomeCasella(p.box);
    for (const auto& [prima, pezzo, dopo, rifiutato] :
         {std::tuple{"12", ".5", "12,5", false}, std::tuple{"1", ".500", "1", true},
          std::tuple{"1,2", "5", "1,25", false}}) {
        Immetti(p.w, p.box, QLatin1String(prima), false);
        if (QTest::currentTestFailed())
            return;
        p.box->end(false);
        c.amb.azzera();
        QGuiApplication::clipboard()->setText(QLatin1String(pezzo));
        QTest::keyClick(p.box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(supporto::Assestato(p.w));
        QCOMPARE(p.box->text(), QLatin1String(dopo));
        QCOMPARE(c.amb.boxCon(TestoMessaggio(MsgIncollaAmbiguo).arg(nome, QLatin1String(pezzo))), rifiutato);
        QCOMPARE(c.amb.boxes.size(), rifiutato ? 1 : 0);
    }
}

void TestIncollatoDigitato::separatoreInRaffica_data()
{
    QTest::addColumn<QString>("dove");     // "grammi", "pezzi", "coperti"
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("resta");
    // a box refused gives back the figure it held before the entry (7),
    // never the digit typed before the separator
    QTest::newRow("a row's grams 0,5") << "grammi" << "0,5" << "7";
    QTest::newRow("a row's grams 2.5") << "grammi" << "2.5" << "7";
    QTest::newRow("a row's pieces 2,5") << "pezzi" << "2,5" << "7";
    // a cell refused gives back what it held before the entry (the day's
    // covers empty), never the digit typed before the separator
    QTest::newRow("a day's covers 2,5") << "coperti" << "2,5" << "";
}

// A separator a box of whole numbers refuses, typed at speed with the keys
// after it (all of them sent before the program takes a turn): refused in
// words, the keys behind it dropped, the box or the grid's cell given back
// the figure it held before the entry, selected so that the next keys
// replace it.
void TestIncollatoDigitato::separatoreInRaffica()
{
    QFETCH(QString, dove);
    QFETCH(QString, tasti);
    QFETCH(QString, resta);
    const bool pezzi = dove == QLatin1String("pezzi");
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=%1").arg(pezzi ? 1 : 0)},
              supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    supporto::CucinaManuale();

    if (dove == QLatin1String("coperti")) {
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_06"));
        QVERIFY(sw);
        auto* g = sw->widget()->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
        QVERIFY(g);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(g), supporto::Attesa());
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        c.amb.azzera();
        // each key to where the focus is when it comes (the first opens
        // the cell's editor), none waiting for the program
        for (const QChar k : tasti)
            QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
        QVERIFY(supporto::Assestato(sw->widget()));
        QCOMPARE(c.amb.testi(), QStringList{RifiutoSeparatore(960, CelleNumero::di(g)->nome(1, 1))});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(supporto::Assestato(sw->widget()));
        QCOMPARE(g->TextMatrix(1, 1), resta);
        return;
    }

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    auto* cbo = w->findChild<QComboBox*>(QStringLiteral("cboIng"));
    auto* sigla = w->findChild<QLabel*>(QStringLiteral("lblUM"));
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtI"));
    QVERIFY(cbo && sigla && box);
    supporto::Digita(cbo, pezzi ? QStringLiteral("Uova") : QStringLiteral("Burro"));
    QTRY_VERIFY_WITH_TIMEOUT(!sigla->text().isEmpty(), supporto::Attesa());
    MostraControllo(box);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(box), supporto::Attesa());
    // the figure the entry starts from, typed
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("7"));
    box->selectAll();
    c.amb.azzera();
    QTest::keyClicks(box, tasti);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(c.amb.testi(), QStringList{RifiutoSeparatore(960, CasellaNumero::NomeCasella(box))});
    QCOMPARE(box->text(), resta);
    QCOMPARE(box->selectedText(), resta);
    // the keys typed once the refusal was answered replace it
    QTest::keyClicks(box, QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("5"));
}

// Day 1 of the covers sheet opened from its menu entry: 40 covers, Return,
// 1200 of takings, Return. Return stores each figure and moves on, as Tab
// does: 40 covers and 1.200 of takings, shown and stored, without a word.
void TestIncollatoDigitato::copertiInvio()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_06"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* g = w->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(g && applica);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(g), supporto::Attesa());
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    c.amb.azzera();
    for (const QKeySequence& k : {QKeySequence(Qt::Key_4), QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_Return),
                                 QKeySequence(Qt::Key_1), QKeySequence(Qt::Key_2), QKeySequence(Qt::Key_0),
                                 QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_Return)}) {
        QTest::keySequence(QApplication::focusWidget(), k);
        QVERIFY(supporto::Assestato(w));
    }
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("40"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1.200"));
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 3);
    QVERIFY(w->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(c.amb.testi(), QStringList());
    supporto::SalvataInSilenzio(c, w);
    const QDate oggi = QDate::currentDate();
    const QVariantList giorno{oggi.year(), oggi.month()};
    QCOMPARE(Letto(QStringLiteral("SELECT Lunch FROM SchedaCoperti WHERE Anno = ? AND Mese = ? AND Giorno = 1"), giorno)
                 .toDouble(),
             40.0);
    QCOMPARE(Letto(QStringLiteral("SELECT Lunch_I FROM SchedaCoperti WHERE Anno = ? AND Mese = ? AND Giorno = 1"),
                   giorno)
                 .toDouble(),
             1200.0);
}

// A receipt line's quantity, unit cost and total take the longest figure
// their rule admits typed in full, none of its keys dropped; the unit cost
// is worked out and stored as typed.
void TestIncollatoDigitato::rigaCaricoLunga()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const Posto p = Apri(c, Dove::CostoCarico, e);
    QVERIFY(p.w && p.carico);
    Ui::Carico* u = p.carico;
    c.amb.azzera();
    // each typed where the line total worked out from it stays a figure
    for (const auto& [box, tasti] : {std::pair{u->txt1_10, "1"}, std::pair{u->txt1_12, "999999999,99"},
                                     std::pair{u->txt1_13, "999999999,99"}, std::pair{u->txt1_12, "0,01"},
                                     std::pair{u->txt1_10, "999999999,999"}}) {
        Immetti(p.w, box, QLatin1String(tasti), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(box->text(), QLatin1String(tasti));
    }
    // the line as the cook means it: nine at the largest cost but one digit
    Immetti(p.w, u->txt1_10, QStringLiteral("9"), false);
    Immetti(p.w, u->txt1_12, QStringLiteral("99999999,99"), false);
    QCOMPARE(u->txt1_12->text(), QStringLiteral("99999999,99"));
    QTest::keyClick(u->txt1_12, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(p.w));
    QCOMPARE(u->txt1_12->text(), QStringLiteral("99.999.999,99"));
    QCOMPARE(NumeroDigitato(u->txt1_13->text()), std::optional<double>(899999999.91));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTest::mouseClick(u->cmdModificaT, Qt::LeftButton);
    QVERIFY(supporto::Assestato(p.w));
    supporto::SalvataInSilenzio(c, p.w);
    QCOMPARE(Letto(QStringLiteral("SELECT M_CostoUnitario FROM Movimenti WHERE M_Id_Carico = ? AND M_Id_Prodotto = ?"),
                   {e.carico, e.burro})
                 .toDouble(),
             99999999.99);
}

QTEST_MAIN(TestIncollatoDigitato)
#include "tst_incollatodigitato.moc"
