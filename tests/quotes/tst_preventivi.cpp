// The quote window offscreen: the tree and the card, the rule of pending
// edits, new quotes with their menu from the picker, copies, deletes, the
// recipe hand-over, the key filter and the cross-update; and the picker.

#include "CucinaPreventivi.h"

#include "quotes/CostiPreventivo.h"
#include "quotes/Preventivi.h"
#include "quotes/SelMenu.h"

#include "platform/widgets/CodedItems.h"
#include "services/AlberoDettaglio.h"
#include "services/CasellaNumero.h"
#include "services/Formato.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Attese.h"
#include "support/MessaggiSorgente.h"
#include "support/StatoRegistrato.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using quotes::Preventivi;
using quotes::SelMenu;
using widgets::TreeNode;

namespace {

struct Banco {
    CucinaPreventivi a;
    std::unique_ptr<Preventivi> p;

    explicit Banco(const QString& altreRighe = QString())
        : a(altreRighe)
    {
        p = std::make_unique<Preventivi>();
        p->resize(1000, 640);
        p->show();
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
    }
    QLineEdit* box(int i) { return p->txt1(i); }
    void clicca(const QString& chiave)
    {
        const TreeNode n = p->TreeView1()->Node(chiave);
        p->TreeView1()->setSelectedItem(n);
        emit p->TreeView1()->NodeClick(n);
    }
    void scrivi(int i, const QString& testo)
    {
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClicks(box(i), testo);
    }
    QVariant valore(const QString& sql)
    {
        const QList<QVariantList> r = ArchivioSchede::righe(sql);
        return r.isEmpty() ? QVariant() : r.first().value(0);
    }
    int quote() { return valore(QStringLiteral("SELECT COUNT(*) FROM Preventivi")).toInt(); }
    // Runs `azione` on the picker once it is shown by the menu button; the
    // picker is closed in any case, so a failed check never leaves it open.
    void conPicker(const std::function<void(SelMenu*)>& azione)
    {
        auto* attesa = new QTimer(p.get());
        attesa->setInterval(10);
        int giri = 0;
        QObject::connect(attesa, &QTimer::timeout, p.get(), [this, attesa, azione, giri]() mutable {
            SelMenu* d = p->findChild<SelMenu*>();
            if (!d || !d->isVisible()) {
                if (++giri > 500) {
                    attesa->stop();
                    attesa->deleteLater();
                    QFAIL("the picker did not open");
                }
                return;
            }
            attesa->stop();
            attesa->deleteLater();
            azione(d);
            if (d->isVisible())
                d->reject();
        });
        attesa->start();
        p->cmdMenu()->click();
    }
    static void scegli(SelMenu* d, const QString& chiave)
    {
        const TreeNode n = d->TreeView1()->Node(chiave);
        d->TreeView1()->setSelectedItem(n);
        emit d->TreeView1()->NodeClick(n);
    }
};

QStringList testiNodi(widgets::KeyedTree* t)
{
    QStringList s;
    for (const TreeNode& n : t->Nodes())
        s << n.Key() + QLatin1Char('=') + n.Text();
    return s;
}

} // namespace

class TestPreventivi : public QObject {
    Q_OBJECT
private slots:
    void alberoEScheda()
    {
        Banco b;
        QCOMPARE(testiNodi(b.p->TreeView1()),
                 (QStringList{"Radice=Nuovo Preventivo", "M2=Aperitivo", "M3=Battesimo", "M1=Matrimonio Rossi"}));
        QCOMPARE(b.p->Modalita(), QString());
        QVERIFY(b.box(0)->isReadOnly());

        b.clicca(QStringLiteral("M1"));
        QCOMPARE(b.p->Modalita(), QStringLiteral("~UPD~"));
        QCOMPARE(b.box(0)->text(), QStringLiteral("Matrimonio Rossi"));
        QCOMPARE(b.box(9)->text(), QStringLiteral("01/06/2025"));
        QVERIFY(b.p->chk1()->isChecked());
        QCOMPARE(b.p->lblMenu()->text(), QStringLiteral("5"));
        QCOMPARE(b.p->lblTotCop()->text(), QStringLiteral("50"));
        QCOMPARE(b.p->lblMenuTload()->text(), QStringLiteral("M000020"));
        QCOMPARE(b.p->pnlMenu()->text(), QStringLiteral(" Pranzo di nozze"));
        QCOMPARE(b.p->ListView1()->Count(), 7);
        QVERIFY(!b.p->lblPnl(1)->text().isEmpty());
        QVERIFY(!b.p->lblPnl(9)->text().isEmpty());
        // loading is no edit
        QVERIFY(!b.p->cmdApplica()->isEnabled());
        QVERIFY(!b.p->cmdAnnulla()->isEnabled());
        QCOMPARE(b.p->RicettaSelezionata(), QStringLiteral("-1"));

        // a quote whose menu is gone: the marker, no lines, no results
        b.clicca(QStringLiteral("M2"));
        QCOMPARE(b.p->pnlMenu()->text(), QStringLiteral(" (MENU' ELIMINATO)  Menu cancellato"));
        QCOMPARE(b.p->ListView1()->Count(), 0);
        for (int i = 1; i <= 16; ++i)
            QCOMPARE(b.p->lblPnl(i)->text(), QString());
    }

