// The recipe window's ingredient list, offscreen: the picker, the row
// buttons and group titles, moving rows, the display-unit switch and the
// re-pricing, the header's cross-recalculation, the rescale and the
// percentage grid, each ending in the figures the calculation shows and the
// save stores.
#include "BancoRicette.h"

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/OperazioniRicetta.h"
#include "recipes/FoglioRicetta.h"
#include "recipes/Ricette.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "shell/Titoli.h"
#include "support/Attese.h"
#include "support/Mouse.h"
#include "ui_Ricette.h"
#include "support/Attese.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTest>

using widgets::TreeNode;

namespace {

// A kitchen with tomatoes (two descriptions sharing a word), eggs counted
// in pieces of 50 g, salt without a reference weight counted in pieces, and
// one recipe of 4 portions holding 500 g of tomatoes under a title.
struct Cucina : BancoRicette {
    qint64 pomodoro = 0, pelato = 0, uova = 0, sale = 0, ricetta = 0;
    Cucina()
    {
        pomodoro = prodotto({{"Descrizione", "POMODORO"}, {"Prezzo", 2.0}});
        pelato = prodotto({{"Descrizione", "POMODORO PELATO"}, {"Prezzo", 4.0}});
        uova = prodotto({{"Descrizione", "UOVA"}, {"Prezzo", 6.0}, {"Id_UnitaMisura", "040"},
                         {"PesoRiferimento", 0.05}});
        sale = prodotto({{"Descrizione", "SALE GROSSO"}, {"Prezzo", 1.0}, {"Id_UnitaMisura", "040"}});
        ricetta = BancoRicette::ricetta({{"Descrizione", "Sugo"}, {"Porzioni", 4}, {"PesoPorzione", 125}},
                                        {{pomodoro, 0.5}});
        inserisci("Ingredienti_T", {{"Id_Ricetta", ricetta}, {"Posizione", 1}, {"Testo", "BASE"}});
    }
};

void Apri(Ricette& w, qint64 id)
{
    const TreeNode n = w.TreeView1()->Node(QStringLiteral("R%1").arg(id));
    w.TreeView1()->setSelectedItem(n);
    emit w.TreeView1()->NodeClick(n);
}

// The picker left with a text, as the user tabs out of it.
void Scegli(Ricette& w, const QString& testo)
{
    w.ui().cboIng->setEditText(testo);
    w.cboIng_LostFocus();
}

void Aggiungi(Ricette& w, const QString& prodotto, const QString& quantita)
{
    Scegli(w, prodotto);
    w.ui().txtI->setText(quantita);
    w.SSCommand2_Click(0);
}

// The rows as "key|code|quantity|unit|share|cost".
// The window active, the ingredient page in sight and the product picker
// focused, as the user has them when typing an ingredient's name.
widgets::CodedCombo* PickerInVista(Ricette& w)
{
    supporto::MostraAttiva(w);
    if (QTest::currentTestFailed())
        return w.ui().cboIng;
    w.ui().SSTab1->setCurrentIndex(1);
    widgets::CodedCombo* cbo = w.ui().cboIng;
    if (auto* a = w.findChild<QScrollArea*>(QStringLiteral("scrollDettaglio")))
        a->ensureWidgetVisible(cbo);
    if (!cbo->isVisible())
        QTest::qFail("the product picker is not in sight", __FILE__, __LINE__);
    cbo->setFocus();
    return cbo;
}

QStringList Righe(Ricette& w)
{
    QStringList l;
    widgets::KeyedList* lista = w.ListView1();
    if (lista->Count() != w.lstCodici()->count())
        l << QStringLiteral("counts differ");
    for (int i = 1; i <= lista->Count(); ++i) {
        const widgets::ListItem it = lista->Item(i);
        l << QStringList{it.Key(), w.lstCodici()->item(i - 1)->text(), it.SubItem(1), it.SubItem(2),
                         it.SubItem(3), it.SubItem(4)}
                 .join(u'|');
    }
    return l;
}

void Seleziona(Ricette& w, int riga)
{
    const widgets::ListItem it = w.ListView1()->Item(riga);
    w.ListView1()->setSelectedItem(it);
    w.ListView1_ItemClick(it);
}

// Answers the next Titoli dialog with a text (Enter) or Esc (null text).
void RispondiTitolo(const QString& testo)
{
    QTimer::singleShot(0, [testo] {
        auto* d = qobject_cast<Titoli*>(QApplication::activeModalWidget());
        QVERIFY(d);
        if (testo.isNull()) {
            QTest::keyClick(d->Text1, Qt::Key_Escape);
            return;
        }
        d->Text1->setText(testo);
        QTest::keyClick(d->Text1, Qt::Key_Return);
    });
}

QString Sigla(BancoRicette& b, int colonna)
{
    return b.valore(QStringLiteral("SELECT Sigla%1 FROM T_UnitaMisura WHERE Id_UnitaMisura = '010'").arg(colonna))
        .toString();
}

} // namespace

class TestIngredientiRicette : public QObject {
    Q_OBJECT
private slots:
    void init() { Finestre().svuota(); }

