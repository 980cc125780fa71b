// The same figure wherever it stands, where a cook meets it: the windows
// opened from their menu entries in the frame, records opened from their
// trees, prices saved with the product window's own Applica. The nutrition
// of a menu is the menu's own, never the one shown before; a save elsewhere
// reloads the open windows without making an edit of it; the recipe
// window's banquet cost is the one every banquet menu gives the recipe and
// the complete recipe list prints, with or without a banquet weight; a
// row too large to cost is named, never costed 0 nor stored; a refused
// save puts the cook in the box it names.

#include "analysis/AnalisiCosti.h"
#include "costing/Costi.h"
#include "platform/report/PdfText.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "printing/ControlloReport.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/ElencoStampato.h"
#include "support/NelDialogo.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

namespace {

using supporto::Cornice;
using supporto::Inserisci;
using supporto::Apri;
using supporto::ApplicaAcceso;
using supporto::Clicca;
using supporto::Controllo;
using supporto::Digita;

QString Etichetta(QWidget* w, const QString& nome)
{
    QLabel* l = Controllo<QLabel>(w, nome);
    return l ? l->text() : QStringLiteral("<none>");
}

// A product opened in the product window as the search window's results
// and the context menus open it, by its id; its card then shows it.
void ApriProdotto(QWidget* prodotti, qint64 id)
{
    QVERIFY(Finestre().chiama(prodotti, proc::Apri, {QString::number(id)}));
    auto* nome = Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"));
    QVERIFY(nome);
    QTRY_VERIFY_WITH_TIMEOUT(nome->text() == LeggiDescrizione(QStringLiteral("P"), QString::number(id)),
                             supporto::Attesa());
    // the card done loading, and the cursor put in the name a moment later
    // already there: no key sent next goes elsewhere
    QVERIFY(supporto::FinitoDaSe(prodotti));
}

QVariant Letto(const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant(QStringLiteral("<no row>")) : rs.Fields(0).Value();
    rs.Close();
    return v;
}

// The nutrition labels of the menu window's tab, by name.
QStringList Nutrienti(QWidget* menu)
{
    QStringList t;
    for (int i : {13, 18, 14, 15, 16, 17, 1, 9, 10, 11, 19, 20, 21})
        t << Etichetta(menu, QStringLiteral("lblPnl_%1").arg(i));
    return t;
}

qint64 Ricetta(const QString& nome, const QString& portata, const QVariantList& pesi)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoPorzione, "
                                               "PesoBanchetto, KiloCalorie, Proteine) VALUES (?, ?, ?, ?, ?, ?)"),
                                QVariantList{nome} + pesi);
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, ?, '010', '010')"),
              {id, portata});
    return id;
}

// A menu of one group holding one line of each recipe, for all its covers.
qint64 MenuDi(const QString& nome, const char* tipo, int coperti, const char* grammatura,
              const QList<qint64>& ricette)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, "
                                               "GrammaturaUsata, AliquotaIVA, DoruVaze) VALUES (?, ?, ?, ?, 10, 30)"),
                                {nome, QLatin1String(tipo), coperti, QLatin1String(grammatura)});
    Inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                             "VALUES (?, 'G010', 'Portate', 1)"),
              {id});
    int posizione = 0;
    for (qint64 r : ricette)
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                 "VALUES (?, 'G010', ?, ?, 'R', ?, ?, ?)"),
                  {id, r, LeggiDescrizione(QStringLiteral("R"), QString::number(r)), coperti,
                   QLatin1String(grammatura), ++posizione});
    return id;
}

// A question or notice shown as a real box over the frame and answered
// after a moment with its default, as a cook's Enter does: the focus then
// comes back to the window as after any box.
struct BoxVeri {
    explicit BoxVeri(supporto::RegistroBox& registro)
        : m_registro(registro)
    {
        G().Presentatore = [this](const QString& testo, int, const QString&) {
            testi << testo;
            QMessageBox b(QMessageBox::Warning, QStringLiteral("Mestolix"), testo, QMessageBox::Ok,
                          QApplication::activeWindow());
            QTimer::singleShot(100, &b, [&b] { b.accept(); });
            b.exec();
            return 1;
        };
    }
    ~BoxVeri() { m_registro.azzera(); }
    QStringList testi;

private:
    supporto::RegistroBox& m_registro;
};

} // namespace