    // Imported or older quotes without a name or a menu, or on a menu
    // without a type, are listed with the others and open on a click.
    void quotesWithEmptyKeys()
    {
        Banco b(QStringLiteral(
            "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (9, 'Senza tipo', NULL, 20);"
            "INSERT INTO Preventivi (Id_Preventivo, Descrizione, Id_Menu, DescrizioneMenu) VALUES"
            " (4, NULL, NULL, NULL), (5, 'Festa', 9, 'Senza tipo');"));
        widgets::KeyedTree* t = b.p->TreeView1();
        QCOMPARE(t->Count(), 6);
        b.clicca(QStringLiteral("M4"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.p->Modalita(), QStringLiteral("~UPD~"));
        QCOMPARE(b.box(0)->text(), QString());
        QCOMPARE(b.p->ListView1()->Count(), 0);
        b.clicca(QStringLiteral("M5"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.box(0)->text(), QStringLiteral("Festa"));
        QCOMPARE(b.p->pnlMenu()->text(), QStringLiteral(" Senza tipo"));
        b.clicca(QStringLiteral("M1"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.box(0)->text(), QStringLiteral("Matrimonio Rossi"));
    }

    void recipeHandOver_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("ricetta");
        QTest::newRow("group") << 1 << "-1";
        QTest::newRow("recipe") << 2 << "10";
        QTest::newRow("product") << 3 << "-1";
        QTest::newRow("recipe again in another group") << 6 << "10";
        QTest::newRow("product with a recipe's number") << 7 << "-1";
    }
    void recipeHandOver()
    {
        QFETCH(int, riga);
        QFETCH(QString, ricetta);
        Banco b;
        b.clicca(QStringLiteral("M1"));
        const widgets::ListItem item = b.p->ListView1()->Item(riga);
        b.p->ListView1()->setSelectedItem(item);
        emit b.p->ListView1()->ItemClick(item);
        QCOMPARE(b.p->RicettaSelezionata(), ricetta);
        QVariant letto;
        QVERIFY(Finestre().chiama(b.p.get(), proc::RicettaSelezionata, {}, &letto));
        QCOMPARE(letto.toString(), ricetta);
    }

    // Pending edits go into the quote shown, whatever leaves it.
    void editsSavedWhenLeaving_data()
    {
        QTest::addColumn<int>("come");   // 0 click, 1 ApriPreventivi, 2 the root, 3 New
        QTest::newRow("click") << 0;
        QTest::newRow("open by id") << 1;
        QTest::newRow("root") << 2;
        QTest::newRow("new") << 3;
    }
    void editsSavedWhenLeaving()
    {
        QFETCH(int, come);
        Banco b;
        b.clicca(QStringLiteral("M1"));
        b.scrivi(0, QStringLiteral("Matrimonio Rossi-Verdi"));
        QVERIFY(b.p->cmdApplica()->isEnabled());
        switch (come) {
        case 0: b.clicca(QStringLiteral("M3")); break;
        case 1: QVERIFY(b.p->ApriPreventivi(QStringLiteral("3"))); break;
        case 2: b.clicca(QStringLiteral("Radice")); break;
        default: b.p->Nuovo(); break;
        }
        QCOMPARE(b.valore(QStringLiteral("SELECT Descrizione FROM Preventivi WHERE Id_Preventivo = 1")).toString(),
                 QStringLiteral("Matrimonio Rossi-Verdi"));
        QCOMPARE(b.p->TreeView1()->Node(QStringLiteral("M1")).Text(), QStringLiteral("Matrimonio Rossi-Verdi"));
        QCOMPARE(b.p->Modalita(), come < 2 ? QStringLiteral("~UPD~") : QStringLiteral("~INS~"));
        QVERIFY(!b.p->cmdApplica()->isEnabled());
    }

    // Figures the window writes itself are never cut by the ten characters
    // its number boxes take for typing: amounts loaded from a quote (a fixed
    // cost of 123456789,12 showed "123456789," and was stored so by the next
    // Applica) and the final price the food cost gives.
    void figuresWrittenWhole()
    {
        Banco b(QStringLiteral(
            "INSERT INTO Preventivi (Id_Preventivo, Descrizione, AliquotaIva, PercDoruVaze, ImportoCostiFissi, "
            "CostoCoperto, Accettazione, Id_Menu, DescrizioneMenu) VALUES "
            "(4, 'Congresso', 10, 30, 123456789.12, 1234567890.5, 0, 5, 'Pranzo di nozze');"));
        b.clicca(QStringLiteral("M4"));
        QCOMPARE(quotes::NumeroCampo(b.box(5)->text()), 123456789.12);
        QCOMPARE(quotes::NumeroCampo(b.box(8)->text()), 1234567890.5);
        b.scrivi(0, QStringLiteral("Congresso medico"));
        QVERIFY2(b.p->cmdApplica_Click(), qPrintable(b.a.testi().join(QLatin1Char('|'))));
        QCOMPARE(b.valore(QStringLiteral("SELECT ImportoCostiFissi FROM Preventivi WHERE Id_Preventivo = 4")).toDouble(),
                 123456789.12);
        QCOMPARE(b.valore(QStringLiteral("SELECT CostoCoperto FROM Preventivi WHERE Id_Preventivo = 4")).toDouble(),
                 1234567890.5);

        // a food cost of one in a million makes a final price of millions
        b.clicca(QStringLiteral("M1"));
        const double costo = quotes::NumeroCampo(b.p->lblPnl(1)->text());
        const QString atteso =
            vb::Format(quotes::Dec2((costo / 100 * 10 + costo) * 1000000), QStringLiteral("###,##0.#0"));
        QVERIFY2(atteso.size() > 10, qPrintable(atteso));
        b.scrivi(3, QStringLiteral("0,0001"));
        QCOMPARE(b.box(8)->text(), atteso);
    }

    void refusedSaveKeepsTheQuote()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        b.scrivi(4, QStringLiteral("10"));
        b.scrivi(5, QStringLiteral("100"));
        b.a.azzera();
        b.clicca(QStringLiteral("M3"));
        QVERIFY(b.a.boxCon(QStringLiteral("E43")));
        QCOMPARE(b.p->IdCaricato(), QStringLiteral("1"));
        QCOMPARE(b.p->TreeView1()->SelectedItem().Key(), QStringLiteral("M1"));
        QCOMPARE(b.box(5)->text(), QStringLiteral("100"));
        QVERIFY(b.p->cmdApplica()->isEnabled());
        QVERIFY(b.valore(QStringLiteral("SELECT PercCostiFissi FROM Preventivi WHERE Id_Preventivo = 1")).isNull());
        // closing: Yes with the save still refused keeps the window open
        b.a.azzera();
        b.a.risposte << vbYes;
        QVERIFY(!b.p->close());
        // Cancel keeps it open too; No closes without saving
        b.a.risposte << vbCancel;
        QVERIFY(!b.p->close());
        b.a.risposte << vbNo;
        QVERIFY(b.p->close());
        QVERIFY(b.valore(QStringLiteral("SELECT PercCostiFissi FROM Preventivi WHERE Id_Preventivo = 1")).isNull());
    }

    void annullaAndCollapseKeepOrDropEdits()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        b.scrivi(0, QStringLiteral("Da scartare"));
        // closing the root with edits pending leaves the card as it is
        b.p->TreeView1()->Node(QStringLiteral("Radice")).setExpanded(false);
        QCOMPARE(b.box(0)->text(), QStringLiteral("Da scartare"));
        QVERIFY(b.p->cmdApplica()->isEnabled());
        b.p->cmdAnnulla()->click();
        QCOMPARE(b.box(0)->text(), QStringLiteral("Matrimonio Rossi"));
        QCOMPARE(b.p->IdCaricato(), QStringLiteral("1"));
        QVERIFY(!b.p->cmdApplica()->isEnabled());
        QVERIFY(!b.p->cmdAnnulla()->isEnabled());
        QCOMPARE(b.valore(QStringLiteral("SELECT Descrizione FROM Preventivi WHERE Id_Preventivo = 1")).toString(),
                 QStringLiteral("Matrimonio Rossi"));
    }