    void caricamentoMostraICalcoli()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        // 500 g at 2 a kilogram: cost 1, 0,002 a gram, 125 g a portion.
        QCOMPARE(w.lblPnl(ricetta::QtaImpiegata)->text(), QStringLiteral("500"));
        QCOMPARE(w.lblPnl(ricetta::CostoPorzione)->text(), QStringLiteral("0,25"));
        QCOMPARE(w.lblPnl(ricetta::CostoKg)->text(), QStringLiteral("2,00"));
        QCOMPARE(Righe(w), (QStringList{"T001|T001||||", QStringLiteral("0001I%1|I%1|500|%2|100,00|1,000")
                                                              .arg(c.pomodoro).arg(Sigla(c, 2))}));
        QVERIFY(!w.ui().cmdApplica->isEnabled());
    }

    void sceltaDelProdotto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("prodotto");   // description resolved, "" message 6
        QTest::newRow("descrizione esatta") << "POMODORO" << "POMODORO";
        QTest::newRow("esatta senza maiuscole") << "pomodoro" << "POMODORO";
        QTest::newRow("contenuta in una sola") << "PELAT" << "POMODORO PELATO";
        QTest::newRow("contenuta in due") << "POMOD" << "";
        QTest::newRow("nessuna") << "MELANZANA" << "";
        QTest::newRow("jolly") << "UO?A" << "UOVA";
        QTest::newRow("modello non valido") << "[UOVA" << "";
    }
    void sceltaDelProdotto()
    {
        QFETCH(QString, testo);
        QFETCH(QString, prodotto);
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        Scegli(w, QStringLiteral("UOVA"));
        const QString prima = w.ui().lblIng->text();
        Scegli(w, testo);
        if (prodotto.isEmpty()) {
            QVERIFY(c.boxCon(TestoMessaggio(6)));
            QCOMPARE(w.ui().lblIng->text(), prima);
            QCOMPARE(w.ui().cboIng->currentText(), testo);
        } else {
            QVERIFY(c.boxes.isEmpty());
            QCOMPARE(w.ui().cboIng->currentText(), prodotto);
            QCOMPARE(c.valore("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?",
                              {w.ui().lblIng->text().toLongLong()}).toString(), prodotto);
        }
    }

    // Two products of one name (a copy renamed back, in other letters with
    // a trailing blank; another supplier, another price): typed, the picker
    // names both apart and takes neither; its list shows them apart and the
    // entry picked is the product the row takes, whatever the order of the
    // keys. The same for the recommended wine.
    void prodottiOmonimi_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::newRow("stesse lettere") << "BURRO";
        QTest::newRow("altre maiuscole") << "burro";
        QTest::newRow("spazio in coda") << "Burro ";
    }
    void prodottiOmonimi()
    {
        QFETCH(QString, digitato);
        Cucina c;
        const qint64 burro = c.prodotto({{"Descrizione", "BURRO"}, {"Prezzo", 8.0}});
        const qint64 copia = c.prodotto({{"Descrizione", "Burro "}, {"Prezzo", 6.0}});
        c.inserisci("Fornitori", {{"Codice", 3}, {"Descrizione", "Caseificio Bianchi"}});
        c.inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", copia}, {"ext_CodFornitore", 3}});
        const QString primo = TestoMessaggio(MsgProdottoDistinto)
                                  .arg(QStringLiteral("BURRO"), QString::number(burro), TestoMessaggio(MsgNessuno),
                                       QStringLiteral("8,00"));
        const QString secondo = TestoMessaggio(MsgProdottoDistinto)
                                    .arg(ValoreMostrato(QStringLiteral("Burro ")), QString::number(copia),
                                         QStringLiteral("Caseificio Bianchi"), QStringLiteral("6,00"));
        Ricette w;
        Apri(w, c.ricetta);
        Scegli(w, QStringLiteral("UOVA"));
        const QString prima = w.ui().lblIng->text();
        c.boxes.clear();

        Scegli(w, digitato);
        QCOMPARE(c.boxes.size(), 1);
        QCOMPARE(c.boxes.first().testo, TestoMessaggio(MsgProdottiStessoNome)
                                            .arg(digitato.trimmed(), primo + QStringLiteral("; ") + secondo));
        QCOMPARE(w.ui().lblIng->text(), prima);

        // The list shows them apart; the second entry picked is the copy.
        c.boxes.clear();
        w.ui().cboIng->setEditText(QStringLiteral("bur"));
        emit w.ui().cboIng->Change();
        w.cboIng_DropDown();
        QStringList voci;
        for (int i = 0; i < w.ui().cboIng->count(); ++i)
            voci << w.ui().cboIng->itemText(i);
        QCOMPARE(voci, (QStringList{primo, secondo}));
        w.ui().cboIng->setListIndex(1);
        w.cboIng_LostFocus();
        QVERIFY(c.boxes.isEmpty());
        QCOMPARE(w.ui().lblIng->text(), QString::number(copia));
        QCOMPARE(w.ui().cboIng->currentText().trimmed(), QStringLiteral("Burro"));
        // left again with the name the pick put there: still the copy
        w.cboIng_LostFocus();
        QVERIFY(c.boxes.isEmpty());
        QCOMPARE(w.ui().lblIng->text(), QString::number(copia));
        w.ui().txtI->setText(QStringLiteral("200"));
        w.SSCommand2_Click(0);
        QVERIFY(Righe(w).join('\n').contains(QStringLiteral("|I%1|200|").arg(copia)));
        QVERIFY(!Righe(w).join('\n').contains(QStringLiteral("|I%1|").arg(burro)));
    }

    void elencoDelProdotto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("voci");
        QTest::newRow("una lettera: inizio") << "P" << QStringList{"POMODORO", "POMODORO PELATO"};
        QTest::newRow("una lettera che sta dentro") << "E" << QStringList{};
        QTest::newRow("due lettere: ovunque") << "EL" << QStringList{"POMODORO PELATO"};
        QTest::newRow("asterisco") << "S*O" << QStringList{"SALE GROSSO"};
        QTest::newRow("apice") << "'" << QStringList{};
        QTest::newRow("modello non valido") << "[PO" << QStringList{};
    }
    void elencoDelProdotto()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, voci);
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        w.ui().cboIng->setEditText(testo);
        emit w.ui().cboIng->Change();
        w.cboIng_DropDown();
        QStringList trovate;
        for (int i = 0; i < w.ui().cboIng->count(); ++i)
            trovate << w.ui().cboIng->itemText(i).trimmed();
        QCOMPARE(trovate, voci);
        QCOMPARE(w.ui().cboIng->currentText(), testo);
    }

    // Typed with the keys, r then i, with a list already filled for "r": the
    // text stays "ri" (no inline completion turns it into "RICOTTA"), and
    // the list opened shows every product holding it.
    void sceltaTieneIlTesto()
    {
        Cucina c;
        c.prodotto({{"Descrizione", "RICOTTA"}, {"Prezzo", 5.0}});
        c.prodotto({{"Descrizione", "RISO CARNAROLI"}, {"Prezzo", 3.0}});
        c.prodotto({{"Descrizione", "FARINA DI RISO"}, {"Prezzo", 2.0}});
        Ricette w;
        Apri(w, c.ricetta);
        widgets::CodedCombo* cbo = PickerInVista(w);
        if (QTest::currentTestFailed())
            return;
        supporto::DigitaAttornoAllElenco(cbo, Qt::Key_R, Qt::Key_I, QStringLiteral("ri"));
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(cbo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(cbo->view()->isVisible(), supporto::Attesa());
        QStringList voci;
        for (int i = 0; i < cbo->count(); ++i)
            voci << cbo->itemText(i).trimmed();
        QCOMPARE(voci, (QStringList{"FARINA DI RISO", "RICOTTA", "RISO CARNAROLI"}));
        QCOMPARE(cbo->currentText(), QStringLiteral("ri"));
        QTest::keyClick(cbo->view(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!cbo->view()->isVisible(), supporto::Attesa());
        QCOMPARE(cbo->currentText(), QStringLiteral("ri"));
    }

    // A partial name typed and the arrow clicked: the list of the matching
    // products opens and nothing is looked up yet; the entry picked by the
    // mouse is the product the row gets.
    void elencoApertoDalMouse()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        widgets::CodedCombo* cbo = PickerInVista(w);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(cbo, QStringLiteral("POM"));
        supporto::ElencoAperto(cbo, c, {"POMODORO", "POMODORO PELATO"}, 1);
        if (QTest::currentTestFailed())
            return;
        w.ui().txtI->setFocus();
        QTest::keyClicks(w.ui().txtI, QStringLiteral("100"));
        w.SSCommand2_Click(0);
        QCOMPARE(c.testi(), QStringList());
        QCOMPARE(Righe(w).last().section(QLatin1Char('|'), 1, 1), QStringLiteral("I%1").arg(c.pelato));
    }

    // Aggiungi with a picker text the box was never left with: it is looked
    // up first, so the row is the product the box shows, never the one found
    // for an earlier text, and a text matching nothing says so.
    void aggiuntaSenzaLasciareLaScelta_data()
    {
        QTest::addColumn<QString>("prima");     // text looked up before, "" for none
        QTest::addColumn<QString>("digitato");  // then typed, the box not left
        QTest::addColumn<QString>("prodotto");  // the product of the row added, "" for none
        QTest::addColumn<int>("messaggio");     // the message shown, 0 for none
        QTest::newRow("name typed whole") << "" << "POMODORO PELATO" << "pelato" << 0;
        QTest::newRow("text changed after a lookup") << "POMODORO" << "UOVA" << "uova" << 0;
        QTest::newRow("same text as looked up") << "UOVA" << "UOVA" << "uova" << 0;
        QTest::newRow("nothing matches") << "POMODORO" << "ZUCCHERO" << "" << 6;
    }
    void aggiuntaSenzaLasciareLaScelta()
    {
        QFETCH(QString, prima);
        QFETCH(QString, digitato);
        QFETCH(QString, prodotto);
        QFETCH(int, messaggio);
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        const QStringList righePrima = Righe(w);
        if (!prima.isEmpty())
            Scegli(w, prima);
        w.ui().cboIng->setEditText(digitato);
        w.ui().txtI->setText(QStringLiteral("100"));
        w.SSCommand2_Click(0);
        if (messaggio)
            QCOMPARE(c.testi(), QStringList{TestoMessaggio(messaggio)});
        else
            QCOMPARE(c.testi(), QStringList());
        if (prodotto.isEmpty()) {
            QCOMPARE(Righe(w), righePrima);
            return;
        }
        const qint64 id = prodotto == QLatin1String("pelato") ? c.pelato : c.uova;
        QCOMPARE(Righe(w).size(), righePrima.size() + 1);
        QCOMPARE(Righe(w).last().section(QLatin1Char('|'), 1, 1), QStringLiteral("I%1").arg(id));
    }

    void aggiuntaDiRighe()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        Aggiungi(w, QStringLiteral("POMODORO"), QStringLiteral("1500"));
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("4"));
        const QString g = Sigla(c, 2);
        // Added after the last row; the second row of tomatoes gets 0002.
        QCOMPARE(Righe(w), (QStringList{
                               "T001|T001||||",
                               QStringLiteral("0001I%1|I%1|500|%2|22,73|1,000").arg(c.pomodoro).arg(g),
                               QStringLiteral("0002I%1|I%1|1.500|%2|68,18|3,000").arg(c.pomodoro).arg(g),
                               QStringLiteral("0001I%1|I%1|4|%2|9,09|24,000").arg(c.uova)
                                   .arg(c.valore("SELECT Sigla1 FROM T_UnitaMisura WHERE Id_UnitaMisura = '040'")
                                            .toString())}));
        QCOMPARE(w.lblPnl(ricetta::QtaImpiegata)->text(), QStringLiteral("2.200"));
        QVERIFY(w.ui().cmdApplica->isEnabled());
        QVERIFY(w.ui().cboIng->currentText().isEmpty() && w.ui().txtI->text().isEmpty());
        // A click on the first heading puts the next product row at the top.
        w.ListView1_ColumnClick(1);
        Aggiungi(w, QStringLiteral("PELAT"), QStringLiteral("100"));
        QCOMPARE(w.ListView1()->Item(1).Text(), QStringLiteral("POMODORO PELATO"));
        QCOMPARE(w.lstCodici()->item(0)->text(), QStringLiteral("I%1").arg(c.pelato));
        // The save stores what the rows show.
        QVERIFY(w.SaveRicetta());
        QCOMPARE(c.conta("SELECT COUNT(*) FROM Ingredienti WHERE Id_Ricetta = ?", {c.ricetta}), 4);
        QCOMPARE(c.valore("SELECT SUM(Quantita) FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?",
                          {c.ricetta, c.pomodoro}).toDouble(), 2.0);
        QCOMPARE(c.valore("SELECT QtaImpiegata FROM Ricette WHERE Id_Ricetta = ?", {c.ricetta}).toDouble(), 2300.0);
    }

    void aggiuntaRifiutata_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("prodotto");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<int>("messaggio");     // 0: nothing added, no box
        QTest::newRow("pezzi frazionari in chili") << 1 << "UOVA" << "1,5" << int(operazioni::MsgPezziInteri);
        QTest::newRow("nessuna quantità") << 0 << "POMODORO" << "" << 0;
    }
    void aggiuntaRifiutata()
    {
        QFETCH(int, um);
        QFETCH(QString, prodotto);
        QFETCH(QString, quantita);
        QFETCH(int, messaggio);
        Cucina c;
        G().Impostazioni.UM = qint16(um);
        Ricette w;
        Apri(w, c.ricetta);
        const QStringList prima = Righe(w);
        Aggiungi(w, prodotto, quantita);
        QCOMPARE(Righe(w), prima);
        if (messaggio)
            QVERIFY(c.boxCon(TestoMessaggio(messaggio)));
        else
            QVERIFY(c.boxes.isEmpty());
    }

    // A quantity the box does not take, typed or pasted into the strip's
    // box, then Aggiungi, or Modifica and Salva, clicked: refused naming
    // the box, the row and the archive as they were, in either display
    // unit. Beyond the box's range, no figure at all, a share of a gram,
    // or a row cost no figure holds.
    void quantitaRifiutataDallaCasella_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<bool>("modifica");     // through Modifica and Salva
        QTest::addColumn<QString>("digitato");  // keys typed; "^" in front: pasted
        QTest::addColumn<QString>("prezzo");    // the tomatoes' price per kg
        for (const bool modifica : {false, true}) {
            const char* via = modifica ? "modifica" : "aggiungi";
            QTest::addRow("%s: 9999999999 g", via) << 0 << modifica << "9999999999" << "2";
            QTest::addRow("%s: 9999999999 incollato in kg", via) << 1 << modifica << "^9999999999" << "2";
            QTest::addRow("%s: 1.000.0 in kg", via) << 1 << modifica << "^1.000.0" << "2";
            QTest::addRow("%s: 1.000.0 in g", via) << 0 << modifica << "^1.000.0" << "2";
            QTest::addRow("%s: 0,0001 kg", via) << 1 << modifica << "0,0001" << "2";
            QTest::addRow("%s: 0,0001 kg incollato in g", via) << 0 << modifica << "^0,0001" << "2";
            QTest::addRow("%s: costo oltre il massimo", via) << 1 << modifica << "900000000" << "5";
        }
    }
    void quantitaRifiutataDallaCasella()
    {
        QFETCH(int, um);
        QFETCH(bool, modifica);
        QFETCH(QString, digitato);
        QFETCH(QString, prezzo);
        Cucina c;
        G().Impostazioni.UM = qint16(um);
        c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Prodotto = ?"),
                       QVariantList{prezzo.toDouble(), c.pomodoro});
        Ricette w;
        Apri(w, c.ricetta);
        supporto::MostraAttiva(w);
        w.ui().SSTab1->setCurrentIndex(1);
        const QStringList prima = Righe(w);
        const QVariantList archivio = Riga(c, QStringLiteral("SELECT Id_Prodotto, Quantita FROM Ingredienti "
                                                             "WHERE Id_Ricetta = ? ORDER BY Posizione"),
                                           {c.ricetta});
        QLineEdit* quantita = w.ui().txtI;
        if (modifica) {
            // the row clicked in the list, as the cook picks it
            w.ListView1()->setFocus();
            const widgets::ListItem riga = w.ListView1()->Item(2);
            w.ListView1()->setSelectedItem(riga);
            emit w.ListView1()->ItemClick(riga);
            QTRY_VERIFY_WITH_TIMEOUT(w.SSCommand2(1)->isEnabled(), supporto::Attesa());
            QTest::mouseClick(w.SSCommand2(1), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(w.ModalitaIngrediente(), QStringLiteral("S"), supporto::Attesa());
        } else {
            Scegli(w, QStringLiteral("POMODORO"));
        }
        quantita->setFocus();
        quantita->selectAll();
        if (digitato.startsWith(QLatin1Char('^'))) {
            QApplication::clipboard()->setText(digitato.mid(1));
            QTest::keyClick(quantita, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(quantita, digitato);
        }
        QPushButton* bottone = w.SSCommand2(modifica ? 3 : 0);
        if (bottone->isEnabled())
            QTest::mouseClick(bottone, Qt::LeftButton);
        // Refused by the box's name, whether the box or the button refused it.
        const QString nome = CasellaNumero::NomeCasella(quantita);
        QVERIFY(!nome.isEmpty());
        QVERIFY2(c.boxCon(QStringLiteral("«%1»").arg(nome)), qPrintable(c.testi().join(u'\n')));
        QCOMPARE(Righe(w), prima);
        QVERIFY(w.SaveRicetta());
        QCOMPARE(Riga(c, QStringLiteral("SELECT Id_Prodotto, Quantita FROM Ingredienti "
                                        "WHERE Id_Ricetta = ? ORDER BY Posizione"),
                      {c.ricetta}),
                 archivio);
    }

    void eliminaPoiAggiungiConStrisciaVuota()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("2"));
        Seleziona(w, 3);
        w.SSCommand2_Click(2);
        QCOMPARE(w.ListView1()->Count(), 2);
        // Elimina brings Aggiungi back whatever the strip holds; with an
        // empty strip it adds nothing, not a row of the last product.
        QVERIFY(w.SSCommand2(0)->isEnabled());
        w.SSCommand2_Click(0);
        QCOMPARE(w.ListView1()->Count(), 2);
        QCOMPARE(w.lstCodici()->count(), 2);
        // Deleting every row empties the list and appends the next one.
        Seleziona(w, 1);
        w.SSCommand2_Click(2);
        Seleziona(w, 1);
        w.SSCommand2_Click(2);
        QCOMPARE(w.ListView1()->Count(), 0);
        QVERIFY(!w.SSCommand2(1)->isEnabled() && !w.SSCommand2(2)->isEnabled());
        QCOMPARE(w.PosizioneInserimento(), 1);
        QCOMPARE(w.lblPnl(ricetta::CostoPorzione)->text(), QStringLiteral("0"));
        Aggiungi(w, QStringLiteral("PELAT"), QStringLiteral("250"));
        QCOMPARE(Righe(w).size(), 1);
    }

    void modificaESalva()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 3 WHERE Id_Prodotto = ?"), QVariantList{c.pomodoro});
        Seleziona(w, 2);
        w.SSCommand2_Click(1);
        QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("S"));
        QCOMPARE(w.ui().txtI->text(), QStringLiteral("500"));
        QVERIFY(!w.ListView1()->isEnabled());
        QVERIFY(!w.SSSuGiu(0)->isEnabled() && !w.SSSuGiu(1)->isEnabled());
        w.ui().txtI->setText(QStringLiteral("1000"));
        w.SSCommand2_Click(3);
        QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("A"));
        // Quantity and cost (at the current price) change; key and code stay.
        QCOMPARE(Righe(w).at(1), QStringLiteral("0001I%1|I%1|1.000|%2|100,00|3,000").arg(c.pomodoro).arg(Sigla(c, 2)));
        QCOMPARE(w.lblPnl(ricetta::QtaImpiegata)->text(), QStringLiteral("1.000"));
        QVERIFY(w.ListView1()->isEnabled());
    }

    void spostamenti()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("2"));
        Seleziona(w, 1);
        QVERIFY(!w.SSSuGiu(0)->isEnabled() && w.SSSuGiu(1)->isEnabled());
        Seleziona(w, 3);
        QVERIFY(w.SSSuGiu(0)->isEnabled() && !w.SSSuGiu(1)->isEnabled());
        Seleziona(w, 2);
        QTest::mouseClick(w.SSSuGiu(0), Qt::LeftButton);
        QCOMPARE(w.lstCodici()->item(0)->text(), QStringLiteral("I%1").arg(c.pomodoro));
        QCOMPARE(w.lstCodici()->item(1)->text(), QStringLiteral("T001"));
        QCOMPARE(w.ListView1()->SelectedItem().Index(), 1);
        QVERIFY(w.ui().cmdApplica->isEnabled());
        // Rows of one product out of their order: the next key is still new.
        Seleziona(w, 3);
        w.SSSuGiu_Click(0);
        w.SSSuGiu_Click(0);
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("1"));
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("1"));
        QCOMPARE(w.ListView1()->Count(), 5);
        QCOMPARE(w.lstCodici()->count(), 5);
    }

    // The move buttons show an arrow, greyed while the row cannot move that
    // way, and say what they do in the language in use.
    void frecceVisibili()
    {
        Cucina c;
        struct Italiano {
            ~Italiano()
            {
                G().Impostazioni.Lingua = QStringLiteral("Italiano");
                ImpostaLingua(G().DB);
            }
        } ritorno;
        Ricette w;
        Apri(w, c.ricetta);
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("2"));
        Seleziona(w, 1);
        QPushButton* su = w.SSSuGiu(0);
        QPushButton* giu = w.SSSuGiu(1);
        for (QPushButton* b : {su, giu})
            QVERIFY(!b->icon().pixmap(b->iconSize()).isNull());
        const QImage spento = su->icon().pixmap(su->iconSize()).toImage();
        const QImage acceso = giu->icon().pixmap(giu->iconSize()).toImage();
        Seleziona(w, 2);
        QVERIFY(su->isEnabled() && giu->isEnabled());
        QVERIFY(su->icon().pixmap(su->iconSize()).toImage() != spento);
        QCOMPARE(giu->icon().pixmap(giu->iconSize()).toImage(), acceso);
        QCOMPARE(su->toolTip(), QStringLiteral("Sposta su"));
        QCOMPARE(giu->toolTip(), QString::fromUtf8("Sposta giù"));
        // Switched as the settings switch it: the texts, then the windows.
        G().Impostazioni.Lingua = QStringLiteral("English");
        ImpostaLingua(G().DB);
        AggiornaFinestre(QString(), true);
        QCOMPARE(su->toolTip(), QStringLiteral("Move up"));
        QCOMPARE(giu->toolTip(), QStringLiteral("Move down"));
    }

    void titoli()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        // After the last row: the title is appended.
        Seleziona(w, 2);
        RispondiTitolo(QStringLiteral("SALSA"));
        w.SSCommand3_Click();
        QCOMPARE(w.ListView1()->Count(), 3);
        QCOMPARE(w.ListView1()->Item(3).Text(), QStringLiteral("SALSA"));
        QCOMPARE(w.ListView1()->Item(3).Tag(), QStringLiteral("T"));
        Seleziona(w, 1);   // a title row: the title is edited
        RispondiTitolo(QStringLiteral("IMPASTO"));
        w.SSCommand3_Click();
        QCOMPARE(w.ListView1()->Item(1).Text(), QStringLiteral("IMPASTO"));
        QCOMPARE(w.ListView1()->Count(), 3);
        // A new title at position 3 over SALSA's "T003" gets a key of its own.
        Seleziona(w, 2);
        RispondiTitolo(QStringLiteral("PRIMA"));
        w.SSCommand3_Click();
        QCOMPARE(w.ListView1()->Item(3).Text(), QStringLiteral("PRIMA"));
        QCOMPARE(w.ListView1()->Count(), 4);
        QSet<QString> chiavi;
        for (int i = 1; i <= 4; ++i)
            chiavi.insert(w.ListView1()->Item(i).Key());
        QCOMPARE(chiavi.size(), 4);
        // A double click on a title row edits the title; on a product row
        // it opens the row for change.
        Seleziona(w, 1);
        RispondiTitolo(QStringLiteral("BASE"));
        w.ListView1_DblClick();
        QCOMPARE(w.ListView1()->Item(1).Text(), QStringLiteral("BASE"));
        QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("A"));
        Seleziona(w, 2);
        w.ListView1_DblClick();
        QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("S"));
        w.SSCommand2_Click(3);
        QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("A"));
        // Esc changes nothing; no recalculation followed any title.
        RispondiTitolo(QString());
        w.SSCommand3_Click();
        QCOMPARE(w.ListView1()->Count(), 4);
        QVERIFY(w.SaveRicetta());
        QCOMPARE(c.conta("SELECT COUNT(*) FROM Ingredienti_T WHERE Id_Ricetta = ?", {c.ricetta}), 3);
    }

    void cambioUnitaDiVisualizzazione()
    {
        Cucina c;
        c.db().Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = 1.5 WHERE Id_Ricetta = ?"), QVariantList{c.ricetta});
        const qint64 zero = c.prodotto({{"Descrizione", "ACQUA"}, {"Prezzo", 0.0}});
        c.inserisci("Ingredienti", {{"Id_Ricetta", c.ricetta}, {"Id_Prodotto", zero}, {"Quantita", 0.0},
                                    {"Posizione", 2}});
        c.inserisci("Ingredienti", {{"Id_Ricetta", c.ricetta}, {"Id_Prodotto", c.uova}, {"Quantita", 12},
                                    {"Posizione", 3}});
        Ricette w;
        Apri(w, c.ricetta);
        auto quantita = [&] {
            QStringList l;
            for (int i = 2; i <= 4; ++i)
                l << w.ListView1()->Item(i).SubItem(1) + u'|' + w.ListView1()->Item(i).SubItem(2);
            return l;
        };
        const QString g = Sigla(c, 2), kg = Sigla(c, 1);
        const QString nr = c.valore("SELECT Sigla1 FROM T_UnitaMisura WHERE Id_UnitaMisura = '040'").toString();
        const QStringList grammi{"1.500|" + g, "0|" + g, "12|" + nr};
        QCOMPARE(quantita(), grammi);
        w.AggiornaRicettaVideo(QStringLiteral("D"));
        QCOMPARE(quantita(), (QStringList{"1,500|" + kg, "0,000|" + kg, "12|" + nr}));
        G().Impostazioni.UM = 1;
        w.Aggiorna();   // the costs do not depend on the display
        QCOMPARE(w.ListView1()->Item(2).SubItem(4), QStringLiteral("3,000"));
        QCOMPARE(w.ListView1()->Item(4).SubItem(4), QStringLiteral("72,000"));
        QVERIFY(w.SaveRicetta());   // nothing changed: the stored quantities stay
        QCOMPARE(c.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?",
                          {c.ricetta, c.pomodoro}).toDouble(), 1.5);
        w.AggiornaRicettaVideo(QStringLiteral("M"));
        G().Impostazioni.UM = 0;
        QCOMPARE(quantita(), grammi);
    }

    // A product in each supplied unit, typed in the strip in either mode:
    // a counted unit (pieces, a pack, a bottle, a dozen) stores and costs
    // what was typed, shown as counted with its one symbol; a kilogram or
    // a litre is typed in grams (millilitres) in grams mode. The row, the
    // save and the recipe sheet read the same figure.
    void unoInOgniUnita_data()
    {
        QTest::addColumn<QString>("unita");
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<double>("archivio");
        const char* contate[] = {"040", "050", "060", "070", "080", "090", "100", "110", "120", "130",
                                 "140", "150", "160", "170"};
        for (const char* u : contate)
            for (int um : {0, 1})
                QTest::addRow("%s, %s", u, um ? "kilograms" : "grams") << u << um << "1" << "1" << 1.0;
        QTest::newRow("010, grams") << "010" << 0 << "500" << "500" << 0.5;
        QTest::newRow("010, kilograms") << "010" << 1 << "0,5" << "0,500" << 0.5;
        QTest::newRow("020, millilitres") << "020" << 0 << "500" << "500" << 0.5;
        QTest::newRow("020, litres") << "020" << 1 << "0,5" << "0,500" << 0.5;
        QTest::newRow("060, half a bottle, grams") << "060" << 0 << "0,5" << "0,500" << 0.5;
    }
    void unoInOgniUnita()
    {
        QFETCH(QString, unita);
        QFETCH(int, um);
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        QFETCH(double, archivio);
        Cucina c;
        G().Impostazioni.UM = qint16(um);
        const qint64 prova = c.prodotto({{"Descrizione", "PROVA"}, {"Prezzo", 6.0}, {"Id_UnitaMisura", unita},
                                         {"PesoRiferimento", unita == QLatin1String("010") ? QVariant() : QVariant(0.5)}});
        const QString sigla1 = c.valore("SELECT Sigla1 FROM T_UnitaMisura WHERE Id_UnitaMisura = ?", {unita}).toString();
        const QString sigla2 = c.valore("SELECT Sigla2 FROM T_UnitaMisura WHERE Id_UnitaMisura = ?", {unita}).toString();
        QVERIFY(!sigla1.isEmpty());
        const QString sigla = (um == 0 && sigla1 != sigla2) ? sigla2 : sigla1;
        Ricette w;
        Apri(w, c.ricetta);
        Scegli(w, QStringLiteral("PROVA"));
        QCOMPARE(w.ui().lblUM->text(), sigla);
        w.ui().txtI->setText(digitato);
        w.SSCommand2_Click(0);
        int riga = 0;
        for (int i = 1; i <= w.ListView1()->Count(); ++i)
            if (w.ListView1()->Item(i).Text() == QLatin1String("PROVA"))
                riga = i;
        QVERIFY(riga > 0);
        QCOMPARE(w.ListView1()->Item(riga).SubItem(1), mostrato);
        QCOMPARE(w.ListView1()->Item(riga).SubItem(2), sigla);
        QCOMPARE(vb::CDbl(w.ListView1()->Item(riga).SubItem(4)), 6 * archivio);
        QVERIFY(w.SaveRicetta());
        QCOMPARE(c.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?",
                          {c.ricetta, prova}).toDouble(), archivio);
        // the recipe sheet shows the stored row as the window does
        const FoglioRicetta foglio = LeggiFoglio(QString::number(c.ricetta), false);
        bool trovata = false;
        for (const RigaFoglio& r : foglio.righe)
            if (r.testo == QLatin1String("PROVA")) {
                trovata = true;
                QCOMPARE(r.quantita, mostrato);
                QCOMPARE(r.um, sigla);
                QCOMPARE(vb::CDbl(r.costo), 6 * archivio);
            }
        QVERIFY(trovata);
        G().Impostazioni.UM = 0;
    }

    // The unit setting changed while a recipe is open: the rows, the
    // shares' grid and the strip show the new unit at once, and a quantity
    // typed in the strip keeps its figure, so Aggiungi stores what the cook
    // typed.
    void cambioUnitaConStriscia()
    {
        Cucina c;
        G().Impostazioni.UM = 0;
        Ricette w;
        Apri(w, c.ricetta);
        Scegli(w, QStringLiteral("POMODORO PELATO"));
        w.ui().txtI->setText(QStringLiteral("250"));
        QCOMPARE(w.ui().lblUM->text(), Sigla(c, 2));
        w.AggiornaRicettaVideo(QStringLiteral("D"));
        G().Impostazioni.UM = 1;
        QCOMPARE(w.ui().lblUM->text(), Sigla(c, 1));
        QCOMPARE(w.ui().txtI->text(), QStringLiteral("0,25"));
        QCOMPARE(w.ui().grdIngPerc->TextMatrix(2, 2), QStringLiteral("0,500"));
        QCOMPARE(w.ui().grdIngPerc->TextMatrix(2, 3), Sigla(c, 1));
        w.SSCommand2_Click(0);
        QVERIFY(w.SaveRicetta());
        QCOMPARE(c.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?",
                          {c.ricetta, c.pelato}).toDouble(), 0.25);
        G().Impostazioni.UM = 0;
    }

    void aggiornaDaiPrezziCorrenti()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 8 WHERE Id_Prodotto = ?"), QVariantList{c.pomodoro});
        G().DatiCaricati = true;
        w.Aggiorna();
        QCOMPARE(w.ListView1()->Item(2).SubItem(4), QStringLiteral("4,000"));
        QCOMPARE(w.lblPnl(ricetta::CostoKg)->text(), QStringLiteral("8,00"));
        QCOMPARE(w.ListView1()->Item(1).SubItem(4), QString());
        QVERIFY(G().DatiCaricati);
        // The window refresh reaches it by name.
        c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 4 WHERE Id_Prodotto = ?"), QVariantList{c.pomodoro});
        Finestre().chiama(QStringLiteral("Ricette"), proc::Aggiorna);
        QCOMPARE(w.lblPnl(ricetta::CostoKg)->text(), QStringLiteral("4,00"));
    }

    void ricalcoloIncrociato()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        G().Impostazioni.Fisso = 0;
        w.txt1(ricetta::Porzioni)->setText(QStringLiteral("2"));
        w.txt1_KeyUp(ricetta::Porzioni);
        QCOMPARE(w.txt1(ricetta::PesoOttenuto)->text(), QStringLiteral("250"));
        // 1 on 250 g: 0,004 a gram, 125 g a portion.
        QCOMPARE(w.lblPnl(ricetta::CostoPorzione)->text(), QStringLiteral("0,50"));
        w.txt1(ricetta::PrezzoVPorzione)->setText(QStringLiteral("2"));
        w.txt1_KeyUp(ricetta::PrezzoVPorzione);
        QCOMPARE(w.txt1(ricetta::DoruVaze)->text(), QStringLiteral("25,00"));
        QCOMPARE(w.txt1(ricetta::PrezzoVPorzione)->text(), QStringLiteral("2"));
        QVERIFY(w.ui().cmdApplica->isEnabled());
    }

    void riparametra()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        w.ui().TxtIRip->setText(QStringLiteral("4"));
        QVERIFY(!w.ui().SSCommand5->isEnabled());
        w.ui().TxtIRip->setText(QStringLiteral("6"));
        QVERIFY(w.ui().SSCommand5->isEnabled());
        w.SSCommand5_Click();
        QCOMPARE(w.ListView1()->Item(2).SubItem(1), QStringLiteral("750"));
        QCOMPARE(w.ListView1()->Item(2).SubItem(4), QStringLiteral("1,500"));
        QCOMPARE(w.txt1(ricetta::Porzioni)->text(), QStringLiteral("6"));
        QCOMPARE(w.lblPnl(ricetta::QtaImpiegata)->text(), QStringLiteral("750"));
        QVERIFY(w.ui().TxtIRip->text().isEmpty() && !w.ui().SSCommand5->isEnabled());
        QVERIFY(w.ui().cmdApplica->isEnabled());
        // From no portions: a message and no change.
        w.txt1(ricetta::Porzioni)->clear();
        w.ui().TxtIRip->setText(QStringLiteral("8"));
        w.SSCommand5_Click();
        QVERIFY(c.boxCon(TestoMessaggio(operazioni::MsgRiparametraPorzioni)));
        QCOMPARE(w.ListView1()->Item(2).SubItem(1), QStringLiteral("750"));
    }

    // A rescale typed and clicked whose quantities would go beyond what a
    // figure holds is refused naming the rescale box and the product, with
    // no row, box or stored figure changed.
    void riparametraOltre()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        supporto::MostraAttiva(w);
        w.ui().SSTab1->setCurrentIndex(1);
        const QStringList prima = Righe(w);
        const QVariantList archivio = Riga(c, QStringLiteral("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ?"),
                                           {c.ricetta});
        QLineEdit* obiettivo = w.ui().TxtIRip;
        MostraControllo(obiettivo);
        QTRY_VERIFY_WITH_TIMEOUT(obiettivo->hasFocus(), supporto::Attesa());
        QTest::keyClicks(obiettivo, QStringLiteral("999999999"));
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().SSCommand5->isEnabled(), supporto::Attesa());
        QTest::mouseClick(w.ui().SSCommand5, Qt::LeftButton);
        QVERIFY2(c.boxCon(QStringLiteral("«%1»").arg(CasellaNumero::NomeCasella(obiettivo)))
                     && c.boxCon(QStringLiteral("«POMODORO»")),
                 qPrintable(c.testi().join(u'\n')));
        QCOMPARE(Righe(w), prima);
        QCOMPARE(w.txt1(ricetta::Porzioni)->text(), QStringLiteral("4"));
        QVERIFY(w.SaveRicetta());
        QCOMPARE(Riga(c, QStringLiteral("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ?"), {c.ricetta}),
                 archivio);
    }

    // A rescale to 0 (no portions, or a base recipe's final weight of 0) is
    // refused by the rescale box's own words, from one up, the box named by
    // the caption beside it; no row, box or stored figure changes.
    void riparametraAZero_data()
    {
        QTest::addColumn<bool>("base");
        QTest::newRow("dish") << false;
        QTest::newRow("base recipe") << true;
    }
    void riparametraAZero()
    {
        QFETCH(bool, base);
        Cucina c;
        if (base) {
            c.db().Execute(QStringLiteral("UPDATE Classificazioni SET Id_Portata = '200', Base = '1' WHERE Id_Ricetta = ?"),
                           QVariantList{c.ricetta});
            c.db().Execute(QStringLiteral("UPDATE Ricette SET Porzioni = NULL, PesoOttenuto = 1000 WHERE Id_Ricetta = ?"),
                           QVariantList{c.ricetta});
        }
        Ricette w;
        Apri(w, c.ricetta);
        supporto::MostraAttiva(w);
        w.ui().SSTab1->setCurrentIndex(1);
        const QStringList prima = Righe(w);
        const QString porzioni = w.txt1(ricetta::Porzioni)->text();
        const QString peso = w.txt1(ricetta::PesoOttenuto)->text();
        QLineEdit* obiettivo = w.ui().TxtIRip;
        MostraControllo(obiettivo);
        QTRY_VERIFY_WITH_TIMEOUT(obiettivo->hasFocus(), supporto::Attesa());
        QTest::keyClicks(obiettivo, QStringLiteral("0"));
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().SSCommand5->isEnabled(), supporto::Attesa());
        c.boxes.clear();
        QTest::mouseClick(w.ui().SSCommand5, Qt::LeftButton);
        const QString nome = CasellaNumero::NomeCasella(obiettivo);
        // the caption beside it after its frame's: the header holds a box
        // of the same caption, which a refusal must not be taken for
        QCOMPARE(nome, TestoMessaggio(operazioni::MsgNomeRiparametra)
                           .arg(PulisciDidascalia(w.ui().FrmRiparametra->title()),
                                PulisciDidascalia(TestoMessaggio(base ? 389 : 390))));
        QVERIFY(nome != CasellaNumero::NomeCasella(w.txt1(base ? ricetta::PesoOttenuto : ricetta::Porzioni)));
        QVERIFY2(c.boxCon(TestoMessaggio(964).arg(nome, QStringLiteral("1"), QStringLiteral("999.999.999"))),
                 qPrintable(c.testi().join(u'\n')));
        QCOMPARE(Righe(w), prima);
        QCOMPARE(w.txt1(ricetta::Porzioni)->text(), porzioni);
        QCOMPARE(w.txt1(ricetta::PesoOttenuto)->text(), peso);
        QCOMPARE(obiettivo->text(), QStringLiteral("0"));
    }

    void grigliaPercentuali()
    {
        Cucina c;
        c.inserisci("Ingredienti", {{"Id_Ricetta", c.ricetta}, {"Id_Prodotto", c.pelato}, {"Quantita", 0.5},
                                    {"Posizione", 2}});
        Ricette w;
        Apri(w, c.ricetta);
        widgets::CellGrid* g = w.ui().grdIngPerc;
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(0, 4), w.ListView1()->ColumnText(4));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("50,00"));
        QVERIFY(!g->CellEditable(1, 4) && g->CellEditable(2, 4));
        QCOMPARE(w.ui().lblTotPerc->text(), QStringLiteral("100"));
        QVERIFY(w.ui().SSCommand6->isEnabled());
        g->setTextMatrix(2, 4, QStringLiteral("25"));
        w.CalcolaTotPerc();
        QVERIFY(!w.ui().SSCommand6->isEnabled());
        // Leaving a share cell gives it two decimals and updates the total.
        g->setActiveCell(3, 4);
        g->setTextMatrix(3, 4, QStringLiteral("74,5"));
        g->setActiveCell(2, 4);
        QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("74,50"));
        QCOMPARE(w.ui().lblTotPerc->text(), QStringLiteral("99,5"));
        QVERIFY(!w.ui().SSCommand6->isEnabled());
        g->setTextMatrix(3, 4, QStringLiteral("75"));
        w.CalcolaTotPerc();
        QVERIFY(w.ui().SSCommand6->isEnabled());
        w.RicalcolaQuantitaiIngredienti();
        // 1000 g of gross weight: 250 g and 750 g.
        QCOMPARE(w.ListView1()->Item(2).SubItem(1), QStringLiteral("250"));
        QCOMPARE(w.ListView1()->Item(3).SubItem(1), QStringLiteral("750"));
        QCOMPARE(w.ListView1()->Item(3).SubItem(4), QStringLiteral("3,000"));
        QCOMPARE(w.ListView1()->Item(3).SubItem(3), QStringLiteral("75,00"));
        QVERIFY(w.ui().cmdApplica->isEnabled());
    }

    void grigliaTuttoONiente()
    {
        Cucina c;
        c.inserisci("Ingredienti", {{"Id_Ricetta", c.ricetta}, {"Id_Prodotto", c.sale}, {"Quantita", 2},
                                    {"Posizione", 2}});
        Ricette w;
        Apri(w, c.ricetta);
        widgets::CellGrid* g = w.ui().grdIngPerc;
        g->setTextMatrix(2, 4, QStringLiteral("90"));
        g->setTextMatrix(3, 4, QStringLiteral("10"));
        const QStringList prima = Righe(w);
        w.RicalcolaQuantitaiIngredienti();
        // The salt, counted without a weight, keeps its quantity and is
        // named; the weighed row is worked out from its share all the same.
        QVERIFY(c.boxCon(QStringLiteral("SALE GROSSO")));
        const QStringList dopo = Righe(w);
        QCOMPARE(dopo.size(), prima.size());
        QCOMPARE(dopo.last().section(u'|', 0, 3), prima.last().section(u'|', 0, 3));
        QVERIFY2(dopo.at(1).section(u'|', 2, 3) == QStringLiteral("450|gr"), qPrintable(dopo.at(1)));
    }

    void filtroQuantita_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        // un separatore rifiutato porta via tutta la voce e i tasti battuti
        // subito dopo: la casella torna com'era (vuota)
        QTest::newRow("grammi: niente separatori") << 0 << "1,5.0a" << "";
        QTest::newRow("chili: il punto è una virgola") << 1 << "0.25" << "0,25";
        QTest::newRow("chili: una virgola sola") << 1 << "1,2,5x" << "";
    }
    void filtroQuantita()
    {
        QFETCH(int, um);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        Cucina c;
        G().Impostazioni.UM = qint16(um);
        Ricette w;
        Apri(w, c.ricetta);
        w.ui().txtPerc->setText(QStringLiteral("10"));
        QTest::keyClicks(w.ui().txtI, tasti);
        QCOMPARE(w.ui().txtI->text(), testo);
        QCoreApplication::processEvents();
        // A key that passed empties the percentage box.
        QVERIFY(w.ui().txtPerc->text().isEmpty());
    }

    // The percentage box takes typing while a line is modified: each key
    // that types into it fills the quantity from the share of the recipe's
    // weight; a key that types nothing leaves the quantity as it is.
    void casellaPercentuale()
    {
        Cucina c;
        Ricette w;
        Apri(w, c.ricetta);
        Aggiungi(w, QStringLiteral("UOVA"), QStringLiteral("2"));
        auto modifica = [&](const QString& nome) {
            for (int i = 1; i <= w.ListView1()->Count(); ++i)
                if (w.ListView1()->Item(i).Text().contains(nome)) {
                    Seleziona(w, i);
                    w.SSCommand2_Click(1);
                }
            QCOMPARE(w.ModalitaIngrediente(), QStringLiteral("S"));
            QVERIFY(!w.ui().txtPerc->isReadOnly());
            w.ui().txtPerc->clear();
        };
        // 10 % of 500 g of tomatoes and two eggs of 50 g
        modifica(QStringLiteral("POMODORO"));
        QTest::keyClicks(w.ui().txtPerc, QStringLiteral("10"));
        QCOMPARE(w.ui().txtI->text(), QStringLiteral("60"));
        w.ui().txtI->setText(QStringLiteral("7"));
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Tab})
            QTest::keyClick(w.ui().txtPerc, k);
        QCOMPARE(w.ui().txtI->text(), QStringLiteral("7"));
        w.SSCommand2_Click(3);
        // eggs are counted: a share of the weight gives no count
        modifica(QStringLiteral("UOVA"));
        w.ui().txtI->clear();
        QTest::keyClicks(w.ui().txtPerc, QStringLiteral("10"));
        QVERIFY(w.ui().txtI->text().isEmpty());
    }
    // The strip's quantity caption says when the quantity is a gross weight,
    // and it and the percentage grid's headings read in the language in use,
    // following a switch while the window is open, and back.
    void didascalieNellaLingua_data()
    {
        QTest::addColumn<QString>("prodotto");
        QTest::addColumn<QString>("italiano");
        QTest::addColumn<QString>("inglese");
        QTest::newRow("by the kilo: gross weight") << "POMODORO" << "Quantità (peso lordo)" << "Quantity (gross weight)";
        QTest::newRow("in pieces") << "UOVA" << "Quantità" << "Quantity";
    }
    void didascalieNellaLingua()
    {
        QFETCH(QString, prodotto);
        QFETCH(QString, italiano);
        QFETCH(QString, inglese);
        Cucina c;
        const auto lingua = [](const char* l) {
            G().Impostazioni.Lingua = QLatin1String(l);
            ImpostaLingua(G().DB);
            supporto::Assestato();   // the captions the window writes after the refresh
        };
        struct Italiano {
            ~Italiano()
            {
                G().Impostazioni.Lingua = QStringLiteral("Italiano");
                ImpostaLingua(G().DB);
            }
        } ritorno;
        lingua("Italiano");
        Ricette w;
        Apri(w, c.ricetta);
        Scegli(w, prodotto);
        QLabel* quantita = w.findChild<QLabel*>(QStringLiteral("Label1_1"));
        QVERIFY(quantita);
        const widgets::CellGrid* griglia = w.ui().grdIngPerc;
        const QStringList titoliIt{"Descrizione ingrediente", "Quantità", "UM", "Perc. %"};
        const QStringList titoliEn{"Ingredient", "Quantity", "Unit", "Perc. %"};
        const auto titoli = [griglia] {
            QStringList t;
            for (int c = 1; c <= 4; ++c)
                t << griglia->TextMatrix(0, c);
            return t;
        };
        QCOMPARE(quantita->text(), italiano);
        QCOMPARE(titoli(), titoliIt);
        lingua("English");
        QCOMPARE(quantita->text(), inglese);
        QCOMPARE(titoli(), titoliEn);
        // A product picked in English reads English at once.
        Scegli(w, prodotto);
        QCOMPARE(quantita->text(), inglese);
        lingua("Italiano");
        QCOMPARE(quantita->text(), italiano);
        QCOMPARE(titoli(), titoliIt);
    }
};

QTEST_MAIN(TestIngredientiRicette)
#include "tst_ingredientiricette.moc"
