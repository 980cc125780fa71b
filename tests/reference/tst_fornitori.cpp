// The supplier window offscreen: the states a node selects, the new supplier
// and its checks, pending edits saved into the supplier shown (node click,
// open by code, closing), a refused save keeping the supplier and its edits,
// copy and delete of the supplier shown only, the code box, the locality
// rule and the splitter.

#include "AmbienteRiferimento.h"

#include "reference/Fornitori.h"
#include "reference/LayoutAlbero.h"

#include "platform/ini/ProfileFile.h"
#include "services/AlberoDettaglio.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "support/Attese.h"
#include "support/MessaggiSorgente.h"
#include "support/StatoRegistrato.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using reference::Fornitori;
using widgets::TreeNode;

namespace {

struct Banco {
    AmbienteRiferimento a;
    supporto::StatoRegistrato stato;
    std::unique_ptr<Fornitori> f;

    explicit Banco(const QString& altreRighe = QString())
    {
        a.sql(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, Localita, CodRegione) VALUES"
                             " (7, 'Caseificio Rossi', 'Parma', '008'),"
                             " (12, 'Birrificio Alpino', NULL, NULL),"
                             " (40000, 'Zucchero e Co', NULL, NULL)"));
        if (!altreRighe.isEmpty())
            a.sql(altreRighe);
        f = std::make_unique<Fornitori>();
        f->resize(800, 460);
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }
    QLineEdit* box(int i) { return qobject_cast<QLineEdit*>(f->txt1(i)); }
    void clicca(const QString& chiave)
    {
        const TreeNode n = f->TreeView1()->Node(chiave);
        f->TreeView1()->setSelectedItem(n);
        emit f->TreeView1()->NodeClick(n);
    }
    // What typing does: the box changes, Applica lights up.
    void scrivi(int i, const QString& testo)
    {
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClicks(box(i), testo);
    }
    QString descrizione(int codice)
    {
        return a.valore(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = ?"), {codice}).toString();
    }
};

} // namespace

class TestFornitori : public QObject {
    Q_OBJECT
private slots:
    void caricamento()
    {
        Banco b;
        widgets::KeyedTree* t = b.f->TreeView1();
        QCOMPARE(t->Count(), 4);
        QCOMPARE(t->Node(1).Key(), QStringLiteral("Radice"));
        // by description
        QCOMPARE(t->Node(2).Text(), QStringLiteral("12 - Birrificio Alpino"));
        QCOMPARE(t->Node(3).Text(), QStringLiteral("7 - Caseificio Rossi"));
        // nothing selected, the panel disabled, nothing to print
        QVERIFY(!b.box(1)->isEnabled());
        QVERIFY(!b.f->cboRegione()->isEnabled());
        QCOMPARE(b.f->CodiceCaricato(), QString());
        // the region and state lists hold every row
        QCOMPARE(b.f->cboRegione()->count(), 20);
    }