    void newQuoteWithItsMenu()
    {
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        QCOMPARE(b.p->Modalita(), QStringLiteral("~INS~"));
        QCOMPARE(b.box(3)->text(), QStringLiteral("28"));
        QCOMPARE(b.box(0)->text(), QString());
        QCOMPARE(b.p->ListView1()->Count(), 0);
        QVERIFY(!b.p->cmdApplica()->isEnabled());

        // no menu yet: message 136, the focus on the menu button, nothing stored
        b.scrivi(0, QStringLiteral("Comunione Neri"));
        b.a.azzera();
        QVERIFY(!b.p->cmdApplica_Click());
        QVERIFY(b.a.boxCon(QStringLiteral("E462")));
        QCOMPARE(b.quote(), 3);
        QVERIFY(b.p->cmdApplica()->isEnabled());

        b.conPicker([](SelMenu* d) {
            Banco::scegli(d, QStringLiteral("M5"));
            QVERIFY(d->cmdConferma()->isEnabled());
            d->cmdConferma()->click();
        });
        QCOMPARE(b.p->lblMenu()->text(), QStringLiteral("5"));
        QCOMPARE(b.p->lblTotCop()->text(), QStringLiteral("50"));
        QCOMPARE(b.p->pnlMenu()->text(), QStringLiteral(" Pranzo di nozze"));
        QCOMPARE(b.p->lblMenuTsave()->text(), QStringLiteral("M000020"));
        QCOMPARE(b.p->lblMenuDsave()->text(), QStringLiteral("Banchetto"));
        QCOMPARE(b.p->ListView1()->Count(), 7);
        QVERIFY(!b.p->lblPnl(3)->text().isEmpty());
        // a new quote takes the computed price with VAT as its final price
        QCOMPARE(b.box(8)->text(), b.p->lblPnl(3)->text());

        b.scrivi(9, QStringLiteral("150625"));
        b.a.azzera();
        QVERIFY(b.p->cmdApplica_Click());
        QCOMPARE(b.quote(), 4);
        const QString id = b.valore(QStringLiteral("SELECT Id_Preventivo FROM Preventivi WHERE Descrizione = 'Comunione Neri'")).toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(b.p->IdCaricato(), id);
        QCOMPARE(b.p->Modalita(), QStringLiteral("~UPD~"));
        QCOMPARE(b.p->TreeView1()->SelectedItem().Key(), QStringLiteral("M") + id);
        QCOMPARE(b.box(9)->text(), QStringLiteral("15/06/2025"));
        QCOMPARE(b.valore(QStringLiteral("SELECT DescrizioneMenu FROM Preventivi WHERE Id_Preventivo = ") + id).toString(),
                 QStringLiteral("Pranzo di nozze"));
        QVERIFY(!b.p->cmdApplica()->isEnabled());
    }

