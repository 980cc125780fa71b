// The address book offscreen: pending edits saved into the contact shown on
// a click, a keyboard move and an open by id; opening or closing a node
// keeping them; the closing question; new contacts, copies and deletes,
// a failed delete keeping its node.

#include "AmbienteRiferimento.h"

#include "reference/Rubrica.h"

#include "services/AlberoDettaglio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using reference::Rubrica;
using widgets::TreeNode;

namespace {

struct Banco {
    AmbienteRiferimento a;
    // Declared after the environment, so the window is destroyed before it; a pointer, because it
    // must not be built until the rows are in.
    std::unique_ptr<Rubrica> r;

    explicit Banco(const QString& altreRighe = QString())
    {
        a.sql(QStringLiteral("INSERT INTO Rubrica (Id_Rubrica, Cognome, Nome, PartitaIva) VALUES"
                             " (4, 'Rossi', 'Mario', NULL), (5, 'Verdi', 'Anna', '01234567897'),"
                             " (6, 'Bianchi', 'Luca', NULL)"));
        if (!altreRighe.isEmpty())
            a.sql(altreRighe);
        r = std::make_unique<Rubrica>();
        r->resize(800, 460);
        r->show();
        r->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.get()));
    }
    QLineEdit* box(int i) { return qobject_cast<QLineEdit*>(r->txt1(i)); }
    // Stands for a mouse click without sending one: the node is made the selected one first, so a
    // handler of NodeClick that reads SelectedItem finds the node it was called for.
    void clicca(const QString& chiave)
    {
        const TreeNode n = r->TreeView1()->Node(chiave);
        r->TreeView1()->setSelectedItem(n);
        emit r->TreeView1()->NodeClick(n);
    }
    // The old text is selected, so the first key replaces it. Keys are sent rather than setText
    // called, since QLineEdit does not emit textEdited for setText. An empty text sends no key and
    // leaves the old one in place.
    void scrivi(int i, const QString& testo)
    {
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClicks(box(i), testo);
    }
    QString cognome(int id)
    {
        return a.valore(QStringLiteral("SELECT Cognome FROM Rubrica WHERE Id_Rubrica = ?"), {id}).toString();
    }
};

} // namespace