    // An imported or older row without a name, region or state is listed
    // with the others and opens on a click like them.
    void rigaConColonneVuote()
    {
        Banco b(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, CodRegione, CodStato) VALUES (55, NULL, NULL, NULL)"));
        widgets::KeyedTree* t = b.f->TreeView1();
        QCOMPARE(t->Count(), 5);
        QVERIFY(t->Exists(QStringLiteral("K55")));
        QCOMPARE(t->Node(QStringLiteral("K55")).Text(), QStringLiteral("55 - "));
        b.clicca(QStringLiteral("K55"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.f->CodiceCaricato(), QStringLiteral("55"));
        QCOMPARE(b.box(0)->text(), QStringLiteral("55"));
        QCOMPARE(b.box(1)->text(), QString());
        b.clicca(QStringLiteral("K7"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.box(1)->text(), QStringLiteral("Caseificio Rossi"));
    }

    void statiDelNodo()
    {
        Banco b;
        b.clicca(QStringLiteral("K7"));
        QCOMPARE(b.box(0)->text(), QStringLiteral("7"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Caseificio Rossi"));
        QCOMPARE(b.f->cboRegione()->currentText(), QStringLiteral("Emilia-Romagna"));
        QVERIFY(!b.box(0)->isEnabled());            // the code of a supplier shown is locked
        QVERIFY(b.box(1)->isEnabled());
        QCOMPARE(G().TastoNuovo, qint16(2));
        QCOMPARE(G().TastiCopiaElimina, qint16(3));
        QVERIFY(!b.f->cmdApplica()->isEnabled());

        b.clicca(QStringLiteral("Radice"));
        QVERIFY(b.box(0)->isEnabled() && !b.box(0)->isReadOnly());
        QCOMPARE(b.box(1)->text(), QString());
        QCOMPARE(b.f->CodiceCaricato(), QString());
        QCOMPARE(G().TastoNuovo, qint16(1));
        QCOMPARE(G().TastiCopiaElimina, qint16(4));
    }

    void nuovoFornitore_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("regione");
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<QString>("box");          // the coded message shown ("002" + an entry), "" for none
        QTest::newRow("nuovo") << "30" << "Pescheria del porto" << "Liguria" << true << "";
        QTest::newRow("senza codice, senza descrizione") << "" << "" << "" << false << "002+394";
        QTest::newRow("senza descrizione") << "30" << "" << "" << false << "002+26";
        QTest::newRow("descrizione di spazi") << "30" << "   " << "" << true << "";
        QTest::newRow("codice usato") << "12" << "Doppione" << "" << false << "133";
        QTest::newRow("regione sconosciuta") << "30" << "Pescheria" << "Atlantide" << false << "646";
    }
    void nuovoFornitore()
    {
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QFETCH(QString, regione);
        QFETCH(bool, salvato);
        QFETCH(QString, box);
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        if (!codice.isEmpty())
            b.scrivi(0, codice);
        if (!descrizione.isEmpty())
            b.scrivi(1, descrizione);
        b.f->cboRegione()->setEditText(regione);
        if (codice.isEmpty() && descrizione.isEmpty())
            b.scrivi(2, QStringLiteral("Via Roma"));
        QVERIFY(b.f->cmdApplica()->isEnabled());

        QCOMPARE(b.f->cmdApplica_Click(), salvato);
        if (box.isEmpty())
            QCOMPARE(b.a.boxes.size(), 0);
        else
            QVERIFY2(b.a.boxCodice(box.contains('+') ? box.section('+', 0, 0) + TestoMessaggio(box.section('+', 1).toInt())
                                                       : box),
                     qPrintable(b.a.testi().join(" | ")));
        if (salvato) {
            // The new supplier is shown, its code locked; Applica then changes it.
            QCOMPARE(b.f->CodiceCaricato(), QStringLiteral("30"));
            QCOMPARE(b.f->TreeView1()->SelectedItem().Key(), QStringLiteral("K30"));
            QCOMPARE(b.box(0)->text(), QStringLiteral("30"));
            QVERIFY(!b.box(0)->isEnabled());
            QVERIFY(!b.f->cmdApplica()->isEnabled());
            b.scrivi(8, QStringLiteral("010 123"));
            QVERIFY(b.f->cmdApplica_Click());
            QCOMPARE(b.a.valore(QStringLiteral("SELECT Telefono FROM Fornitori WHERE Codice = 30")).toString(),
                     QStringLiteral("010 123"));
            QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), 4);
        } else {
            QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), 3);
            QVERIFY(b.f->cmdApplica()->isEnabled());    // the edits stay
        }
    }

    // The rule of every tree window: edits go to the supplier shown, then the
    // other one is shown; a refused save keeps the supplier and its edits.
    void clickConModifiche_data()
    {
        QTest::addColumn<QString>("regione");
        QTest::addColumn<bool>("tastiera");
        QTest::addColumn<bool>("salva");
        QTest::newRow("salvate nel fornitore mostrato") << "Lombardia" << false << true;
        QTest::newRow("salvate, spostandosi con la freccia") << "Lombardia" << true << true;
        QTest::newRow("rifiutate: resta sul fornitore") << "Atlantide" << false << false;
    }
    void clickConModifiche()
    {
        QFETCH(QString, regione);
        QFETCH(bool, tastiera);
        QFETCH(bool, salva);
        Banco b;
        b.clicca(QStringLiteral("K7"));
        b.scrivi(1, QStringLiteral("Caseificio Rossi & figli"));
        b.f->cboRegione()->setEditText(regione);
        if (tastiera) {
            // the supplier above, by description: Birrificio Alpino
            b.f->TreeView1()->setFocus();
            QTest::keyClick(b.f->TreeView1(), Qt::Key_Up);
        } else {
            b.clicca(QStringLiteral("K12"));
        }
        if (salva) {
            QCOMPARE(b.descrizione(7), QStringLiteral("Caseificio Rossi & figli"));
            QCOMPARE(b.f->CodiceCaricato(), QStringLiteral("12"));
            QCOMPARE(b.box(1)->text(), QStringLiteral("Birrificio Alpino"));
            QCOMPARE(b.f->TreeView1()->Node(QStringLiteral("K7")).Text(), QStringLiteral("7 - Caseificio Rossi & figli"));
            QCOMPARE(b.a.boxes.size(), 0);
        } else {
            QVERIFY(b.a.boxCodice(QStringLiteral("646")));
            QCOMPARE(b.descrizione(7), QStringLiteral("Caseificio Rossi"));
            QCOMPARE(b.f->CodiceCaricato(), QStringLiteral("7"));
            QCOMPARE(b.f->TreeView1()->SelectedItem().Key(), QStringLiteral("K7"));
            QCOMPARE(b.box(1)->text(), QStringLiteral("Caseificio Rossi & figli"));
            QVERIFY(b.f->cmdApplica()->isEnabled());
        }
        QCOMPARE(b.a.attese, 0);
    }

    void apriPerCodice()
    {
        Banco b;
        b.clicca(QStringLiteral("K7"));
        b.scrivi(1, QStringLiteral("Rossi formaggi"));
        QVERIFY(!b.f->ApriFornitore(99));            // no node: nothing happens
        QVERIFY(b.f->cmdApplica()->isEnabled());
        QVERIFY(!b.f->ApriFornitore(QStringLiteral("7 OR 1=1")));
        QVERIFY(b.f->ApriFornitore(40000));          // above a 16-bit number
        QCOMPARE(b.descrizione(7), QStringLiteral("Rossi formaggi"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Zucchero e Co"));
        QCOMPARE(b.f->TreeView1()->SelectedItem().Key(), QStringLiteral("K40000"));
    }

    void chiusura_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("uscita");
        QTest::addColumn<QString>("descrizione");   // typed
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QString>("salvata");       // description stored afterwards
        QTest::newRow("Sì: salva") << vbYes << false << "Rossi spa" << true << "Rossi spa";
        QTest::newRow("No: lascia") << vbNo << false << "Rossi spa" << true << "Caseificio Rossi";
        QTest::newRow("Annulla: resta") << vbCancel << false << "Rossi spa" << false << "Caseificio Rossi";
        QTest::newRow("uscita: nessuna domanda") << 0 << true << "Rossi spa" << true << "Caseificio Rossi";
    }
    void chiusura()
    {
        QFETCH(int, risposta);
        QFETCH(bool, uscita);
        QFETCH(QString, descrizione);
        Banco b;
        b.clicca(QStringLiteral("K7"));
        b.scrivi(1, descrizione);
        b.a.risposte << risposta;
        G().UscitaInCorso = uscita;
        const bool chiusa = b.f->close();
        QTEST(chiusa, "chiusa");
        QTEST(b.descrizione(7), "salvata");
        QCOMPARE(b.a.boxes.size(), uscita ? 0 : 1);
        // The exit command finds the pending edits and saves them by name.
        if (!chiusa) {
            QVariant inSospeso;
            QVERIFY(Finestre().chiama(b.f.get(), proc::ModificheInSospeso, {}, &inSospeso));
            QVERIFY(inSospeso.toBool());
            QVariant esito;
            QVERIFY(Finestre().chiama(b.f.get(), proc::Applica, {}, &esito));
            QVERIFY(esito.toBool());
            QCOMPARE(b.descrizione(7), descrizione);
        }
    }

    void chiusuraConSalvataggioRifiutato()
    {
        Banco b;
        b.clicca(QStringLiteral("K7"));
        b.f->cboStato()->setEditText(QStringLiteral("Utopia"));
        QVERIFY(b.f->cmdApplica()->isEnabled());
        b.a.risposte << vbYes;
        QVERIFY(!b.f->close());
        QVERIFY(b.a.boxCodice(QStringLiteral("640")));      // the country notice of its own
        QVERIFY(b.f->cmdApplica()->isEnabled());
    }

    // A supplier renamed with the keys to another's name (other letters, a
    // trailing blank): Applica refuses it naming the other with its code,
    // nothing written, the name box given the focus back.
    void rinominatoComeUnAltro()
    {
        Banco b;
        const QStringList sorgente = supporto::TestiSorgente(1);
        while (G().TestiMessaggi.size() < sorgente.size())
            G().TestiMessaggi << QString();
        for (int n : {MsgVoceDistinta, MsgNomeFornitorePortato})
            G().TestiMessaggi[n] = sorgente.value(n);
        b.clicca(QStringLiteral("K12"));
        b.scrivi(1, QStringLiteral("CASEIFICIO ROSSI "));
        QVERIFY(b.f->cmdApplica()->isEnabled());
        QTest::mouseClick(b.f->cmdApplica(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(b.a.testi(),
                                  QStringList{TestoMessaggio(MsgNomeFornitorePortato)
                                                  .arg(QStringLiteral("CASEIFICIO ROSSI"),
                                                       TestoMessaggio(MsgVoceDistinta)
                                                           .arg(QStringLiteral("Caseificio Rossi"), QStringLiteral("7")))},
                                  supporto::Attesa());
        QCOMPARE(b.descrizione(12), QStringLiteral("Birrificio Alpino"));
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), 3);
        QVERIFY(b.f->cmdApplica()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(b.box(1)->hasFocus(), supporto::Attesa());
    }

    void copiaEdEliminaSoloSulFornitoreMostrato()
    {
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        b.scrivi(0, QStringLiteral("12"));                   // an existing code typed on the root
        QVERIFY(!b.f->SalvaDati(QStringLiteral("CC")));
        b.f->Elimina(QStringLiteral("E"));
        QCOMPARE(b.a.boxes.size(), 0);                        // not even the question
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori")), 3);

        b.f->cmdAnnulla()->click();                           // the new supplier's edits dropped
        QVERIFY(!b.f->cmdApplica()->isEnabled());
        b.clicca(QStringLiteral("K12"));
        b.scrivi(8, QStringLiteral("0471 55"));
        QVERIFY(b.f->SalvaDati(QStringLiteral("CC")));
        QCOMPARE(b.f->CodiceCaricato(), QStringLiteral("40001"));
        // the copy under a name of its own, shown for the cook to change
        QCOMPARE(b.f->TreeView1()->SelectedItem().Text(), QStringLiteral("40001 - Copia di Birrificio Alpino"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Copia di Birrificio Alpino"));
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Telefono FROM Fornitori WHERE Codice = 40001")).toString(),
                 QStringLiteral("0471 55"));
        QVERIFY(b.a.valore(QStringLiteral("SELECT Telefono FROM Fornitori WHERE Codice = 12")).isNull());

        b.a.boxes.clear();
        b.a.risposte << vbNo;
        b.f->Elimina(QStringLiteral("E"));
        QCOMPARE(b.a.boxes.size(), 1);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Codice = 40001")), 1);
        b.f->Elimina(QStringLiteral("E"));                    // Yes
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Codice = 40001")), 0);
        QVERIFY(!b.f->TreeView1()->Exists(QStringLiteral("K40001")));
        QCOMPARE(b.f->TreeView1()->SelectedItem().Key(), QStringLiteral("Radice"));
        QVERIFY(b.box(0)->isEnabled());
    }

    void fornitoreSparito()
    {
        Banco b;
        b.a.sql(QStringLiteral("DELETE FROM Fornitori WHERE Codice = 12"));
        b.clicca(QStringLiteral("K12"));
        QVERIFY(b.a.boxCodice(QStringLiteral("641")));
        QVERIFY(!b.box(1)->isEnabled());
        b.box(1)->setText(QStringLiteral("x"));
        QVERIFY(!b.f->cmdApplica()->isEnabled());
    }

    // The code box takes digits only: every other key is swallowed and said
    // at once in the status line, with no box that would take the keys the
    // cook types on; the digits typed after a refused key are all there.
    void soloCifreNelCodice()
    {
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        b.box(0)->setFocus();
        b.a.azzera();
        const QString rifiuto = TestoMessaggio(1102);
        QVERIFY(rifiuto.contains(QLatin1String("2.147.483.647")));
        const auto detto = [&b] { return b.stato.stato.trimmed(); };
        // Typed as a user types, the window's events running between keys.
        for (QChar c : QStringLiteral("1a2-3.4")) {
            if (c == QLatin1Char('2'))
                QCOMPARE(detto(), rifiuto);   // said by the refused key itself
            b.stato.stato.clear();
            QTest::keyClicks(b.box(0), QString(c));
            QCoreApplication::processEvents();
        }
        QCOMPARE(b.box(0)->text(), QStringLiteral("1234"));
        QCOMPARE(b.box(0)->cursorPosition(), 4);
        QCOMPARE(detto(), QString());   // a digit says nothing
        // Left by Tab or Enter: still no box, the focus where the key took it.
        for (Qt::Key via : {Qt::Key_Tab, Qt::Key_Return}) {
            b.box(0)->setFocus();
            b.box(0)->end(false);
            QTest::keyClicks(b.box(0), QStringLiteral("xy"));
            QCOMPARE(detto(), rifiuto);
            QTest::keyClick(b.box(0), via);
            QVERIFY(supporto::GiroCompiuto());
            QCOMPARE(QApplication::focusWidget(), b.f->txt1(1));
            QCOMPARE(b.box(0)->text(), QStringLiteral("1234"));
        }
        // Digits and Backspace say nothing.
        b.stato.stato.clear();
        b.box(0)->setFocus();
        b.box(0)->end(false);
        QTest::keyClicks(b.box(0), QStringLiteral("5"));
        QTest::keyClick(b.box(0), Qt::Key_Backspace);
        QTest::keyClick(b.box(0), Qt::Key_Backspace);
        QTest::keyClick(b.box(0), Qt::Key_Tab);
        QVERIFY(supporto::GiroCompiuto());
        QCOMPARE(b.box(0)->text(), QStringLiteral("123"));
        QCOMPARE(detto(), QString());
        QCOMPARE(b.a.boxes.size(), 0);
        // the notes keep their Enter
        auto* note = qobject_cast<QPlainTextEdit*>(b.f->txt1(15));
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("a"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("b"));
        QCOMPARE(note->toPlainText(), QStringLiteral("a\nb"));
    }

    // "F01" typed or pasted is never stored as supplier 1: what is not all
    // digits (at most 10, up to 2.147.483.647) is refused whole and the box
    // keeps what it held.
    void codiceIncollato_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("appunti");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("digits") << "" << "40001" << "40001" << false;
        QTest::newRow("digits after digits") << "12" << "34" << "1234" << false;
        QTest::newRow("a letter in front") << "" << "F01" << "" << true;
        QTest::newRow("a letter after digits") << "8" << "F01" << "8" << true;
        QTest::newRow("a sign") << "" << "-5" << "" << true;
        QTest::newRow("a decimal") << "" << "1,5" << "" << true;
        QTest::newRow("a blank inside") << "" << "1 2" << "" << true;
        QTest::newRow("eleven digits: not cut to ten") << "" << "12345678901" << "" << true;
        // ten digits, but a number the archive cannot keep
        QTest::newRow("9999999999") << "" << "9999999999" << "" << true;
        QTest::newRow("2147483648") << "" << "2147483648" << "" << true;
        QTest::newRow("digits after digits past the range") << "2147483" << "648" << "2147483" << true;
        QTest::newRow("2147483647, the largest") << "" << "2147483647" << "2147483647" << false;
    }
    void codiceIncollato()
    {
        QFETCH(QString, prima);
        QFETCH(QString, appunti);
        QFETCH(QString, testo);
        QFETCH(bool, rifiutato);
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        b.box(0)->setFocus();
        QTest::keyClicks(b.box(0), prima);
        b.scrivi(1, QStringLiteral("Nuovo fornitore"));
        b.box(0)->setFocus();
        b.box(0)->end(false);
        QGuiApplication::clipboard()->setText(appunti);
        b.a.azzera();
        b.stato.stato.clear();
        QTest::keyClick(b.box(0), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(b.box(0)->text(), testo);
        // Said at once in the status line, and by no box, then or on leaving.
        QCOMPARE(b.stato.stato.trimmed() == TestoMessaggio(1102), rifiutato);
        QTest::keyClick(b.box(0), Qt::Key_Tab);
        QVERIFY(supporto::GiroCompiuto());
        QCOMPARE(b.a.boxes.size(), 0);
        // Saved, the supplier takes the code the box shows, or none is saved.
        b.a.azzera();
        b.f->cmdApplica()->click();
        if (testo.isEmpty()) {
            QVERIFY(b.a.boxCon(TestoMessaggio(394)));
            QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Descrizione = 'Nuovo fornitore'")), 0);
        } else {
            QCOMPARE(b.descrizione(testo.toInt()), QStringLiteral("Nuovo fornitore"));
        }
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Codice = 1")), 0);
    }

    void provinciaDalComune_data()
    {
        QTest::addColumn<QString>("localita");
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("comune noto") << "Bologna" << "" << "BO";
        QTest::newRow("provincia già scritta") << "Bologna" << "MO" << "MO";
        QTest::newRow("comune sconosciuto") << "Vattelapesca" << "" << "";
    }
    void provinciaDalComune()
    {
        QFETCH(QString, localita);
        QFETCH(QString, provincia);
        Banco b;
        b.clicca(QStringLiteral("K12"));
        b.box(6)->setText(provincia);
        b.scrivi(7, localita);
        b.box(8)->setFocus();                                 // leaving the locality
        QTEST(b.box(6)->text(), "attesa");
    }

    void comboVerificataAllUscita()
    {
        Banco b;
        b.clicca(QStringLiteral("K12"));
        b.f->cboStato()->setFocus();
        b.f->cboStato()->setEditText(QStringLiteral("Utopia"));
        b.box(8)->setFocus();
        // told once the focus has moved, the combo given the focus back
        QTRY_VERIFY_WITH_TIMEOUT(b.a.boxCodice(QStringLiteral("640")), supporto::Attesa());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), b.f->cboStato(), supporto::Attesa());
        QCOMPARE(b.f->cboStato()->currentText(), QStringLiteral("Utopia"));   // kept for correction
        b.a.boxes.clear();
        b.f->cboStato()->setEditText(QString());
        b.box(8)->setFocus();
        QCOMPARE(b.a.boxes.size(), 0);                        // empty passes
    }

    void divisore()
    {
        Banco b;
        emit b.f->attivata();
        reference::LayoutAlbero* l = b.f->Layout();
        const int margine = reference::LayoutAlbero::MargineBarra();
        l->TrascinaBarra(300);
        QCOMPARE(l->PosizioneBarra(), 300 * TwipsPerPixel);
        QCOMPARE(b.f->TreeView1()->width(), 300 - 4);
        QCOMPARE(b.f->findChild<QWidget*>(QStringLiteral("pnlPrincipale"))->x(), 300 + 4);
        QCOMPARE(ini::readProfileString(QStringLiteral("FORNITORI"), QStringLiteral("BarraDivisore"), QString(),
                                        b.a.ini()),
                 QString::number(300 * TwipsPerPixel));
        // never closer than 100 twips to either side
        l->TrascinaBarra(margine - 1);
        QCOMPARE(l->PosizioneBarra(), 300 * TwipsPerPixel);
        l->TrascinaBarra(b.f->width() - margine + 1);
        QCOMPARE(l->PosizioneBarra(), 300 * TwipsPerPixel);
        // Enter in the tree moves on
        b.clicca(QStringLiteral("K7"));
        b.f->TreeView1()->setFocus();
        QTest::keyClick(b.f->TreeView1(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != b.f->TreeView1());
    }
};

QTEST_MAIN(TestFornitori)
#include "tst_fornitori.moc"
