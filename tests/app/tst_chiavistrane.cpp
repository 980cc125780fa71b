// Records another tool left with keys the program never writes: a second
// classification row of a recipe, a course, menu type or product group the
// code table holds twice, a course code in another form, a course that does
// not exist, a supplier code used twice, a recipe, product, quote,
// contact, supplier or menu numbered beyond the archive's numbering.
// Opened from its menu entry in the frame, in either language, each window
// shows every other record; the odd one is reached (under the unclassified
// node where its course is unknown) or named in the user's words, never by
// an engine's text.

#include "app/Registrazioni.h"
#include "support/Cornice.h"

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "reference/ArchivioFornitori.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

using supporto::Cornice;
using supporto::Inserisci;

namespace {

void Esegui(const QString& sql)
{
    for (const QString& s : sql.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        G().DB.Execute(s, {}, dao::dbFailOnError);
}

widgets::KeyedTree* Albero(QWidget* w)
{
    return w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
}

// The keys of the nodes, each with its parent's key ("padre/chiave").
QStringList Nodi(widgets::KeyedTree* t)
{
    QStringList out;
    for (const widgets::TreeNode& n : t->Nodes())
        out << n.Parent().Key() + QLatin1Char('/') + n.Key();
    return out;
}

// A click of the mouse on the node, as a cook opens a record.
void Clicca(widgets::KeyedTree* t, const QString& chiave)
{
    const widgets::TreeNode n = t->Node(chiave);
    widgets::TreeNode(n).EnsureVisible();
    t->scrollToItem(n.item());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n.item()).center());
    QVERIFY(supporto::FinitoDaSe(t->window()));
}

bool MostraTesto(QWidget* w, const QString& testo)
{
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->text() == testo)
            return true;
    return false;
}

} // namespace