class TestRubrica : public QObject {
    Q_OBJECT
private slots:
    void albero()
    {
        Banco b;
        widgets::KeyedTree* t = b.r->TreeView1();
        // The root is node 1, so the three contacts make a count of 4 and node 2 is the first of
        // them by surname.
        QCOMPARE(t->Count(), 4);
        QCOMPARE(t->Node(2).Text(), QStringLiteral("Bianchi Luca"));
        QCOMPARE(t->Node(2).Tag(), QStringLiteral("6"));
        QVERIFY(!b.box(0)->isEnabled());
        b.clicca(QStringLiteral("I5"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Verdi"));
        QCOMPARE(b.box(13)->text(), QStringLiteral("01234567897"));
        QCOMPARE(b.r->Modalita(), QStringLiteral("~UPD~"));
        // Filling the boxes from the archive must not pass for an edit.
        QVERIFY(!b.r->cmdApplica()->isEnabled());
    }

    // An imported or older contact without surname and name (a company
    // only) is listed with the others and opens on a click like them.
    void contattoSenzaNome()
    {
        Banco b(QStringLiteral("INSERT INTO Rubrica (Id_Rubrica, RagioneSociale, Cognome, Nome, Data) VALUES"
                               " (7, 'Hotel Lago', NULL, NULL, NULL)"));
        widgets::KeyedTree* t = b.r->TreeView1();
        QCOMPARE(t->Count(), 5);
        QVERIFY(t->Exists(QStringLiteral("I7")));
        b.clicca(QStringLiteral("I7"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.r->Modalita(), QStringLiteral("~UPD~"));
        QCOMPARE(b.box(0)->text(), QStringLiteral("Hotel Lago"));
        QCOMPARE(b.box(1)->text(), QString());
        b.clicca(QStringLiteral("I5"));
        QCOMPARE(b.a.boxes.size(), 0);
        QCOMPARE(b.box(1)->text(), QStringLiteral("Verdi"));
    }

    // Mouse, keyboard and open by id leave the contact the same way.
    void cambioConModifiche_data()
    {
        QTest::addColumn<int>("come");       // 0 click, 1 arrow key, 2 ApriRubrica
        QTest::newRow("click") << 0;
        QTest::newRow("freccia") << 1;
        QTest::newRow("apri dalla ricerca") << 2;
    }
    void cambioConModifiche()
    {
        QFETCH(int, come);
        Banco b;
        b.clicca(QStringLiteral("I6"));           // Bianchi, then Rossi below it
        b.scrivi(2, QStringLiteral("Luca Maria"));
        // Each way ends on Rossi: the click and the id name it, and one Down from Bianchi reaches
        // it, so the checks below serve for the three.
        if (come == 0) {
            b.clicca(QStringLiteral("I4"));
        } else if (come == 1) {
            b.r->TreeView1()->setFocus();
            QTest::keyClick(b.r->TreeView1(), Qt::Key_Down);
        } else {
            QVERIFY(b.r->ApriRubrica(QStringLiteral("4")));
        }
        // Row 6 is the contact left behind, saved under its own id although Rossi is by now in the
        // boxes. Its node is rewritten too, with the new name.
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Nome FROM Rubrica WHERE Id_Rubrica = 6")).toString(),
                 QStringLiteral("Luca Maria"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Rossi"));
        QCOMPARE(b.r->TreeView1()->Node(QStringLiteral("I6")).Text(), QStringLiteral("Bianchi Luca Maria"));
        QVERIFY(!b.r->cmdApplica()->isEnabled());
    }

    // A save refused while leaving a contact cancels the move: the selection goes back to I4, the
    // refused text stays in box 14 and Apply stays on, so nothing typed is lost.
    void contattoNonValidoResta()
    {
        Banco b;
        b.clicca(QStringLiteral("I4"));
        b.scrivi(14, QStringLiteral("rssmra80a01h501u"));
        b.clicca(QStringLiteral("I5"));
        QVERIFY(b.a.boxCodice(QStringLiteral("40")));
        QCOMPARE(b.r->TreeView1()->SelectedItem().Key(), QStringLiteral("I4"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Rossi"));
        QCOMPARE(b.box(14)->text(), QStringLiteral("rssmra80a01h501u"));
        QVERIFY(b.r->cmdApplica()->isEnabled());
    }

    void espandereNonPerdeLeModifiche()
    {
        Banco b;
        b.clicca(QStringLiteral("I4"));
        b.scrivi(3, QStringLiteral("Via Po 1"));
        TreeNode radice = b.r->TreeView1()->Node(QStringLiteral("Radice"));
        // Collapsing the root hides the selected contact but is no move away from it: the boxes
        // must be neither saved nor reloaded.
        radice.setExpanded(false);
        radice.setExpanded(true);
        QCOMPARE(b.box(3)->text(), QStringLiteral("Via Po 1"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Rossi"));
        QVERIFY(b.r->cmdApplica()->isEnabled());
        QVERIFY(b.r->cmdApplica_Click());
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Indirizzo FROM Rubrica WHERE Id_Rubrica = 4")).toString(),
                 QStringLiteral("Via Po 1"));
    }

    void chiusura_data()
    {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("Sì") << "Rossini" << vbYes << true << "Rossini";
        QTest::newRow("No") << "Rossini" << vbNo << true << "Rossi";
        QTest::newRow("Annulla") << "Rossini" << vbCancel << false << "Rossi";
        // Yes asks for a save, the save is refused for want of a surname, and the window must then
        // refuse to close.
        QTest::newRow("Sì senza cognome: resta aperta") << "" << vbYes << false << "Rossi";
    }
    void chiusura()
    {
        QFETCH(QString, cognome);
        QFETCH(int, risposta);
        Banco b;
        b.clicca(QStringLiteral("I4"));
        b.box(1)->setFocus();
        b.box(1)->selectAll();
        // There is no key to type for an empty surname, so Delete removes the selected text.
        if (cognome.isEmpty())
            QTest::keyClick(b.box(1), Qt::Key_Delete);
        else
            QTest::keyClicks(b.box(1), cognome);
        b.a.risposte << risposta;
        QTEST(b.r->close(), "chiusa");
        QTEST(b.cognome(4), "salvato");
        if (cognome.isEmpty()) {
            QVERIFY(b.a.boxCodice(QStringLiteral("002Cognome")));
            QCOMPARE(b.box(1)->text(), QString());           // the edits stay
        }
    }

    void nuovoContatto()
    {
        Banco b;
        b.clicca(QStringLiteral("Radice"));
        QCOMPARE(b.r->Modalita(), QStringLiteral("~INS~"));
        b.scrivi(1, QStringLiteral("Neri"));
        b.scrivi(2, QStringLiteral("Paolo"));
        QVERIFY(b.r->cmdApplica_Click());
        // The query selects the id itself, so conta gives back the id of the new row and not a
        // number of rows.
        const int id = b.a.conta(QStringLiteral("SELECT Id_Rubrica FROM Rubrica WHERE Cognome = 'Neri'"));
        QVERIFY(id > 6);
        const TreeNode n = b.r->TreeView1()->Node(QStringLiteral("I%1").arg(id));
        QCOMPARE(n.Text(), QStringLiteral("Neri Paolo"));
        // The root and three contacts take 1 to 4; by surname Neri would have been 3, between
        // Bianchi and Rossi.
        QCOMPARE(n.Index(), 5);                                 // at the end, not in surname order
        QCOMPARE(b.r->TreeView1()->SelectedItem(), n);
        // an empty panel ready for the next one
        QCOMPARE(b.r->Modalita(), QStringLiteral("~INS~"));
        // The new node is selected while the boxes already belong to the next contact, so it is
        // Modalita and not the selection that tells an insert from an update.
        QCOMPARE(b.box(1)->text(), QString());
        QVERIFY(!b.r->cmdApplica()->isEnabled());
        // typed and then the root clicked: saved first
        b.scrivi(1, QStringLiteral("Gialli"));
        b.clicca(QStringLiteral("Radice"));
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE Cognome = 'Gialli'")), 1);
    }

    void copia()
    {
        Banco b;
        b.clicca(QStringLiteral("I5"));
        b.scrivi(11, QStringLiteral("333 1234567"));
        // The flag is global and turns SalvaDati into an insert of the boxes' contents under a new
        // surname, so it is raised just around the call.
        G().ModalitaCopia = true;
        QVERIFY(b.r->SalvaDati());
        G().ModalitaCopia = false;
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE Cognome = 'Copia di Verdi'"
                                          " AND Cellulare = '333 1234567'")),
                 1);
        QVERIFY(b.a.valore(QStringLiteral("SELECT Cellulare FROM Rubrica WHERE Id_Rubrica = 5")).toString().isEmpty());
        QCOMPARE(b.r->TreeView1()->SelectedItem().Key(), QStringLiteral("I5"));   // the selection stays
        QCOMPARE(b.r->TreeView1()->Count(), 5);
    }

    void elimina()
    {
        Banco b;
        b.clicca(QStringLiteral("I4"));                       // Rossi, after Bianchi
        b.a.risposte << vbNo;
        b.r->Delete();
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 3);
        // No answer is queued this time and the question counts as accepted.
        b.r->Delete();                                        // Yes
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Rubrica")), 2);
        QVERIFY(!b.r->TreeView1()->Exists(QStringLiteral("I4")));
        // The selection falls on the contact before the deleted one, not on Verdi after it, and
        // the boxes follow.
        QCOMPARE(b.r->TreeView1()->SelectedItem().Key(), QStringLiteral("I6"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Bianchi"));
    }

    void eliminazioneFallitaTieneIlNodo()
    {
        Banco b;
        // Makes SQLite abort the DELETE itself, so the failure comes after the question has been
        // accepted.
        b.a.sql(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON Rubrica BEGIN SELECT RAISE(ABORT, 'bloccata'); END"));
        b.clicca(QStringLiteral("I4"));
        b.r->Delete();
        // The refusal is told in our own words, with its number.
        QVERIFY2(b.a.boxCon(QStringLiteral("3317")), qPrintable(b.a.testi().join(QLatin1Char('|'))));
        QVERIFY(b.r->TreeView1()->Exists(QStringLiteral("I4")));
        QCOMPARE(b.r->TreeView1()->SelectedItem().Key(), QStringLiteral("I4"));
        QCOMPARE(b.box(1)->text(), QStringLiteral("Rossi"));
    }

    void annullaRicarica()
    {
        Banco b;
        b.clicca(QStringLiteral("I4"));
        b.scrivi(1, QStringLiteral("Rossetti"));
        b.r->cmdAnnulla()->click();
        QCOMPARE(b.box(1)->text(), QStringLiteral("Rossi"));
        QVERIFY(!b.r->cmdApplica()->isEnabled());
        QCOMPARE(b.cognome(4), QStringLiteral("Rossi"));
    }
};

QTEST_MAIN(TestRubrica)
#include "tst_rubrica.moc"