class TestStessaFigura : public QObject {
    Q_OBJECT
private slots:
    void nutrientiDelMenuCliccato_data();
    void nutrientiDelMenuCliccato();
    void menuApertoPrezzoSalvato_data();
    void menuApertoPrezzoSalvato();
    void aggiornamentoNonEModifica();
    void costoBanchetto_data();
    void costoBanchetto();
    void rigaFuoriScala();
    void rifiutoPortaAllaCasella();
    void prezziNelLimite();
    void fatturatoSenzaAltreCifre();
};

void TestStessaFigura::nutrientiDelMenuCliccato_data()
{
    QTest::addColumn<QString>("primo");
    QTest::addColumn<QString>("secondo");
    QTest::addColumn<bool>("vuoti");   // the second menu shows no nutrition
    QTest::newRow("banquet, then à la carte") << "Cena di gala" << "Carta estate" << true;
    QTest::newRow("à la carte, then à la carte") << "Carta inverno" << "Carta estate" << true;
    QTest::newRow("banquet, then banquet without covers") << "Cena di gala" << "Buffet da definire" << true;
    QTest::newRow("à la carte, then banquet") << "Carta estate" << "Cena di gala" << false;
}

// Two menus clicked in turn in the tree: the second shows the nutrition it
// shows when it is the first menu opened, never the menu's clicked before.
void TestStessaFigura::nutrientiDelMenuCliccato()
{
    QFETCH(QString, primo);
    QFETCH(QString, secondo);
    QFETCH(bool, vuoti);
    Cornice c;
    const qint64 risotto = Ricetta(QStringLiteral("Risotto"), QStringLiteral("030"), {4, 300, 0, 1159, 20});
    const qint64 torta = Ricetta(QStringLiteral("Torta"), QStringLiteral("150"), {8, 120, 0, 299, 4});
    MenuDi(QStringLiteral("Cena di gala"), "020", 20, "2", {risotto, torta});
    MenuDi(QStringLiteral("Buffet da definire"), "020", 0, "2", {torta});
    MenuDi(QStringLiteral("Carta estate"), "010", 10, "1", {torta});
    MenuDi(QStringLiteral("Carta inverno"), "010", 10, "1", {risotto});

    QWidget* menu = Apri(c, "Menu_06_03");
    QVERIFY(menu);
    supporto::ApriDalAlbero(menu, secondo);
    const QStringList dasolo = Nutrienti(menu);
    QCOMPARE(dasolo.first().isEmpty(), vuoti);
    supporto::ChiudiFinestra(menu);

    menu = Apri(c, "Menu_06_03");
    QVERIFY(menu);
    supporto::ApriDalAlbero(menu, primo);
    QVERIFY(Controllo<QLineEdit>(menu, QStringLiteral("txt1_0"))->text().startsWith(primo));
    supporto::ApriDalAlbero(menu, secondo);
    QVERIFY(Controllo<QLineEdit>(menu, QStringLiteral("txt1_0"))->text().startsWith(secondo));
    QCOMPARE(Nutrienti(menu), dasolo);
    QVERIFY(!ApplicaAcceso(menu));
}

void TestStessaFigura::menuApertoPrezzoSalvato_data()
{
    QTest::addColumn<bool>("nota");   // a note typed in the menu before the price is saved
    QTest::newRow("nothing typed in the menu") << false;
    QTest::newRow("a note typed in the menu") << true;
}