    // A default food cost of 0 (the configuration takes it) is no food
    // cost, read as the recipe window and the menu read it: a new quote
    // sells its menu at cost, VAT added, never at 0.
    void newQuoteAtNoDefaultFoodCost()
    {
        Banco b;
        G().Impostazioni.DoruVaze = 0;
        b.clicca(QStringLiteral("Radice"));
        QCOMPARE(b.box(3)->text(), QStringLiteral("0"));
        b.conPicker([](SelMenu* d) {
            Banco::scegli(d, QStringLiteral("M5"));
            d->cmdConferma()->click();
        });
        QCOMPARE(b.p->lblMenu()->text(), QStringLiteral("5"));
        b.scrivi(2, QStringLiteral("10"));
        b.box(0)->setFocus();
        const double costo = quotes::NumeroCampo(b.p->lblPnl(1)->text());
        QVERIFY2(costo > 0, qPrintable(b.p->lblPnl(1)->text()));
        // price per cover and per menu without VAT: the costs themselves
        QCOMPARE(b.p->lblPnl(13)->text(), b.p->lblPnl(1)->text());
        QCOMPARE(b.p->lblPnl(15)->text(), b.p->lblPnl(7)->text());
        QCOMPARE(quotes::NumeroCampo(b.p->lblPnl(3)->text()), costo + vb::Round(costo / 10, 2));
    }