class TstChiaviStrane : public QObject {
    Q_OBJECT
private slots:
    void finestreConChiaviStrane_data()
    {
        QTest::addColumn<QString>("sql");           // on the sample kitchen; %1 the cake, %2 its flour, %3 the menu
        QTest::addColumn<QString>("voce");          // the window's menu entry
        QTest::addColumn<QStringList>("nodi");      // "parent/key" the tree must show
        QTest::addColumn<QStringList>("unaVolta");  // keys that stand once
        QTest::addColumn<int>("box");               // the one box opening shows, 0 none
        QTest::addColumn<QString>("dettaglio");     // what that box names
        QTest::addColumn<QString>("apri");          // a node then clicked
        QTest::addColumn<QString>("aperto");        // the name the card then shows, "" none
        QTest::addColumn<int>("boxApri");           // the one box the click shows, 0 none

        const QString zuppa = QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni) VALUES (500, 'Zuppa', 4); "
                                             "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (500, '020'); ");
        QTest::newRow("ricetta classificata due volte")
            << zuppa + "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (%1, '020')"
            << "Menu_06_02" << QStringList{"R000160/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        QTest::newRow("codice di portata doppio")
            << zuppa + "DROP INDEX \"T_Portate.Id_Portata\"; INSERT INTO T_Portate VALUES ('160', 'Doppia')"
            << "Menu_06_02" << QStringList{"R000160/R%1", "R000020/R500"} << QStringList{"R%1", "R000160"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        QTest::newRow("codice di portata in un'altra forma")
            << zuppa + "INSERT INTO T_Portate VALUES ('20', 'Venti'); UPDATE Classificazioni SET Id_Portata = '20' WHERE Id_Ricetta = %1"
            << "Menu_06_02" << QStringList{"R'20/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        QTest::newRow("portata che non esiste")
            << zuppa + "UPDATE Classificazioni SET Id_Portata = '999' WHERE Id_Ricetta = %1"
            << "Menu_06_02" << QStringList{"Radice/R------", "R------/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        QTest::newRow("prima classificazione con una portata che non esiste")
            << zuppa + "UPDATE Classificazioni SET Id_Portata = '999' WHERE Id_Ricetta = %1; "
                       "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (%1, '020')"
            << "Menu_06_02" << QStringList{"R------/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        QTest::newRow("ricetta numerata oltre l'archivio")
            << zuppa + "INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (9223372036854775807, 'Fuori')"
            << "Menu_06_02" << QStringList{"R------/R9223372036854775807", "R000160/R%1", "R000020/R500"}
            << QStringList{} << 0 << "" << "R9223372036854775807" << "" << 958;
        // Every other window that opens a record by its number does as the
        // recipe window: the record listed, and named when opened (987).
        const QString fuori = QStringLiteral("9223372036854775807");
        QTest::newRow("prodotto numerato oltre l'archivio")
            << "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo) VALUES (" + fuori
                   + ", 'Fuori', '010', '010')"
            << "Menu_06_01" << QStringList{} << QStringList{"P" + fuori, "P%2"} << 0 << "" << "P" + fuori << "" << 987;
        QTest::newRow("preventivo numerato oltre l'archivio")
            << "INSERT INTO Preventivi (Id_Preventivo, Descrizione, Id_Menu, DescrizioneMenu) VALUES (" + fuori
                   + ", 'Fuori', %3, 'Fuori')"
            << "Menu_02_01" << QStringList{"Radice/M" + fuori} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori
            << "" << 987;
        QTest::newRow("contatto numerato oltre l'archivio")
            << "INSERT INTO Rubrica (Id_Rubrica, RagioneSociale, Cognome, Nome) VALUES (" + fuori
                   + ", 'Fuori', 'Fuori', 'Fuori')"
            << "Menu_01_15" << QStringList{} << QStringList{"I" + fuori} << 0 << "" << "I" + fuori << "" << 987;
        QTest::newRow("fornitore con un codice oltre l'archivio")
            << "INSERT INTO Fornitori (Codice, Descrizione) VALUES (" + fuori + ", 'Fuori')"
            << "Menu_09_01" << QStringList{"Radice/K" + fuori, "Radice/K10"} << QStringList{"K" + fuori} << 0 << ""
            << "K" + fuori << "" << 987;
        const QString menuFuori = "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (" + fuori
            + ", 'Fuori', '020', 10)";
        QTest::newRow("menu numerato oltre l'archivio, nella lista della spesa")
            << menuFuori << "Menu_02_02" << QStringList{} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori << ""
            << 987;
        QTest::newRow("menu numerato oltre l'archivio, nella finestra dei menu")
            << menuFuori << "Menu_06_03" << QStringList{} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori << ""
            << 987;
        QTest::newRow("codice di fornitore doppio")
            << "DROP INDEX \"Fornitori.Codice\"; INSERT INTO Fornitori (Codice, Descrizione) VALUES (10, 'Doppio'); "
               "INSERT INTO Fornitori (Codice, Descrizione) VALUES (12, 'Altro')"
            << "Menu_09_01" << QStringList{"Radice/K10", "Radice/K12"} << QStringList{"K10"} << 948 << "10 - Doppio"
            << "K12" << "Altro" << 0;
        QTest::newRow("gruppo di prodotti doppio")
            << "DROP INDEX \"T_TipoProdotto.Id_Tipo\"; INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('010', 'Doppio')"
            << "Menu_06_01" << QStringList{} << QStringList{"P%2"} << 0 << "" << "P%2" << "Farina di grano tenero tipo 00" << 0;
        QTest::newRow("tipo di menu doppio")
            << "DROP INDEX \"T_TipoMenu.Id_TipoMenu\"; INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) "
               "SELECT Id_TipoMenu, 'Doppio' FROM Menu"
            << "Menu_06_03" << QStringList{} << QStringList{"M%3"} << 0 << "" << "" << "" << 0;
    }
    void finestreConChiaviStrane()
    {
        QFETCH(QString, sql);
        QFETCH(QString, voce);
        QFETCH(QStringList, nodi);
        QFETCH(QStringList, unaVolta);
        QFETCH(int, box);
        QFETCH(QString, dettaglio);
        QFETCH(QString, apri);
        QFETCH(QString, aperto);
        QFETCH(int, boxApri);

        for (const char* lingua : {"Italiano", "English"}) {
            Cornice c;
            const Cornice::Archivio a = c.archivio();
            dao::Recordset farina = G().DB.OpenRecordset(
                QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'"),
                dao::dbOpenSnapshot);
            const QString idFarina = farina.Fields(0).Value().toString();
            farina.Close();
            const auto ids = [&](QString testo) {
                return testo.replace(QLatin1String("%1"), QString::number(a.ricetta))
                    .replace(QLatin1String("%2"), idFarina)
                    .replace(QLatin1String("%3"), QString::number(a.menu));
            };
            Esegui(ids(sql));
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            c.amb.boxes.clear();

            QMdiSubWindow* f = c.comando(voce);
            QVERIFY(f);
            widgets::KeyedTree* t = Albero(f->widget());
            QVERIFY(t);
            // The one box that names what could not be listed, in the
            // language of the window; never an engine's text.
            if (box) {
                QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(box) + "\r\n" + dettaglio});
                QVERIFY(!TestoMessaggio(box).isEmpty());
            } else {
                QCOMPARE(c.amb.testi(), QStringList{});
            }
            const QStringList presenti = Nodi(t);
            for (const QString& n : nodi)
                QVERIFY2(presenti.contains(ids(n)), qPrintable(ids(n) + " in " + presenti.join(' ')));
            for (const QString& k : unaVolta) {
                const QString chiave = ids(k);
                QVERIFY2(t->Exists(chiave), qPrintable(chiave));
                int volte = 0;
                for (QTreeWidgetItemIterator it(t); *it; ++it)
                    volte += t->NodeOf(*it).Key() == chiave;
                QCOMPARE(volte, 1);
            }
            if (presenti.contains(QStringLiteral("Radice/R------")))
                QCOMPARE(t->Node(QStringLiteral("R------")).Text(),
                         QString::fromLatin1(lingua) == QLatin1String("English") ? QStringLiteral("(unclassified)")
                                                                                 : QStringLiteral("(non classificati)"));

            if (apri.isEmpty())
                continue;
            c.amb.boxes.clear();
            Clicca(t, ids(apri));
            if (!aperto.isEmpty())
                QVERIFY2(MostraTesto(f->widget(), aperto), qPrintable(aperto));
            if (boxApri) {
                QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(boxApri) + apri.mid(1)});
                QVERIFY(!TestoMessaggio(boxApri).isEmpty());
            } else {
                QCOMPARE(c.amb.testi(), QStringList{});
            }
        }
    }

    // A row another tool numbered with the largest key there is: new rows
    // of that table are numbered after the highest number the archive's
    // numbering (a Long) holds, and the recipe window saves a new recipe.
    void numerazioneDopoUnaChiaveFuoriMisura()
    {
        Cornice c;
        const Cornice::Archivio a = c.archivio();
        Esegui(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (9223372036854775807, 'Fuori')"));
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Ricette"), dao::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("Descrizione")).setValue(QStringLiteral("Nuova"));
        const qint64 id = rs.Fields(QStringLiteral("Id_Ricetta")).Value().toLongLong();
        rs.Update();
        rs.Close();
        QCOMPARE(id, a.ricetta + 1);
        dao::Recordset letta = G().DB.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?"),
                                                    {id}, dao::dbOpenSnapshot);
        QVERIFY(!letta.Eof());
        QCOMPARE(letta.Fields(0).Value().toString(), QStringLiteral("Nuova"));
        letta.Close();
    }

    // The supplier card deletes the supplier it showed, not every supplier
    // that shares its code.
    void eliminaUnSoloFornitoreDelCodice()
    {
        Cornice c;
        c.archivio();
        Esegui(QStringLiteral("DROP INDEX \"Fornitori.Codice\"; INSERT INTO Fornitori (Codice, Descrizione) VALUES (10, 'Doppio')"));
        reference::ArchivioFornitori archivio;
        const auto scheda = archivio.CaricaFornitore(10);
        QVERIFY(scheda);
        QVERIFY(scheda->txt1[1] != QLatin1String("Doppio"));
        QCOMPARE(archivio.Elimina(10), reference::ArchivioFornitori::Esito::Salvato);
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = 10"),
                                                 dao::dbOpenSnapshot);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Doppio"));
        rs.MoveNext();
        QVERIFY(rs.Eof());
        rs.Close();
    }
};

QTEST_MAIN(TstChiaviStrane)
#include "tst_chiavistrane.moc"