// A banquet menu open while the butter's price is saved in the product
// window: the menu shows what opening it now shows, and stays as edited
// as it was: without edits Applica stays off and nothing is stored; with
// a note typed the note stays, and what Applica stores is what is shown.
void TestStessaFigura::menuApertoPrezzoSalvato()
{
    QFETCH(bool, nota);
    Cornice c;
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const QVariant prezzoPrima = Letto(QStringLiteral("SELECT PrezzoVCop FROM Menu WHERE Id_Menu = ?"), {e.menu});

    QWidget* menu = Apri(c, "Menu_06_03");
    QVERIFY(menu);
    supporto::ApriDalAlbero(menu, QStringLiteral("Pranzo di nozze"));
    auto* prezzo = Controllo<QLineEdit>(menu, QStringLiteral("txtPrezzoVCop"));
    QVERIFY(prezzo);
    const QString mostratoPrima = prezzo->text();
    QVERIFY(!mostratoPrima.isEmpty());
    QVERIFY(!ApplicaAcceso(menu));
    if (nota) {
        Digita(Controllo<QLineEdit>(menu, QStringLiteral("txt1_2")), QStringLiteral("Torta a parte"));
        QVERIFY(ApplicaAcceso(menu));
    }

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    ApriProdotto(prodotti, e.burro);
    // the gross cost, no discount: the price
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), QStringLiteral("9,00"));
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_1"))->text(), QStringLiteral("9,000"));
    QVERIFY(ApplicaAcceso(prodotti));
    Clicca(prodotti, "cmdApplica");
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {e.burro}).toDouble(), 9.0);

    // The menu follows the new price, and is as edited as it was.
    const QString mostrato = prezzo->text();
    QVERIFY2(mostrato != mostratoPrima, qPrintable(mostrato));
    QCOMPARE(ApplicaAcceso(menu), nota);
    const QString costo = Etichetta(menu, QStringLiteral("pnl2_7")).trimmed();
    if (!nota) {
        // Nothing stored behind the cook's back; opening the menu again
        // shows the same figures.
        QCOMPARE(Letto(QStringLiteral("SELECT PrezzoVCop FROM Menu WHERE Id_Menu = ?"), {e.menu}), prezzoPrima);
        // closing asks nothing: there is nothing to save
        const int boxPrima = c.amb.boxes.size();
        supporto::ChiudiFinestra(menu);
        QCOMPARE(c.amb.boxes.size(), boxPrima);
        menu = Apri(c, "Menu_06_03");
        QVERIFY(menu);
        supporto::ApriDalAlbero(menu, QStringLiteral("Pranzo di nozze"));
        QCOMPARE(Controllo<QLineEdit>(menu, QStringLiteral("txtPrezzoVCop"))->text(), mostrato);
        QCOMPARE(Etichetta(menu, QStringLiteral("pnl2_7")).trimmed(), costo);
        QVERIFY(!ApplicaAcceso(menu));
        return;
    }
    QCOMPARE(Controllo<QLineEdit>(menu, QStringLiteral("txt1_2"))->text(), QStringLiteral("Torta a parte"));
    Clicca(menu, "cmdApplica");
    QVERIFY(!ApplicaAcceso(menu));
    QCOMPARE(FormattaNumero(Letto(QStringLiteral("SELECT PrezzoVCop FROM Menu WHERE Id_Menu = ?"), {e.menu}),
                            G().MascheraBase),
             mostrato);
    QCOMPARE(FormattaNumero(Letto(QStringLiteral("SELECT CostoCoperto FROM Menu WHERE Id_Menu = ?"), {e.menu}),
                            G().MascheraBase),
             costo);
}

// Every working window open with a record, a price saved in the product
// window: none of the windows the refresh reaches has an edit it did not
// have before.
void TestStessaFigura::aggiornamentoNonEModifica()
{
    Cornice c;
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    for (const supporto::FinestraDiLavoro& f : supporto::kFinestreDiLavoro) {
        if (qstrcmp(f.finestra, "Prodotti") == 0)
            continue;
        QWidget* w = Apri(c, f.voce);
        QVERIFY2(w, f.voce);
        supporto::ApriDalAlbero(w, QString());
    }
    QHash<QString, bool> prima;
    for (const RegistroFinestre::Voce& v : Finestre().voci()) {
        QVariant r;
        if (v.finestra && Finestre().chiama(v.finestra.data(), proc::ModificheInSospeso, {}, &r))
            prima.insert(v.nome, r.toBool());
    }
    QVERIFY(prima.contains(QStringLiteral("Menu")));
    QVERIFY(prima.contains(QStringLiteral("Ricette")));
    QVERIFY(prima.contains(QStringLiteral("Preventivi")));

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    ApriProdotto(prodotti, e.burro);
    // the gross cost, no discount: the price
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), QStringLiteral("7,25"));
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_1"))->text(), QStringLiteral("7,250"));
    Clicca(prodotti, "cmdApplica");
    QVERIFY(!ApplicaAcceso(prodotti));

    for (const RegistroFinestre::Voce& v : Finestre().voci()) {
        QVariant r;
        if (!v.finestra || !prima.contains(v.nome)
            || !Finestre().chiama(v.finestra.data(), proc::ModificheInSospeso, {}, &r))
            continue;
        QVERIFY2(r.toBool() == prima.value(v.nome), qPrintable(v.nome));
    }
}

