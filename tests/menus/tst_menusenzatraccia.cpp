// The menu window as a cook visits a menu: opened from its menu entry, the
// menu clicked in its tree, boxes clicked into and left with Tab, typing
// nothing. A visit changes nothing: neither the archive nor the boxes, and
// Applica stays off. A save after one edit writes back every other column
// of the menu's lines as it was read; the VAT notice of an à la carte menu
// speaks only when the lines were priced again.

#include "menus/CalcoliMenu.h"
#include "menus/RigheCarta.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/RegolaNumero.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/FotoArchivio.h"
#include "support/Interrogazioni.h"
#include "support/PulsantiFinestra.h"
#include "support/Schede.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using supporto::Cornice;

// The kitchen: the sample one, the manual's and the other tool's menus.
void Cucina()
{
    supporto::Cucina();
    supporto::MenuAltroStrumento(supporto::CucinaManuale());
}

QLineEdit* Casella(QWidget* w, const QString& nome)
{
    auto* e = w->findChild<QLineEdit*>(nome);
    if (!e)
        qWarning("no box %s", qPrintable(nome));
    return e;
}

// The page of every tab that holds `w` brought forward by a click on its
// tab.
void MostraPagina(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* schede = qobject_cast<QTabWidget*>(p))
            for (QWidget* q = w; q; q = q->parentWidget())
                if (const int i = schede->indexOf(q); i >= 0 && schede->currentIndex() != i)
                    supporto::ScegliScheda(schede, i);
}

// Tab from the control with the focus until the focus comes back to it,
// every page of the window's tabs in turn.
void TabOvunque(QWidget* w)
{
    auto giro = [w] {
        if (!w->isAncestorOf(QApplication::focusWidget()))
            w->setFocus(Qt::TabFocusReason);
        QWidget* primo = QApplication::focusWidget();
        for (int passi = 0; passi < 200 && primo; ++passi) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == primo)
                break;
        }
    };
    giro();
    supporto::PerOgniAltraScheda(w, [&](QTabWidget*, int) { giro(); });
}

// One visit, as a list of steps: "clic <box>" a click into the box, "tab"
// the Tab key, "riga <text>" a click on the line of that text in the
// composition tree, "ovunque" Tab through every control of every page.
void Visita(QWidget* w, const QStringList& passi)
{
    for (const QString& passo : passi) {
        const QString cosa = passo.section(QLatin1Char(' '), 1);
        if (passo.startsWith(QLatin1String("clic "))) {
            QLineEdit* e = Casella(w, cosa);
            QVERIFY(e);
            MostraPagina(e);
            QTest::mouseClick(e, Qt::LeftButton);
            QVERIFY2(e->hasFocus(), qPrintable(passo));
        } else if (passo == QLatin1String("tab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (passo.startsWith(QLatin1String("riga "))) {
            auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
            QVERIFY(albero);
            QString chiave;
            for (const widgets::TreeNode& n : albero->Nodes())
                if (n.Tag() == QLatin1String("R") && n.Text() == cosa)
                    chiave = n.Key();
            QVERIFY2(!chiave.isEmpty(), qPrintable(passo));
            MostraPagina(albero);
            supporto::CliccaNodo(albero, chiave);
        } else if (passo == QLatin1String("ovunque")) {
            TabOvunque(w);
        } else {
            QFAIL(qPrintable(passo));
        }
        QVERIFY(supporto::Assestato(w));
    }
}

QPushButton* Applica(QWidget* w)
{
    return w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
}

QString Valore(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri).toString();
}

QStringList Righe(const QString& sql, const QVariantList& parametri)
{
    return supporto::RigheQuery(G().DB, sql, parametri);
}

} // namespace

class TestMenuSenzaTraccia : public QObject {
    Q_OBJECT
private slots:
    void visita_data();
    void visita();
    void salvataggioRiscriveCioCheLesse();
    void avvisoIva_data();
    void avvisoIva();
    void prezzoSenzaCosto();
    void rigaRidigitata();
    void percentualeOltreCasella_data();
    void percentualeOltreCasella();
};