    void finalPriceBelowThePriceAsks()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        // set without keys: no cross-update brings the food cost in step
        b.box(8)->setText(QStringLiteral("1"));
        b.scrivi(0, QStringLiteral("Sotto costo"));
        b.a.azzera();
        b.a.risposte << vbNo;
        QVERIFY(!b.p->cmdApplica_Click());
        QVERIFY(b.a.boxCon(QStringLiteral("E393")));
        QVERIFY(b.p->cmdApplica()->isEnabled());
        QCOMPARE(b.valore(QStringLiteral("SELECT Descrizione FROM Preventivi WHERE Id_Preventivo = 1")).toString(),
                 QStringLiteral("Matrimonio Rossi"));
        b.a.risposte << vbYes;
        QVERIFY(b.p->cmdApplica_Click());
        QCOMPARE(b.valore(QStringLiteral("SELECT CostoCoperto FROM Preventivi WHERE Id_Preventivo = 1")).toDouble(), 1.0);
    }

    // A final price the window wrote from a typed food cost is the price
    // with VAT it computes, to the cent, whatever the food cost; a food
    // cost it wrote from a typed final price can part from it by a cent of
    // rounding. Either is saved without a question.
    void windowFiguresAskNothing_data()
    {
        QTest::addColumn<int>("campo");
        QTest::newRow("food cost typed") << 3;
        QTest::newRow("final price typed") << 8;
    }
    void windowFiguresAskNothing()
    {
        QFETCH(int, campo);
        Banco b;
        b.clicca(QStringLiteral("M1"));
        b.scrivi(0, QStringLiteral("Prezzo della finestra"));
        auto percentuale = [](int i) {
            return QStringLiteral("%1,%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
        };
        if (campo == 3) {
            for (int i = 2000; i <= 9999; i += 37) {
                b.scrivi(campo, percentuale(i));
                QVERIFY2(quotes::NumeroCampo(b.p->lblPnl(3)->text()) == quotes::NumeroCampo(b.box(8)->text()),
                         qPrintable(percentuale(i) + ": " + b.p->lblPnl(3)->text() + " / " + b.box(8)->text()));
            }
        } else {
            bool trovato = false;
            for (int i = 2000; i <= 9999 && !trovato; i += 7) {
                b.scrivi(campo, percentuale(i));
                trovato = quotes::NumeroCampo(b.p->lblPnl(3)->text()) > quotes::NumeroCampo(b.box(8)->text());
            }
            QVERIFY2(trovato, "no figure parts from the computed price");
        }
        b.a.azzera();
        QVERIFY(b.p->cmdApplica_Click());
        QVERIFY(!b.a.boxCon(QStringLiteral("E393")));
        QVERIFY(!b.p->cmdApplica()->isEnabled());
    }

    void copyStaysOnTheSource()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        b.scrivi(1, QStringLiteral("Per la copia"));
        G().ModalitaCopia = true;
        const bool copiato = b.p->SavePreventivi();
        G().ModalitaCopia = false;
        QVERIFY(copiato);
        QCOMPARE(b.quote(), 4);
        QCOMPARE(b.p->IdCaricato(), QStringLiteral("1"));
        bool trovato = false;
        for (const TreeNode& n : b.p->TreeView1()->Nodes())
            trovato = trovato || n.Text() == QLatin1String("Copia di Matrimonio Rossi");
        QVERIFY(trovato);
        QCOMPARE(b.valore(QStringLiteral("SELECT Intestazione FROM Preventivi WHERE Descrizione = "
                                         "'Copia di Matrimonio Rossi'")).toString(),
                 QStringLiteral("Per la copia"));
        // the source keeps its edits pending: they are not stored in it
        QVERIFY(b.p->cmdApplica()->isEnabled());
        QCOMPARE(b.valore(QStringLiteral("SELECT Intestazione FROM Preventivi WHERE Id_Preventivo = 1")).toString(),
                 QStringLiteral("Gentili sposi Rossi"));
    }

    void deleteActsOnAQuoteOnly()
    {
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        b.a.azzera();
        b.p->Delete();
        QVERIFY(b.a.boxes.isEmpty());
        QCOMPARE(b.quote(), 3);

        b.clicca(QStringLiteral("M3"));
        b.a.risposte << vbNo;
        b.p->Delete();
        QCOMPARE(b.quote(), 3);
        b.a.risposte << vbYes;
        b.p->Delete();
        QCOMPARE(b.quote(), 2);
        QVERIFY(!b.p->TreeView1()->FindNode(QStringLiteral("M3")));
        // the quote above it is shown
        QCOMPARE(b.p->TreeView1()->SelectedItem().Key(), QStringLiteral("M2"));
        QCOMPARE(b.p->IdCaricato(), QStringLiteral("2"));
    }

    // A quote deleted by another session meanwhile: opening it names it as
    // the tree lists it; saving and deleting it say so in words.
    void quoteGoneMeanwhile()
    {
        Banco b;
        QStringList& testi = G().TestiMessaggi;
        while (testi.size() <= 1065)
            testi << QStringLiteral("E%1").arg(testi.size());
        testi[1065] = QStringLiteral("E1065 %1");
        const QString parole = TestoMessaggio(720);
        QCOMPARE(parole, QStringLiteral("E720"));
        const QString nomeTre = b.p->TreeView1()->Node(QStringLiteral("M3")).Text();
        QVERIFY(!nomeTre.isEmpty());
        const auto sparisce = [](const char* id) {
            QVERIFY(supporto::EseguiGrezzo(
                G().DB, QStringLiteral("DELETE FROM Preventivi WHERE Id_Preventivo = %1").arg(QLatin1String(id))));
        };
        sparisce("3");
        b.a.azzera();
        b.clicca(QStringLiteral("M3"));
        QCOMPARE(b.a.testi(), QStringList{QStringLiteral("E1065 ") + nomeTre});

        b.clicca(QStringLiteral("M1"));
        b.scrivi(0, QStringLiteral("Matrimonio Bianchi"));
        sparisce("1");
        b.a.azzera();
        b.p->cmdApplica()->click();
        QCOMPARE(b.a.testi(), QStringList{parole});

        b.a.risposte << vbNo;      // the pending edits dropped
        b.clicca(QStringLiteral("M2"));
        sparisce("2");
        b.a.azzera();
        b.a.risposte << vbYes;
        b.p->Delete();
        // (then the quote above it, gone too, is named as it opens)
        QVERIFY2(b.a.testi().contains(parole), qPrintable(b.a.testi().join('|')));
    }

    void failedDeleteIsRolledBack()
    {
        Banco b;
        QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral(
            "CREATE TRIGGER blocca BEFORE DELETE ON Preventivi BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
        b.clicca(QStringLiteral("M1"));
        b.a.azzera();
        b.a.risposte << vbYes;
        b.p->Delete();
        QVERIFY(b.a.boxCon(QStringLiteral("#052")));
        QCOMPARE(G().WS.TransactionLevel(), 0);
        QVERIFY(b.p->TreeView1()->FindNode(QStringLiteral("M1")));
        QCOMPARE(b.p->IdCaricato(), QStringLiteral("1"));
        // a later save is stored for good
        b.scrivi(0, QStringLiteral("Matrimonio Gialli"));
        QVERIFY(b.p->cmdApplica_Click());
        ChiudiArchivio();
        ApriArchivio();
        QCOMPARE(b.valore(QStringLiteral("SELECT Descrizione FROM Preventivi WHERE Id_Preventivo = 1")).toString(),
                 QStringLiteral("Matrimonio Gialli"));
    }

    void keyFilter_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        // a separator refused takes the whole entry with it, and the keys
        // typed on at once behind it: the box as it was before (emptied)
        QTest::newRow("VAT: digits only") << 2 << "1a,2." << "";
        QTest::newRow("food cost: one comma, a point is a comma") << 3 << "1.5,3" << "";
        QTest::newRow("amount: letters refused") << 5 << "12x,5" << "12,5";
        QTest::newRow("date: digits and slashes") << 9 << "01/0a2" << "01/02";
        QTest::newRow("description: anything") << 0 << "a.b,c/" << "a.b,c/";
    }
    void keyFilter()
    {
        QFETCH(int, campo);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        Banco b;
        b.clicca(QStringLiteral("M3"));
        b.box(campo)->clear();
        b.scrivi(campo, tasti);
        QCOMPARE(b.box(campo)->text(), testo);
    }

    void crossUpdateOnKeys()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        const double costo = quotes::NumeroCampo(b.p->lblPnl(1)->text());
        QVERIFY(costo > 0);
        b.scrivi(3, QStringLiteral("25"));
        QCOMPARE(b.box(8)->text(), vb::Format(quotes::Dec2((costo / 100 * 10 + costo) * 4), QStringLiteral("###,##0.#0")));
        QVERIFY(b.p->cmdApplica()->isEnabled());
        // and back: the food cost from a final price, typed with the two
        // decimals its box takes
        const double finale = quotes::Dec2((costo / 100 * 10 + costo) * 2);
        b.scrivi(8, vb::Format(finale, QStringLiteral("0.00")));
        QCOMPARE(b.box(8)->text(), vb::Format(finale, QStringLiteral("0.00")));
        QCOMPARE(b.box(3)->text(), vb::Format((costo / 100 * 10 + costo) / finale * 100, QStringLiteral("###,##0.#0")));
    }

    // A final price the food cost gives beyond what its box takes (a food
    // cost of a ten-millionth) is written nowhere, the save refuses naming the food cost it comes from, with the
    // focus in that box, and nothing is stored. The food cost mended, the
    // final price follows it again and the save goes through.
    void crossUpdateBeyondItsBox()
    {
        Banco b;
        G().TestiMessaggi = supporto::TestiSorgente(2);
        b.clicca(QStringLiteral("M1"));
        const QVariant memorizzato = b.valore(QStringLiteral("SELECT PercDoruVaze FROM Preventivi WHERE Id_Preventivo = 1"));
        const double costo = quotes::NumeroCampo(b.p->lblPnl(1)->text());
        QVERIFY(costo > 0);
        b.scrivi(3, QStringLiteral("25"));
        const QString prezzo = b.box(8)->text();
        QVERIFY(!prezzo.isEmpty());
        // the final price as the last figure within its box left it, never
        // one beyond
        b.scrivi(3, QStringLiteral("0,0000001"));
        QVERIFY2(quotes::NumeroCampo(b.box(8)->text()) <= 999999999.0, qPrintable(b.box(8)->text()));
        b.a.azzera();
        QVERIFY(!b.p->cmdApplica_Click());
        QCOMPARE(b.a.boxes.size(), 1);
        const QString parole = b.a.boxes.first().testo;
        QVERIFY2(parole.contains(CasellaNumero::NomeCasella(b.box(3))) && parole.contains(QStringLiteral("999.999.999")),
                 qPrintable(parole));
        QTRY_COMPARE_WITH_TIMEOUT(b.p->focusWidget(), b.box(3), supporto::Attesa());
        QCOMPARE(b.valore(QStringLiteral("SELECT PercDoruVaze FROM Preventivi WHERE Id_Preventivo = 1")), memorizzato);

        b.scrivi(3, QStringLiteral("25"));
        QCOMPARE(b.box(8)->text(), prezzo);
        b.a.azzera();
        QVERIFY2(b.p->cmdApplica_Click(), qPrintable(b.a.testi().join(QLatin1Char('|'))));
        QCOMPARE(b.valore(QStringLiteral("SELECT PercDoruVaze FROM Preventivi WHERE Id_Preventivo = 1")).toDouble(), 25.0);
        G().TestiMessaggi.clear();
    }

    void hiddenAmountsChangeNoPrice()
    {
        Banco b;
        G().Impostazioni.Nascondi = -1;
        b.clicca(QStringLiteral("M1"));
        QCOMPARE(b.p->lblPnl(1)->text(), QString());
        QCOMPARE(b.p->ListView1()->Item(2).SubItem(3), QString());
        QCOMPARE(b.p->ListView1()->Item(2).SubItem(1), QStringLiteral("20"));
        b.scrivi(3, QStringLiteral("25"));
        QCOMPARE(b.box(8)->text(), QStringLiteral("45"));
        b.scrivi(8, QStringLiteral("50"));
        QCOMPARE(b.box(3)->text(), QStringLiteral("25"));
        QVERIFY(b.p->cmdApplica_Click());
        QCOMPARE(b.valore(QStringLiteral("SELECT PercDoruVaze FROM Preventivi WHERE Id_Preventivo = 1")).toDouble(), 25.0);
        QCOMPARE(b.valore(QStringLiteral("SELECT CostoCoperto FROM Preventivi WHERE Id_Preventivo = 1")).toDouble(), 50.0);
        G().Impostazioni.Nascondi = 0;
    }

    // Menu 7 serves oil priced 20,00 whose purchase unit holds nothing: the
    // quote is given no cost (nor a price from one) and names the oil with
    // the menu, as every recalculation of the menu's cost does; a product
    // without a price still counts at 0.
    void productWithoutContainedQuantityIsNamed()
    {
        Banco b;
        G().TestiMessaggi.resize(1200);
        G().TestiMessaggi[1167] = QStringLiteral("%1 / %2");
        supporto::StatoRegistrato stato;
        b.clicca(QStringLiteral("M3"));
        QCOMPARE(b.p->ListView1()->Count(), 3);
        QCOMPARE(b.p->ListView1()->Item(3).SubItem(3), QString());   // 0 in whole units
        QCOMPARE(stato.stato.trimmed(), QStringLiteral("Buffet aziendale / Olio in latta"));
        for (int i : {1, 3, 7, 9})
            QVERIFY2(b.p->lblPnl(i)->text().isEmpty(), qPrintable(QString::number(i)));

        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = NULL WHERE Id_Prodotto = 9"), QVariantList{},
                       dao::dbFailOnError);
        b.clicca(QStringLiteral("M1"));
        b.clicca(QStringLiteral("M3"));
        QVERIFY(!b.p->lblPnl(1)->text().isEmpty());
    }

    void picker()
    {
        Banco b;
        b.clicca(QStringLiteral("M3"));
        b.conPicker([](SelMenu* d) {
            QStringList tipi;
            for (int i = 0; i < d->Combo1()->ListCount(); ++i)
                tipi << d->Combo1()->List(i).left(100).trimmed() + QLatin1Char('=') + d->Combo1()->Code(i);
            QCOMPARE(tipi, (QStringList{"Tutti=*", "Banchetto=020", "Buffet=030", "Degustazione=040"}));
            QCOMPARE(testiNodi(d->TreeView1()),
                     (QStringList{"Radice=Menu", "M000020=Banchetto", "M8=Cena di gala", "M5=Pranzo di nozze",
                                  "M000030=Buffet", "M7=Buffet aziendale"}));
            QVERIFY(!d->cmdConferma()->isEnabled());
            Banco::scegli(d, QStringLiteral("M5"));
            QVERIFY(d->cmdConferma()->isEnabled());
            // a rebuild leaves no menu selected: Conferma goes off
            d->Combo1()->setListIndex(3);
            QCOMPARE(testiNodi(d->TreeView1()), QStringList{"Radice=Menu"});
            QVERIFY(!d->cmdConferma()->isEnabled());
            d->Combo1()->setListIndex(2);
            QCOMPARE(d->TreeView1()->Count(), 3);
            Banco::scegli(d, QStringLiteral("M7"));
            QVERIFY(d->cmdConferma()->isEnabled());
            Banco::scegli(d, QStringLiteral("M000030"));
            QVERIFY(!d->cmdConferma()->isEnabled());
            Banco::scegli(d, QStringLiteral("Radice"));
            QVERIFY(!d->cmdConferma()->isEnabled());
            d->cmdAnnulla()->click();
        });
        // cancelled: the quote's menu is unchanged, no edit
        QCOMPARE(b.p->lblMenu()->text(), QStringLiteral("7"));
        QVERIFY(!b.p->cmdApplica()->isEnabled());

        // a menu without covers hands back empty covers
        b.conPicker([](SelMenu* d) {
            Banco::scegli(d, QStringLiteral("M8"));
            d->cmdConferma()->click();
        });
        QCOMPARE(b.p->lblMenu()->text(), QStringLiteral("8"));
        QCOMPARE(b.p->lblTotCop()->text(), QString());
        QCOMPARE(b.p->ListView1()->Count(), 0);
        QVERIFY(b.p->cmdApplica()->isEnabled());
    }

    void pickerWithOnlyALaCarteMenus()
    {
        CucinaPreventivi a(QStringLiteral("DELETE FROM Menu WHERE Id_TipoMenu <> '010';"));
        Preventivi p;
        SelMenu d(&p);
        QCOMPARE(testiNodi(d.TreeView1()), QStringList{"Radice=Menu"});
        QVERIFY(!d.cmdConferma()->isEnabled());
        d.cmdConferma_Click();
        QCOMPARE(p.lblMenu()->text(), QString());
    }

    // The window deletes itself when it is closed, as its frame does in the
    // program: closed while its menu picker is open (a window command, the
    // program ending), it takes the picker along and nothing of either is
    // touched again.
    void chiusaColPickerAperto()
    {
        Banco b;
        b.clicca(QStringLiteral("M1"));
        QPointer<Preventivi> finestra(b.p.release());
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<SelMenu> picker;
        bool chiusa = false;
        auto* attesa = new QTimer;
        attesa->setInterval(10);
        QObject::connect(attesa, &QTimer::timeout, [&] {
            if (!finestra)
                return;
            SelMenu* d = finestra->findChild<SelMenu*>();
            if (!d || !d->isVisible())
                return;
            attesa->stop();
            picker = d;
            // The program ending closes every window, asking nothing.
            G().UscitaInCorso = true;
            chiusa = finestra->close();
        });
        attesa->start();
        QTimer::singleShot(0, finestra->cmdMenu(), &QAbstractButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(chiusa, supporto::Attesa());
        QTRY_VERIFY_WITH_TIMEOUT(!finestra, supporto::Attesa());
        QVERIFY(!picker);
        QVERIFY(!QApplication::activeModalWidget());
        G().UscitaInCorso = false;
        delete attesa;
    }
};

QTEST_MAIN(TestPreventivi)
#include "tst_preventivi.moc"