void TestStessaFigura::costoBanchetto_data()
{
    QTest::addColumn<QVariant>("porzione");    // PesoPorzione, grams
    QTest::addColumn<QVariant>("banchetto");   // PesoBanchetto, grams
    QTest::addColumn<QString>("atteso");       // 4,50 for 500 g of 12 portions
    // 500 g / 12 portions = 42 g (whole grams, rounded up) at 0,009 a gram
    QTest::newRow("no banquet nor portion weight") << QVariant() << QVariant() << "0,38";
    QTest::newRow("a portion weight only") << QVariant(60) << QVariant() << "0,54";
    QTest::newRow("a banquet weight") << QVariant(60) << QVariant(50) << "0,45";
}

// The recipe window's "Costo porz. banchetto" is what a banquet menu costs
// the recipe at, on screen and stored.
void TestStessaFigura::costoBanchetto()
{
    QFETCH(QVariant, porzione);
    QFETCH(QVariant, banchetto);
    QFETCH(QString, atteso);
    Cornice c;
    const Cornice::Archivio a = c.archivio();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 9 WHERE Descrizione = 'Farina di grano tenero tipo 00'"),
                   dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET PesoPorzione = ?, PesoBanchetto = ? WHERE Id_Ricetta = ?"),
                   {porzione, banchetto, a.ricetta});
    MenuDi(QStringLiteral("Merenda per dodici"), "020", 12, "2", {a.ricetta});
    QCOMPARE(FormattaNumero(CostoRicettaGrammatura(QString::number(a.ricetta), QStringLiteral("B")), G().MascheraBase),
             atteso);

    QWidget* ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Crostata"));
    QCOMPARE(Etichetta(ricette, QStringLiteral("lblPnl_6")).trimmed(), atteso);
    // stored as shown
    Digita(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_1")), QStringLiteral("Chef Anna"));
    Clicca(ricette, "cmdApplica");
    QVERIFY(!ApplicaAcceso(ricette));
    QCOMPARE(FormattaNumero(Letto(QStringLiteral("SELECT CostoBanchetto FROM Ricette WHERE Id_Ricetta = ?"),
                                  {a.ricetta}),
                            G().MascheraBase),
             atteso);

    QWidget* menu = Apri(c, "Menu_06_03");
    QVERIFY(menu);
    supporto::ApriDalAlbero(menu, QStringLiteral("Merenda per dodici"));
    // one serving a cover
    QCOMPARE(Etichetta(menu, QStringLiteral("pnl2_7")).trimmed(), atteso);

    // Printed as shown: Stampe > Ricette > Elenco Completo, the whole list.
    const QString t = supporto::ElencoRicetteStampato(c);
    const int ricetta = t.indexOf(QStringLiteral("Crostata"));
    QVERIFY2(ricetta >= 0, qPrintable(t));
    const int stampato = t.indexOf(QStringLiteral("Costo banchetto"), ricetta);
    QVERIFY2(stampato > 0, qPrintable(t.mid(ricetta)));
    QVERIFY2(QRegularExpression(QStringLiteral("^Costo banchetto\\s+") + QRegularExpression::escape(atteso))
                 .match(t.mid(stampato))
                 .hasMatch(),
             qPrintable(t.mid(ricetta)));
}