void TestMenuSenzaTraccia::visita_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QStringList>("caselle");   // boxes whose text must read as loaded
    const QStringList carta = {QStringLiteral("txtDoruVaze"), QStringLiteral("txtIva"), QStringLiteral("txt1_1")};
    QTest::newRow("à la carte, no line shown: its food cost box clicked and left")
        << "Carta d'autunno" << QStringList{"clic txtPerc", "tab"} << carta;
    QTest::newRow("à la carte, no line shown: its final price box clicked and left")
        << "Carta d'autunno" << QStringList{"clic txtFinale", "tab"} << carta;
    QTest::newRow("à la carte, a line shown: its boxes clicked and left")
        << "Carta d'autunno"
        << QStringList{"riga Pasta frolla", "clic txtPerc", "tab", "clic txtFinale", "tab", "clic txtCp", "tab",
                       "riga Burro", "clic txtPerc", "tab"}
        << (carta + QStringList{"txtCp", "txtPerc"});
    QTest::newRow("à la carte: the VAT box clicked and left")
        << "Carta d'autunno" << QStringList{"riga Pasta frolla", "clic txtIva", "tab"} << carta;
    QTest::newRow("à la carte: Tab through everything")
        << "Carta d'autunno" << QStringList{"riga Burro", "ovunque"} << carta;
    QTest::newRow("0 covers left untouched")
        << "Buffet della Pro Loco" << QStringList{"clic txt1_1", "tab"}
        << QStringList{"txt1_1", "txtPrezzoVCop", "txtDoruVaze"};
    QTest::newRow("0 portions left untouched")
        << "Buffet della Pro Loco" << QStringList{"riga Pasta frolla", "clic txtP", "tab"}
        << QStringList{"txt1_1", "txtP", "txtPrezzoVCop"};
    QTest::newRow("a banquet without grammage: Tab through everything")
        << "Banchetto di nozze Ferretti" << QStringList{"ovunque"} << QStringList{"txt1_1", "txtDoruVaze"};
    QTest::newRow("the manual's banquet: Tab through everything")
        << "Pranzo di nozze Bianchi" << QStringList{"riga Pasta frolla", "ovunque"}
        << QStringList{"txt1_1", "txtDoruVaze", "txtPrezzoVCop", "txtPrezzoVMenu", "txtP"};
}