// A row of ten billion kilograms at a price of 1e300: the row shows no
// cost, the recipe no cost nor price, the status line names the row as the
// engine's overflow does; the save is refused with the same words, the
// row shown, and nothing is stored.
void TestStessaFigura::rigaFuoriScala()
{
    Cornice c;
    const Cornice::Archivio a = c.archivio();
    const qint64 zafferano = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                      "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo) "
                                                      "VALUES ('Zafferano in pistilli', '010', '010', '010', '010', ?)"),
                                       {1e300});
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, ?, 2)"),
              {a.ricetta, zafferano, 1e10});
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET CostoKg = 1.5, CostoPorzione = 0.04 WHERE Id_Ricetta = ?"),
                   QVariantList{a.ricetta});

    QWidget* ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Crostata"));
    auto* lista = Controllo<widgets::KeyedList>(ricette, QStringLiteral("ListView1"));
    QVERIFY(lista && lista->Count() == 2);
    QVERIFY(lista->Item(1).SubItem(4).contains(QLatin1Char(',')));   // the flour costs
    QCOMPARE(lista->Item(2).SubItem(4), QString());
    for (int i : {12, 6, 7})
        QCOMPARE(Etichetta(ricette, QStringLiteral("lblPnl_%1").arg(i)), QString());
    // (the free status text clears itself after a few seconds: read as a
    // refresh computes the recipe again)
    QVERIFY(Finestre().chiama(QStringLiteral("Ricette"), proc::Aggiorna));
    QCOMPARE(lista->Item(2).SubItem(4), QString());
    const QString stato = c.m->PannelloStato()->text();
    QVERIFY2(stato.contains(TestoMessaggio(901)) && stato.contains(QStringLiteral("Zafferano")), qPrintable(stato));

    Digita(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_1")), QStringLiteral("Chef Anna"));
    auto* schede = Controllo<QTabWidget>(ricette, QStringLiteral("SSTab1"));
    schede->setCurrentIndex(0);
    c.amb.azzera();
    Clicca(ricette, "cmdApplica");
    QCOMPARE(c.amb.contaBox(TestoMessaggio(901)), 1);
    QVERIFY(c.amb.boxCon(QStringLiteral("Zafferano")));
    QVERIFY(ApplicaAcceso(ricette));
    QCOMPARE(schede->currentIndex(), 1);
    QCOMPARE(lista->SelectedItem().Index(), 2);
    QCOMPARE(Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {a.ricetta}).toDouble(), 1.5);
    QCOMPARE(Letto(QStringLiteral("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?"), {a.ricetta}).toString(), QString());

    // The row corrected, the recipe is costed and saved (ten billion kilograms
    // of a product at a few thousandths of a cent: costs its boxes hold).
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 0.00003 WHERE Id_Prodotto = ?"), QVariantList{zafferano});
    QVERIFY(Finestre().chiama(QStringLiteral("Ricette"), proc::Aggiorna));
    QVERIFY(!lista->Item(2).SubItem(4).isEmpty());
    QVERIFY(!Etichetta(ricette, QStringLiteral("lblPnl_12")).isEmpty());
    Clicca(ricette, "cmdApplica");
    QCOMPARE(Letto(QStringLiteral("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?"), {a.ricetta}).toString(),
             QStringLiteral("Chef Anna"));
}

// A base recipe given portions is refused with message 61; the card was on
// another tab, scrolled to its bottom: the refusal brings the portions box
// into sight with the focus in it, and the next key reaches it.
void TestStessaFigura::rifiutoPortaAllaCasella()
{
    Cornice c;
    c.archivio();
    const qint64 crema = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, PesoOttenuto) "
                                                  "VALUES ('Crema pasticcera', 1000)"));
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                             "VALUES (?, '200', '010', '010', '1')"),
              {crema});
    const qint64 latte = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                  "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo) "
                                                  "VALUES ('Latte intero', '010', '010', '010', '010', 1.2)"));
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, 1, 1)"),
              {crema, latte});

    QWidget* ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Crema pasticcera"));
    auto* porzioni = Controllo<QLineEdit>(ricette, QStringLiteral("txt1_4"));
    QVERIFY(porzioni && porzioni->isEnabled());
    Digita(porzioni, QStringLiteral("8"));
    QVERIFY(ApplicaAcceso(ricette));

    // Away from the box: the last tab shown, the card scrolled to its end.
    auto* schede = Controllo<QTabWidget>(ricette, QStringLiteral("SSTab1"));
    schede->setCurrentIndex(schede->count() - 1);
    auto* area = Controllo<QScrollArea>(ricette, QStringLiteral("scrollDettaglio"));
    QVERIFY(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(supporto::Assestato(ricette));

    BoxVeri box(c.amb);
    Clicca(ricette, "cmdApplica");
    // the activation given back to the frame, as the desktop does when a
    // box closes
    if (!QApplication::activeWindow())
        c.m->activateWindow();
    QCOMPARE(box.testi.size(), 1);
    QVERIFY2(box.testi.first().startsWith(TestoMessaggio(76)), qPrintable(box.testi.first()));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(porzioni), supporto::Attesa());
    // in sight: the box lies inside the scroll area's view
    const QRect vista = area->viewport()->rect();
    const QRect casella(porzioni->mapTo(area->viewport(), QPoint(0, 0)), porzioni->size());
    QVERIFY2(vista.contains(casella), qPrintable(QStringLiteral("%1,%2 in %3")
                                                    .arg(casella.y()).arg(casella.bottom()).arg(vista.bottom())));
    // the next key reaches the box
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(porzioni->text(), QString(), supporto::Attesa());
    QVERIFY(ApplicaAcceso(ricette));
}