void TestMenuSenzaTraccia::visita()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, passi);
    QFETCH(QStringList, caselle);
    Cornice c;
    Cucina();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), menu);
    QVERIFY(w);
    QVERIFY(!Applica(w)->isEnabled());
    const supporto::ArchivioIntero prima = supporto::FotoArchivio();
    // the line shown first fills the panel the boxes are read from
    if (!passi.isEmpty() && passi.first().startsWith(QLatin1String("riga ")))
        Visita(w, {passi.takeFirst()});
    QVERIFY(!Applica(w)->isEnabled());
    QMap<QString, QString> testi;
    for (const QString& nome : caselle) {
        QLineEdit* e = Casella(w, nome);
        QVERIFY(e);
        testi.insert(nome, e->text());
    }
    Visita(w, passi);
    if (QTest::currentTestFailed())
        return;
    for (const QString& nome : caselle)
        QCOMPARE(Casella(w, nome)->text(), testi.value(nome));
    QVERIFY2(!Applica(w)->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    // and nothing is stored of it when the window is left with a save
    c.amb.azzera();
    c.amb.risposte = {6};
    QVERIFY(w->parentWidget()->close());
    QVERIFY(supporto::Assestato());
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    const QStringList d = supporto::DifferenzeArchivio(prima, supporto::FotoArchivio());
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

// One word of the name changed and saved: every other column of the groups
// and lines stays as the archive held it, the other tool's positions and
// Nulls too.
void TestMenuSenzaTraccia::salvataggioRiscriveCioCheLesse()
{
    Cornice c;
    Cucina();
    const QString righe = QStringLiteral(
        "SELECT group_concat(quote(Id_MenuRicetta) || quote(Id_Gruppo) || quote(Id_Ricetta) || quote(Descrizione) "
        "|| quote(Tipo) || quote(Porzioni_Coperti) || quote(GrammaturaUsata) || quote(Posizione) || quote(Perc) "
        "|| quote(Importo), ' / ') FROM (SELECT * FROM Menu_Ricette WHERE Id_Menu = ? ORDER BY Id_MenuRicetta)"
        " UNION ALL SELECT group_concat(quote(Id_MenuGruppo) || quote(Id_Gruppo) || quote(Titolo) || "
        "quote(Posizione), ' / ') FROM (SELECT * FROM Menu_Gruppi WHERE Id_Menu = ? ORDER BY Id_MenuGruppo)");
    const QString testata = QStringLiteral(
        "SELECT quote(Coperti) || quote(GrammaturaUsata) || quote(AliquotaIVA) || quote(DoruVaze) || "
        "quote(PrezzoVCop) || quote(PrezzoVMenu) || quote(CostoCoperto) || quote(CostoMenu) "
        "FROM Menu WHERE Id_Menu = ?");
    QWidget* w = nullptr;
    for (const QString& menu : {QStringLiteral("Pranzo di nozze Bianchi"), QStringLiteral("Carta d'autunno")}) {
        const QString id = Valore(QStringLiteral("SELECT Id_Menu FROM Menu WHERE Descrizione = ?"), {menu});
        const QStringList prima = Righe(righe, {id, id});
        QVERIFY(prima.size() == 2 && !prima.contains(QString()));
        const QString testataPrima = Valore(testata, {id});
        if (!w)
            w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), menu);
        else
            supporto::ApriDalAlbero(w, menu);
        QVERIFY(w);
        QCOMPARE(Casella(w, QStringLiteral("txt1_0"))->text(), menu);
        QLineEdit* nome = Casella(w, QStringLiteral("txt1_0"));
        MostraPagina(nome);
        QTest::mouseClick(nome, Qt::LeftButton);
        nome->end(false);
        QTest::keyClicks(nome, QStringLiteral(" 2"));
        QTest::keyClick(nome, Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        supporto::Premi(c.amb, w, Applica(w));
        QVERIFY2(!Applica(w)->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        QCOMPARE(Valore(QStringLiteral("SELECT count(*) FROM Menu WHERE Descrizione = ?"), {menu + " 2"}),
                 QStringLiteral("1"));
        QCOMPARE(Righe(righe, {id, id}), prima);
        // the header's figures no box changed and no cost fills (an à la
        // carte menu's), Nulls too
        if (menu.startsWith(QLatin1String("Carta")))
            QCOMPARE(Valore(testata, {id}), testataPrima);
        // a second save stores the lines as the first left them
        QTest::mouseClick(nome, Qt::LeftButton);
        nome->end(false);
        QTest::keyClick(nome, Qt::Key_Backspace);
        QTest::keyClick(nome, Qt::Key_Backspace);
        QTest::keyClick(nome, Qt::Key_Tab);
        supporto::Premi(c.amb, w, Applica(w));
        QCOMPARE(Righe(righe, {id, id}), prima);
    }
}

// The VAT rate of an à la carte menu typed again as it was prices nothing
// again and says nothing; a new rate prices the recipe lines from their
// food cost and says so in the status line. A product's price stays its own,
// and so does the price of a line without a food cost.
void TestMenuSenzaTraccia::avvisoIva_data()
{
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<bool>("ricalcolate");
    QTest::addColumn<QString>("doruVaze");   // the menu's food cost after it
    QTest::newRow("typed again as it was") << "10" << false << "30";
    // the plain mean of both lines, Burro's 0 counting: (30 + 0) / 2
    QTest::newRow("a new rate") << "22" << true << "15";
}

void TestMenuSenzaTraccia::avvisoIva()
{
    QFETCH(QString, aliquota);
    QFETCH(bool, ricalcolate);
    QFETCH(QString, doruVaze);
    // the program's own start reads the words of its notices
    Cornice c({}, supporto::Partenza::Programma);
    Cucina();
    // Pasta frolla at a food cost of 30 %: the rate prices it; Burro, at
    // none, keeps its 3,50.
    G().DB.Execute(QStringLiteral("UPDATE Menu_Ricette SET Perc = 30 WHERE Descrizione = 'Pasta frolla' AND Id_Menu IN "
                                  "(SELECT Id_Menu FROM Menu WHERE Descrizione = 'Carta d''autunno')"),
                   dao::dbFailOnError);
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(w);
    Visita(w, {QStringLiteral("riga Pasta frolla"), QStringLiteral("clic txtIva")});
    QLineEdit* iva = Casella(w, QStringLiteral("txtIva"));
    iva->selectAll();
    c.amb.azzera();
    c.m->PannelloStato()->clear();
    QTest::keyClicks(iva, aliquota);
    QTest::keyClick(iva, Qt::Key_Tab);
    // said in the status line as the box is left, where it takes none of
    // the keys typed on (read before the panel's own clearing can come)
    const QString detto = c.m->PannelloStato()->text();
    QVERIFY(supporto::FinitoDaSe(w));
    QVERIFY2(detto.contains(QStringLiteral("ricalcolati")) == ricalcolate, qPrintable(detto));
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QCOMPARE(Casella(w, QStringLiteral("txtDoruVaze"))->text(), doruVaze);
    supporto::Premi(c.amb, w, Applica(w));
    QCOMPARE(Valore(QStringLiteral("SELECT DoruVaze FROM Menu WHERE Descrizione = 'Carta d''autunno'")), doruVaze);
    const QString importo = QStringLiteral(
        "SELECT Importo FROM Menu_Ricette r JOIN Menu m ON m.Id_Menu = r.Id_Menu "
        "WHERE m.Descrizione = 'Carta d''autunno' AND r.Descrizione = ?");
    QCOMPARE(Valore(importo, {QStringLiteral("Pasta frolla")}) != QLatin1String("4.5"), ricalcolate);
    QCOMPARE(Valore(importo, {QStringLiteral("Burro")}), QStringLiteral("3.5"));
    QCOMPARE(Valore(QStringLiteral("SELECT AliquotaIVA FROM Menu WHERE Descrizione = 'Carta d''autunno'")), aliquota);
}

// "Carta d'autunno" (food cost 30): Pasta frolla at 4,50 and Burro, whose
// serving costs nothing (no portion weight), at 3,50, neither with a food
// cost of its own. A final price of 9 typed on Burro is what its panel
// shows, what the archive stores and what the panel shows once the menu is
// opened again; Pasta frolla keeps its 4,50 and the menu its 30.
void TestMenuSenzaTraccia::prezzoSenzaCosto()
{
    Cornice c({}, supporto::Partenza::Programma);
    Cucina();
    const QString righe = QStringLiteral(
        "SELECT r.Descrizione, r.Perc, r.Importo FROM Menu_Ricette r JOIN Menu m ON m.Id_Menu = r.Id_Menu "
        "WHERE m.Descrizione = 'Carta d''autunno' ORDER BY r.Posizione");
    const QString doruVaze = QStringLiteral("SELECT DoruVaze FROM Menu WHERE Descrizione = 'Carta d''autunno'");
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(w);
    Visita(w, {QStringLiteral("riga Burro")});
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblAlc_0"))->text(), QStringLiteral("0"));
    QCOMPARE(Casella(w, QStringLiteral("txtFinale"))->text(), QStringLiteral("3,50"));
    Visita(w, {QStringLiteral("clic txtFinale")});
    QLineEdit* finale = Casella(w, QStringLiteral("txtFinale"));
    finale->selectAll();
    QTest::keyClicks(finale, QStringLiteral("9"));
    QTest::keyClick(finale, Qt::Key_Tab);
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(finale->text(), QStringLiteral("9,00"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblAlc_1"))->text(), QStringLiteral("8,18"));   // less VAT 10 %
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblAlc_3"))->text(), QStringLiteral("9,00"));   // all of it margin
    QCOMPARE(Casella(w, QStringLiteral("txtDoruVaze"))->text(), QStringLiteral("30"));
    Visita(w, {QStringLiteral("riga Pasta frolla")});
    QCOMPARE(finale->text(), QStringLiteral("4,50"));
    c.amb.azzera();
    supporto::Premi(c.amb, w, Applica(w));
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    const QStringList salvate{QStringLiteral("Pasta frolla|0|4.5"), QStringLiteral("Burro|0|9")};
    QCOMPARE(Righe(righe, {}), salvate);
    QCOMPARE(Valore(doruVaze), QStringLiteral("30"));

    // opened again, each line shows what the archive holds
    QVERIFY(w->parentWidget()->close());
    QVERIFY(supporto::Assestato());
    w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(w);
    Visita(w, {QStringLiteral("riga Burro")});
    QCOMPARE(Casella(w, QStringLiteral("txtFinale"))->text(), QStringLiteral("9,00"));
    Visita(w, {QStringLiteral("riga Pasta frolla")});
    QCOMPARE(Casella(w, QStringLiteral("txtFinale"))->text(), QStringLiteral("4,50"));
    QCOMPARE(Casella(w, QStringLiteral("txtDoruVaze"))->text(), QStringLiteral("30"));
    QVERIFY(!Applica(w)->isEnabled());
    QCOMPARE(Righe(righe, {}), salvate);
}

// "Carta d'autunno" (food cost 30, neither line with a percentage): a final
// price of 0,74 typed back on Pasta frolla gives that line its percentage;
// the menu's food cost is the plain mean of both lines, Burro's 0 counting,
// so one line retyped does not stand for the whole menu.
void TestMenuSenzaTraccia::rigaRidigitata()
{
    Cornice c({}, supporto::Partenza::Programma);
    Cucina();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(w);
    Visita(w, {QStringLiteral("riga Pasta frolla"), QStringLiteral("clic txtFinale")});
    const double costo = menus::LetturaVerificata(w->findChild<QLabel*>(QStringLiteral("lblAlc_0"))->text());
    QVERIFY(costo > 0);
    QLineEdit* finale = Casella(w, QStringLiteral("txtFinale"));
    finale->selectAll();
    QTest::keyClicks(finale, QStringLiteral("0,74"));
    QTest::keyClick(finale, Qt::Key_Tab);
    QVERIFY(supporto::FinitoDaSe(w));
    // 0,74 less its VAT at 10 % is 0,67: the serving's share of it
    const double perc = vb::Round(costo * 100 / 0.67, 2);
    QCOMPARE(menus::LetturaVerificata(Casella(w, QStringLiteral("txtPerc"))->text()), perc);
    const QString media = menus::TestoMedia(vb::Round(perc / 2, 2));
    QCOMPARE(Casella(w, QStringLiteral("txtDoruVaze"))->text(), media);
    QVERIFY(media != menus::TestoMedia(perc));
    c.amb.azzera();
    supporto::Premi(c.amb, w, Applica(w));
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QCOMPARE(Valore(QStringLiteral("SELECT DoruVaze FROM Menu WHERE Descrizione = 'Carta d''autunno'")),
             QString::number(vb::Round(perc / 2, 2), 'g', QLocale::FloatingPointShortest));
}

void TestMenuSenzaTraccia::percentualeOltreCasella_data()
{
    QTest::addColumn<QString>("perc");
    QTest::addColumn<bool>("tenuta");   // the line keeps what it holds
    QTest::newRow("a hundredth of a percent: beyond the price box") << "0,01" << true;
    QTest::newRow("half the price") << "50" << false;
}

// "Carta d'autunno" with Pasta frolla's products priced so that a serving
// costs some hundred thousand: a food cost of 0,01 % would price the line
// beyond what its price box takes. The line keeps its food cost and price,
// the box shows them again, the cook reads why in the status line (no box
// opens in the typing), and Applica stores the line as it was; a food cost
// the box holds is priced and stored.
void TestMenuSenzaTraccia::percentualeOltreCasella()
{
    QFETCH(QString, perc);
    QFETCH(bool, tenuta);
    Cornice c({}, supporto::Partenza::Programma);
    Cucina();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = Prezzo * 1000000 WHERE Id_Prodotto IN "
                                  "(SELECT i.Id_Prodotto FROM Ingredienti i JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta "
                                  "WHERE r.Descrizione = 'Pasta frolla')"),
                   dao::dbFailOnError);
    const QString riga = QStringLiteral(
        "SELECT r.Perc, r.Importo FROM Menu_Ricette r JOIN Menu m ON m.Id_Menu = r.Id_Menu "
        "WHERE m.Descrizione = 'Carta d''autunno' AND r.Descrizione = 'Pasta frolla'");
    const QStringList prima = Righe(riga, {});
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta d'autunno"));
    QVERIFY(w);
    Visita(w, {QStringLiteral("riga Pasta frolla"), QStringLiteral("clic txtPerc")});
    const double costo = menus::LetturaVerificata(w->findChild<QLabel*>(QStringLiteral("lblAlc_0"))->text());
    QVERIFY2(costo > 100000, qPrintable(QString::number(costo)));
    QLineEdit* boxPerc = Casella(w, QStringLiteral("txtPerc"));
    QLineEdit* finale = Casella(w, QStringLiteral("txtFinale"));
    const QString percMostrata = boxPerc->text();
    const QString finaleMostrato = finale->text();
    boxPerc->selectAll();
    c.amb.azzera();
    c.m->PannelloStato()->clear();
    QTest::keyClicks(boxPerc, perc);
    QTest::keyClick(boxPerc, Qt::Key_Tab);
    const QString detto = c.m->PannelloStato()->text();
    QVERIFY(supporto::FinitoDaSe(w));
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    const QString parole = TestoMessaggio(1111);
    QVERIFY(!parole.isEmpty());
    QCOMPARE(detto.contains(parole.left(30)), tenuta);
    // nothing shown wrong: no figure beyond the box in the panel
    QVERIFY(StatoTesto(finale->text(), menus::RegolaFinale()) != StatoNumero::FuoriLimiti);
    const double attesa = vb::Round(menus::FinaleConIva(menus::PrezzoCarta(costo, 50), 10), 2);
    if (tenuta) {
        QCOMPARE(boxPerc->text(), percMostrata);
        QCOMPARE(finale->text(), finaleMostrato);
    } else {
        QCOMPARE(menus::LetturaVerificata(finale->text()), attesa);
    }
    QVERIFY(Applica(w)->isEnabled());
    supporto::Premi(c.amb, w, Applica(w));
    QVERIFY2(c.amb.testi().isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    if (tenuta)
        QCOMPARE(Righe(riga, {}), prima);
    else
        QCOMPARE(Righe(riga, {}), QStringList{QStringLiteral("50|") + QString::number(attesa, 'g', QLocale::FloatingPointShortest)});
}

QTEST_MAIN(TestMenuSenzaTraccia)
#include "tst_menusenzatraccia.moc"