// Gestione > Aggiornamento prezzi from its menu entry: a paste that is no
// figure is refused by the box's caption; a percentage that would carry a
// price beyond what a price holds is refused at Applica, naming the box and
// the product, before anything is asked or stored.
void TestStessaFigura::prezziNelLimite()
{
    Cornice c;
    // the message table's own words, as the program's start reads them
    CaricaMessaggi();
    QVERIFY(!TestoMessaggio(1020).isEmpty());
    const qint64 tartufo = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                    "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo) "
                                                    "VALUES ('Tartufo bianco', '010', '010', '010', '010', 900000000)"));
    QStringList dopoIncolla, dopoApplica;
    QString valoreDopo, nomeValore, nomePercentuale;
    bool visto = false;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("AggiornaPrezzo"), [&](QDialog* d) {
        visto = true;
        auto* valore = d->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
        auto* percentuale = d->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        auto* applica = d->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        if (!valore || !percentuale || !applica)
            return;
        nomeValore = CasellaNumero::NomeCasella(valore);
        nomePercentuale = CasellaNumero::NomeCasella(percentuale);
        c.amb.boxes.clear();
        valore->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("\u20ac 5"));
        QTest::keyClick(valore, Qt::Key_V, Qt::ControlModifier);
        dopoIncolla = c.amb.testi();
        valoreDopo = valore->text();
        c.amb.boxes.clear();
        percentuale->setFocus();
        QTest::keyClicks(percentuale, QStringLiteral("20"));
        QTest::mouseClick(applica, Qt::LeftButton);
        dopoApplica = c.amb.testi();
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_02_05")) || visto);
    QTRY_VERIFY_WITH_TIMEOUT(visto, supporto::Attesa());
    QCOMPARE(nomeValore, QStringLiteral("Valore"));
    QCOMPARE(dopoIncolla, QStringList{TestoMessaggio(957).arg(nomeValore)});
    QCOMPARE(valoreDopo, QString());
    QCOMPARE(dopoApplica.size(), 1);
    QVERIFY2(dopoApplica.first().startsWith(TestoMessaggio(1020).section(QLatin1Char('%'), 0, 0).trimmed()),
             qPrintable(dopoApplica.first()));
    QVERIFY2(dopoApplica.first().contains(nomePercentuale) && dopoApplica.first().contains(QLatin1String("Tartufo bianco")),
             qPrintable(dopoApplica.first()));
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {tartufo}).toDouble(),
             900000000.0);
}

// Operazioni > Analisi Costi from its menu entry: a turnover typed with its
// points out of place is never made into ten thousand: the first point is
// the decimal comma, the second is refused in words with the whole entry
// (the turnover typed before it given back), and the turnover shown and
// stored is the one.
void TestStessaFigura::fatturatoSenzaAltreCifre()
{
    Cornice c;
    CaricaMessaggi();
    auto* w = qobject_cast<analysis::AnalisiCosti*>(Apri(c, "Menu_02_03"));
    QVERIFY(w);
    w->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
    auto* descrizione = Controllo<QLineEdit>(w, QStringLiteral("txt1_0"));
    auto* fatturato = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    QVERIFY(descrizione && fatturato);
    Digita(descrizione, QStringLiteral("Inverno"));
    Digita(fatturato, QStringLiteral("1.000"));
    QCOMPARE(NumeroDigitato(fatturato->text()).value_or(-1), 1.0);
    c.amb.boxes.clear();
    Digita(fatturato, QStringLiteral("1.000.0"));
    QVERIFY2(c.amb.boxCon(RifiutoSeparatore(959, CasellaNumero::NomeCasella(fatturato))),
             qPrintable(c.amb.testi().join(QLatin1Char('|'))));
    QCOMPARE(NumeroDigitato(fatturato->text()).value_or(-1), 1.0);
    c.amb.boxes.clear();
    w->Toolbar1_ButtonClick(QStringLiteral("Salva"));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('|'))));
    QCOMPARE(Letto(QStringLiteral("SELECT Fatturato FROM AnalisiCosti WHERE Descrizione = 'Inverno'")).toDouble(), 1.0);
}

QTEST_MAIN(TestStessaFigura)
#include "tst_stessafigura.moc"
