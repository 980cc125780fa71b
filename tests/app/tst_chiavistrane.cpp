// Records another tool left with keys the program never writes: a second
// classification row of a recipe, a course, menu type or product group the
// code table holds twice, a course code in another form, a course that does
// not exist, a supplier code used twice, a recipe, product, quote,
// contact, supplier or menu numbered beyond the archive's numbering.
// Opened from its menu entry in the frame, in either language, each window
// shows every other record; the odd one is reached (under the unclassified
// node where its course is unknown) or named in the user's words, never by
// an engine's text.
// Rows numbered at the edges of the archive's numbering (2^31-1, 2^31,
// 2^32, 2^32+1) beside the cook's own, in the competition cards, the cost
// analyses and the covers sheet: each is opened whole or named, a new
// record is numbered after the cook's or refused in words at the end of the
// numbering, and the cook's rows stay as they were.

#include "app/Registrazioni.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "reference/ArchivioFornitori.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"

#include "analysis/AnalisiCosti.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "services/ChiaveRecord.h"
#include "sheets/ComboSchede.h"
#include "sheets/SchedaCoperti.h"
#include "sheets/SchedaGara.h"
#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/Documenti.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

#include <exception>
#include <functional>

using supporto::Cornice;
using supporto::Inserisci;

namespace {

// Runs a batch of statements one at a time. The batch is cut at a semicolon followed by a blank,
// so a literal inside the SQL must not contain that pair. There is no transaction around the
// batch: statements that ran before a failing one stay done.
void Esegui(const QString& sql)
{
    // Empty pieces are skipped, so a batch may end in the separator. The text "A; B; " gives the
    // two statements A and B, which lets a prefix such as `zuppa` below be put in front of more
    // SQL.
    for (const QString& s : sql.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        G().DB.Execute(s, {}, dao::dbFailOnError);
}

// Finds the tree by its object name, which the windows with a tree share. The result is null when
// the window has no such child, so a caller checks it before use.
widgets::KeyedTree* Albero(QWidget* w)
{
    return w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
}

// The keys of the nodes, each with its parent's key ("padre/chiave").
QStringList Nodi(widgets::KeyedTree* t)
{
    // The parent's key is part of each entry so that one comparison proves both that a record is
    // listed and that it hangs in the right place: "R000160/R7" is not matched by recipe 7
    // standing under another course.
    QStringList out;
    for (const widgets::TreeNode& n : t->Nodes())
        out << n.Parent().Key() + QLatin1Char('/') + n.Key();
    return out;
}

// Reads one value straight from the archive, past the windows and archive classes under test, so a
// check sees what was stored and not what a window believes it stored. Values go in `parametri`
// for the question marks of `sql`.
QVariant Valore(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri);
}

// Runs a case: a failure the program did not word ends it with what it says.
void Caso(const std::function<void()>& caso)
{
    // The checks of Qt Test leave the function they stand in by a plain return. Inside a case that
    // is the lambda, not the slot, so a slot must put nothing after its call to Caso that relies
    // on the checks having passed.
    try {
        caso();
    } catch (const std::exception& e) {
        // Reports the exception's own text as the failure, so an engine's error that escaped the
        // program can be read in the log and does not end the whole run.
        QFAIL(e.what());
    }
}

// The column a table's records are numbered by, as the archive's catalogue
// declares it: its AutoNumber, or else the Long field of its primary index.
QString ColonnaChiave(const QString& tabella)
{
    // Works from the catalogue so that one test body can serve tables whose key columns have
    // different names, such as CodScheda, Progr and IdCoperti. An AutoNumber field wins over the
    // primary index whatever the order of the fields.
    const dao::TableDef t = G().DB.TableDefs(tabella);
    for (const dao::FieldDef& f : t.fields)
        if (f.autoNumber)
            return f.name;
    // An index counts as primary by its flag or by the name PrimaryKey. Its fields are tried in
    // order and the first Long one is taken, so in a key of several columns a text column ahead of
    // the number is passed over.
    for (const dao::IndexDef& i : t.indexes)
        if (i.primary || i.name == QLatin1String("PrimaryKey"))
            for (const QString& nome : i.fields)
                if (const dao::FieldDef* f = t.field(nome); f && f->type == dao::DataType::Long)
                    return f->name;
    // An empty name means that the table has neither kind of key. The callers check for it, since
    // an empty name would make the SQL built from it meaningless.
    return QString();
}

// A hash of the rows of `tabella` whose `colonna` is one of the cook's:
// at most `ultima` and not `piantata`.
QByteArray Impronta(const QString& tabella, const QString& colonna, qint64 ultima, const QString& piantata)
{
    // Taken before the test acts and again after it with the same limits: equal results mean that
    // the cook's rows are unchanged. Rows a test adds are numbered above `ultima` and so do not
    // disturb the comparison.
    QStringList righe;
    // `ultima` is bound as a number, while `piantata` is written into the SQL as it stands because
    // it may be a quoted literal such as 'estate', which has to be compared as text.
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE %2 <= ? AND %2 <> %3").arg(tabella, colonna, piantata), {ultima},
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The fields are joined with a separator that ordinary text does not hold, so that the
        // values "ab" and "c" do not give the same row as "a" and "bc".
        QStringList campi;
        for (int i = 0; i < rs.FieldCount(); ++i)
            campi << rs.Fields(i).Value().toString();
        righe << campi.join(QLatin1Char('\x1f'));
    }
    rs.Close();
    // The query asks for no order, so the rows are sorted here; otherwise the same rows handed
    // over in another order would look like a change.
    righe.sort();
    // The number of rows is added after the hash because no rows and one empty row join to the
    // same empty text: the first ends in 0, the second in 1.
    return QCryptographicHash::hash(righe.join(QLatin1Char('\x1e')).toUtf8(), QCryptographicHash::Sha256)
        + QByteArray::number(righe.size());
}

// Opens a window through its menu entry, as the user does, and gives its content as a W. Null
// covers two cases, no window opened and a window holding another type of widget, so the callers
// check the pointer first.
template <class W>
W* Finestra(Cornice& c, const char* voce)
{
    QMdiSubWindow* f = c.comando(QLatin1String(voce));
    return f ? qobject_cast<W*>(f->widget()) : nullptr;
}

// Types into a box of the competition card, a line or a text of lines.
void ScriviNellaScheda(sheets::SchedaGara* w, int indice, const QString& testo)
{
    // The boxes share one index but not one class, so the class is found at run time. A missing
    // box, or one of a class not handled here, fails the test and is not passed over in silence.
    QWidget* c = w->txt1(indice);
    if (auto* le = qobject_cast<QLineEdit*>(c))
        le->setText(testo);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(c))
        pe->setPlainText(testo);
    else
        QFAIL(qPrintable(c ? c->metaObject()->className() : QStringLiteral("no box")));
}

// The box of a record the program cannot hold, as the window names it.
QString BoxChiave(const QString& piantata)
{
    // Chooses between two wordings. A number outside the numbering gives message 987 followed by
    // the key, as in 4294967296. Otherwise the key is taken to be a quoted SQL literal and loses
    // its first and last character: 'estate' has 8 characters, 6 are kept, and message 1028 is
    // followed by estate. A text key must therefore be passed with its quotes.
    return ChiaveFuoriNumerazione(piantata) ? TestoMessaggio(987) + piantata
                                            : TestoMessaggio(1028) + piantata.mid(1, piantata.size() - 2);
}

} // namespace

// Every slot builds its own Cornice, plants odd rows with SQL, drives a window or an archive
// class, and then checks two things: the boxes shown, held in `amb.boxes`, and the rows stored,
// read back with SQL. A slot whose name ends in _data supplies the rows for the slot of the same
// name without that ending.
class TstChiaviStrane : public QObject {
    Q_OBJECT
private slots:
    // Each row is one archive another tool has touched, with what the window must show on opening
    // and after one click. The columns must be filled in the order they are declared, and the
    // names in QFETCH must match them.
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

        // A sound recipe, number 500 under course 020, is planted beside the odd record. The rows
        // using it expect "R000020/R500", which proves that the odd record did not stop the rest
        // from being listed. The closing separator lets the next statement follow directly.
        const QString zuppa = QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni) VALUES (500, 'Zuppa', 4); "
                                             "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (500, '020'); ");
        // The cake already has a classification under 160 and gets a second one under 020. It must
        // stay under 160 and stand once in the tree, since a second node with the same key would
        // make the key ambiguous.
        QTest::newRow("ricetta classificata due volte")
            << zuppa + "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (%1, '020')"
            << "Menu_06_02" << QStringList{"R000160/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        // The index goes first, because the second row with code 160 repeats a value the index
        // covers. Both the course node and the cake under it must then stand once.
        QTest::newRow("codice di portata doppio")
            << zuppa + "DROP INDEX \"T_Portate.Id_Portata\"; INSERT INTO T_Portate VALUES ('160', 'Doppia')"
            << "Menu_06_02" << QStringList{"R000160/R%1", "R000020/R500"} << QStringList{"R%1", "R000160"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        // Codes '20' and '020' are different texts but the same number. The expected keys keep
        // them apart, R'20 for the first and R000020 for the second, so the cake and the soup must
        // not end up under one course.
        QTest::newRow("codice di portata in un'altra forma")
            << zuppa + "INSERT INTO T_Portate VALUES ('20', 'Venti'); UPDATE Classificazioni SET Id_Portata = '20' WHERE Id_Ricetta = %1"
            << "Menu_06_02" << QStringList{"R'20/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        // Course 999 is in no row of the course table, so the cake is expected under the node
        // R------, which itself hangs from the root. The text of that node is checked in both
        // languages by the test body.
        QTest::newRow("portata che non esiste")
            << zuppa + "UPDATE Classificazioni SET Id_Portata = '999' WHERE Id_Ricetta = %1"
            << "Menu_06_02" << QStringList{"Radice/R------", "R------/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        // The first classification decides, even when it names a course that does not exist: the
        // cake is expected under R------ although its second row names the existing course 020.
        QTest::newRow("prima classificazione con una portata che non esiste")
            << zuppa + "UPDATE Classificazioni SET Id_Portata = '999' WHERE Id_Ricetta = %1; "
                       "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (%1, '020')"
            << "Menu_06_02" << QStringList{"R------/R%1", "R000020/R500"} << QStringList{"R%1"} << 0 << ""
            << "R%1" << "Crostata di frutta fresca" << 0;
        // The planted key is 2^63-1, the largest a signed 64-bit integer holds. The recipe has no
        // classification, hence its place under R------. Clicking it must show message 958 with
        // the number, and no card name is expected.
        QTest::newRow("ricetta numerata oltre l'archivio")
            << zuppa + "INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (9223372036854775807, 'Fuori')"
            << "Menu_06_02" << QStringList{"R------/R9223372036854775807", "R000160/R%1", "R000020/R500"}
            << QStringList{} << 0 << "" << "R9223372036854775807" << "" << 958;
        // Every other window that opens a record by its number does as the
        // recipe window: the record listed, and named when opened (987).
        const QString fuori = QStringLiteral("9223372036854775807");
        // `nodi` is empty because the test does not fix which node a product hangs from; it asks
        // that the planted product and the flour each stand once. The click must then show message
        // 987 followed by the number.
        QTest::newRow("prodotto numerato oltre l'archivio")
            << "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo) VALUES (" + fuori
                   + ", 'Fuori', '010', '010')"
            << "Menu_06_01" << QStringList{} << QStringList{"P" + fuori, "P%2"} << 0 << "" << "P" + fuori << "" << 987;
        // The quote names the sample menu, so the number of the quote itself is the one odd thing
        // about it, and the box must come from that number.
        QTest::newRow("preventivo numerato oltre l'archivio")
            << "INSERT INTO Preventivi (Id_Preventivo, Descrizione, Id_Menu, DescrizioneMenu) VALUES (" + fuori
                   + ", 'Fuori', %3, 'Fuori')"
            << "Menu_02_01" << QStringList{"Radice/M" + fuori} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori
            << "" << 987;
        QTest::newRow("contatto numerato oltre l'archivio")
            << "INSERT INTO Rubrica (Id_Rubrica, RagioneSociale, Cognome, Nome) VALUES (" + fuori
                   + ", 'Fuori', 'Fuori', 'Fuori')"
            << "Menu_01_15" << QStringList{} << QStringList{"I" + fuori} << 0 << "" << "I" + fuori << "" << 987;
        // Supplier 10 belongs to the sample archive. Expecting its node beside the planted one
        // shows that the list was not cut short by the odd code.
        QTest::newRow("fornitore con un codice oltre l'archivio")
            << "INSERT INTO Fornitori (Codice, Descrizione) VALUES (" + fuori + ", 'Fuori')"
            << "Menu_09_01" << QStringList{"Radice/K" + fuori, "Radice/K10"} << QStringList{"K" + fuori} << 0 << ""
            << "K" + fuori << "" << 987;
        // The same planted menu serves the two rows that follow, since two windows list menus and
        // open them by number: both must list it and name it when it is clicked.
        const QString menuFuori = "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (" + fuori
            + ", 'Fuori', '020', 10)";
        QTest::newRow("menu numerato oltre l'archivio, nella lista della spesa")
            << menuFuori << "Menu_02_02" << QStringList{} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori << ""
            << 987;
        QTest::newRow("menu numerato oltre l'archivio, nella finestra dei menu")
            << menuFuori << "Menu_06_03" << QStringList{} << QStringList{"M" + fuori} << 0 << "" << "M" + fuori << ""
            << 987;
        // Two suppliers share code 10 once the index is gone. One node K10 can stand, so the other
        // supplier is named on opening by message 948 with "10 - Doppio" on the next line.
        // Supplier 12, planted after the double, must still be listed and must open without a box.
        QTest::newRow("codice di fornitore doppio")
            << "DROP INDEX \"Fornitori.Codice\"; INSERT INTO Fornitori (Codice, Descrizione) VALUES (10, 'Doppio'); "
               "INSERT INTO Fornitori (Codice, Descrizione) VALUES (12, 'Altro')"
            << "Menu_09_01" << QStringList{"Radice/K10", "Radice/K12"} << QStringList{"K10"} << 948 << "10 - Doppio"
            << "K12" << "Altro" << 0;
        // The product group 010 is held twice, which could list its products twice. The flour must
        // stand once and still open with its own card.
        QTest::newRow("gruppo di prodotti doppio")
            << "DROP INDEX \"T_TipoProdotto.Id_Tipo\"; INSERT INTO T_TipoProdotto (Id_Tipo, Descrizione) VALUES ('010', 'Doppio')"
            << "Menu_06_01" << QStringList{} << QStringList{"P%2"} << 0 << "" << "P%2" << "Farina di grano tenero tipo 00" << 0;
        // The doubles are made from the types that the menus themselves use, so the sample menu's
        // type is sure to be among them. Nothing is clicked in this row: `apri` is empty and the
        // body stops after checking the tree.
        QTest::newRow("tipo di menu doppio")
            << "DROP INDEX \"T_TipoMenu.Id_TipoMenu\"; INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) "
               "SELECT Id_TipoMenu, 'Doppio' FROM Menu"
            << "Menu_06_03" << QStringList{} << QStringList{"M%3"} << 0 << "" << "" << "" << 0;
    }
    // For each language the body goes through plant, open, check the tree, click, check the card.
    // The order matters: the rows have to be there before the window reads them, and the boxes are
    // emptied before each step whose boxes are counted.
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

        // The Cornice is made inside the loop, so the SQL, the window and the record of boxes
        // belong to one language at a time and the second pass plants its rows afresh.
        for (const char* lingua : supporto::kLingue) {
            Cornice c;
            const Cornice::Archivio a = c.archivio();
            dao::Recordset farina = G().DB.OpenRecordset(
                QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'"),
                dao::dbOpenSnapshot);
            // The flour's number is looked up by its description, so the rows above do not depend
            // on how the sample archive happens to be numbered.
            const QString idFarina = farina.Fields(0).Value().toString();
            farina.Close();
            // The placeholders are replaced by name and not with arg(), which fills the lowest
            // number present: in a text holding only %3 a first arg() would put the recipe's
            // number where the menu's belongs. The parameter is a copy, so the text passed in
            // keeps its placeholders.
            const auto ids = [&](QString testo) {
                return testo.replace(QLatin1String("%1"), QString::number(a.ricetta))
                    .replace(QLatin1String("%2"), idFarina)
                    .replace(QLatin1String("%3"), QString::number(a.menu));
            };
            // Planted before the window is opened, since the tree is checked as it stands right
            // after opening.
            Esegui(ids(sql));
            // The language is chosen before the window opens and the expected texts are read, so
            // that both are in the same language. The object is named so that it lasts to the end
            // of this pass.
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            c.amb.boxes.clear();

            QMdiSubWindow* f = c.comando(voce);
            QVERIFY(f);
            widgets::KeyedTree* t = Albero(f->widget());
            QVERIFY(t);
            // The one box that names what could not be listed, in the
            // language of the window; never an engine's text.
            if (box) {
                // Comparing the whole list checks the number of boxes as well as their words: a
                // second box, or an engine's message beside the right one, fails here.
                QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(box) + "\r\n" + dettaglio});
                // With an empty message text the comparison above could be met by a box that says
                // nothing but the detail, so the text must have words of its own.
                QVERIFY(!TestoMessaggio(box).isEmpty());
            } else {
                QCOMPARE(c.amb.testi(), QStringList{});
            }
            // The nodes are read once and reused, both for the checks and for the failure text,
            // which lists what the tree held when the expected entry is missing.
            const QStringList presenti = Nodi(t);
            for (const QString& n : nodi)
                QVERIFY2(presenti.contains(ids(n)), qPrintable(ids(n) + " in " + presenti.join(' ')));
            // Finding a key proves that it stands at least once. To prove that it stands no more
            // than once, the items of the tree are walked one by one and those with this key are
            // counted.
            for (const QString& k : unaVolta) {
                const QString chiave = ids(k);
                QVERIFY2(t->Exists(chiave), qPrintable(chiave));
                int volte = 0;
                for (QTreeWidgetItemIterator it(t); *it; ++it)
                    volte += t->NodeOf(*it).Key() == chiave;
                QCOMPARE(volte, 1);
            }
            // The unclassified node is not in every archive, so its text is checked where it
            // stands. It must be worded in the language of the window.
            if (presenti.contains(QStringLiteral("Radice/R------")))
                QCOMPARE(t->Node(QStringLiteral("R------")).Text(),
                         QString::fromLatin1(lingua) == QLatin1String("English") ? QStringLiteral("(unclassified)")
                                                                                 : QStringLiteral("(non classificati)"));

            // Moves on to the next language and does not leave the test, so a row without a click
            // is still checked in both.
            if (apri.isEmpty())
                continue;
            // Boxes from the opening, such as message 948, have been checked already and would
            // otherwise be counted with those of the click.
            c.amb.boxes.clear();
            supporto::CliccaNodo(t, ids(apri));
            // An empty name means that no card is expected, as with a record outside the
            // numbering; the boxes below then decide the case.
            if (!aperto.isEmpty())
                QVERIFY2(supporto::MostraTesto(f->widget(), aperto), qPrintable(aperto));
            if (boxApri) {
                // Dropping the first character of the node's key leaves the number the box must
                // name: "P9223372036854775807" gives 9223372036854775807. The rows that expect a
                // box here write their key in full, so it needs no placeholder replaced.
                QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(boxApri) + apri.mid(1)});
                QVERIFY(!TestoMessaggio(boxApri).isEmpty());
            } else {
                QCOMPARE(c.amb.testi(), QStringList{});
            }
        }
    }

    // A row numbered at an edge of the numbering beside the cook's: opened
    // whole or named (987, 1028), never another record; a new record goes
    // after the cook's, or at the end of the numbering is refused in words
    // naming the table (1031) with nothing stored; the cook's rows unchanged.
    void chiaviAiBordiDellaNumerazione_data()
    {
        // Three windows with four keys give twelve rows, and the text key adds one. The keys are
        // the last number of the numbering, the one after it, and two whose low 32 bits are 0 and
        // 1, so that a key cut to 32 bits would be taken for another.
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("piantata");   // the planted key, as SQL writes it
        for (const char* f : {"SchedaGara", "AnalisiCosti", "SchedaCoperti"})
            for (const char* k : {"2147483647", "2147483648", "4294967296", "4294967297"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), QLatin1String(k))))
                    << QString::fromLatin1(f) << QString::fromLatin1(k);
        // a number stored as text: only where the key is no INTEGER PRIMARY KEY
        QTest::newRow("AnalisiCosti testo") << "AnalisiCosti" << "'estate'";
    }
    // The three branches follow one plan: plant, try to open the planted row, store a new record,
    // and compare the archive with what it was. What is expected depends on two flags, `apribile`
    // for the opening and `finita` for the new record.
    void chiaviAiBordiDellaNumerazione()
    {
        Caso([&] {
        QFETCH(QString, finestra);
        QFETCH(QString, piantata);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        // The column name is used to plant the row and to take the fingerprint. The checks further
        // down spell out the names for their own table.
        const QString colonna = ColonnaChiave(finestra);
        QVERIFY2(!colonna.isEmpty(), qPrintable(finestra));
        // the cook's own records, then the planted one
        if (finestra == QLatin1String("SchedaGara")) {
            Esegui(QStringLiteral("INSERT INTO SchedaGara (Titolo, Portata) VALUES ('Risotto allo zafferano', 'Primo'); "
                                  "INSERT INTO SchedaGara (Titolo, Portata) VALUES ('Rombo in crosta', 'Secondo')"));
        } else if (finestra == QLatin1String("AnalisiCosti")) {
            Esegui(QStringLiteral("INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione) VALUES (1, 2, 1, '1000', 'Estate'); "
                                  "INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione) VALUES (2, 2, 1, '400', 'Inverno')"));
        } else {
            Esegui(QStringLiteral("INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch) VALUES (2024, 3, 1, 10); "
                                  "INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch) VALUES (2024, 3, 2, 20)"));
        }
        // The highest key and the fingerprint are both taken before the planted row goes in.
        // Afterwards the maximum could be the planted key itself, and the expected next number
        // `ultima` + 1 would be wrong.
        const qint64 ultima = Valore(QStringLiteral("SELECT MAX(%1) FROM [%2]").arg(colonna, finestra)).toLongLong();
        const QByteArray prima = Impronta(finestra, colonna, ultima, piantata);
        if (finestra == QLatin1String("SchedaGara"))
            Esegui(QStringLiteral("INSERT INTO SchedaGara (%1, Titolo) VALUES (%2, 'Piantata')").arg(colonna, piantata));
        else if (finestra == QLatin1String("AnalisiCosti"))
            // written as another tool writes it, past the data layer's checks
            QCOMPARE(sqlite3_exec(G().DB.handle(),
                                  qPrintable(QStringLiteral("INSERT INTO AnalisiCosti (%1, Riga, Colonna, Valore, Descrizione) "
                                                            "VALUES (%2, 2, 1, '777', 'Piantata')")
                                                 .arg(colonna, piantata)),
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        else   // a month of its own, and a day numbered as the key in it
            Esegui(QStringLiteral("INSERT INTO SchedaCoperti (%1, Anno, Mese, Giorno, Lunch) VALUES (%2, 2024, 4, 1, 99); "
                                  "INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch) VALUES (2024, 4, %2, 55)")
                       .arg(colonna, piantata));
        // `piantata` stays as SQL writes it, quotes included, while `chiave` is the bare value:
        // 'estate' becomes estate, and a number is the same in both.
        const QString chiave = piantata.startsWith(QLatin1Char('\'')) ? piantata.mid(1, piantata.size() - 2) : piantata;
        // A row can be opened when its key is within the numbering and reads as a whole number.
        // 4294967297 fails the first condition, and estate the second, since NumeroChiave gives
        // nothing for letters.
        const bool apribile = !ChiaveFuoriNumerazione(chiave) && NumeroChiave(chiave).has_value();
        // The numbering is used up when its last number is taken. A planted key beyond the end
        // does not count towards the next number: with rows 1, 2 and 4294967296 the new record is
        // expected to be 3.
        const bool finita = chiave == QLatin1String("2147483647");
        // The expected refusal is message 1031 with the table's name in it, cut just before its
        // second placeholder. What stands there is not checked, so the box is searched for this
        // beginning and not compared whole.
        const QString rifiutoNuovo = TestoMessaggio(1031).replace(QStringLiteral("%1"), finestra).section(QStringLiteral("%2"), 0, 0);
        // An empty message would make the later searches pass for nothing, since every text
        // contains the empty text. The two messages are therefore checked first.
        QVERIFY(!TestoMessaggio(1031).isEmpty() && !TestoMessaggio(1028).isEmpty());
        c.amb.boxes.clear();

        if (finestra == QLatin1String("SchedaGara")) {
            auto* w = Finestra<sheets::SchedaGara>(c, "Menu_01_14");
            QVERIFY(w);
            // The index is looked up by the title, so the test does not depend on where the list
            // puts the planted card. Not finding it means that the card was not listed at all.
            const int i = w->CmbSchede()->findText(QStringLiteral("Piantata"));
            QVERIFY(i >= 0);
            w->CmbSchede_Click(i);
            if (apribile) {
                QCOMPARE(c.amb.testi(), QStringList{});
                // The full 64-bit code is compared, because the title alone would not show under
                // which number the card will be saved.
                QCOMPARE(w->CodiceCaricato(), chiave.toLongLong());
                QCOMPARE(w->Titolo(), QStringLiteral("Piantata"));
                // saved into the row it came from
                ScriviNellaScheda(w, 1, QStringLiteral("Dolce"));
                // Saving after a change proves that the card is written back to its own row: the
                // column is read by the planted key and must hold the new course.
                QVERIFY(w->Salva());
                QCOMPARE(Valore(QStringLiteral("SELECT Portata FROM SchedaGara WHERE CodScheda = %1").arg(chiave)).toString(),
                         QStringLiteral("Dolce"));
            } else {
                // A card that cannot be opened must leave the window with none loaded: code 0 and
                // no existing card. Otherwise a later save could go to a row the user has not
                // seen.
                QCOMPARE(c.amb.testi(), QStringList{BoxChiave(chiave)});
                QCOMPARE(w->CodiceCaricato(), 0);
                QVERIFY(!w->SchedaEsistente());
            }
            // The new card is started from whatever the opening left, a loaded card or none, and
            // in both cases has to be stored as a new one. The boxes are emptied so that those of
            // the save are counted alone.
            c.amb.boxes.clear();
            w->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
            ScriviNellaScheda(w, 0, QStringLiteral("Nuova"));
            if (finita) {
                // A refusal has four parts: Salva says no, one box is shown with the table's name,
                // no row with the new title exists, and the window still has no code.
                QVERIFY(!w->Salva());
                QCOMPARE(c.amb.testi().size(), 1);
                QVERIFY2(c.amb.testi().constFirst().contains(rifiutoNuovo), qPrintable(c.amb.testi().join('|')));
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM SchedaGara WHERE Titolo = 'Nuova'")).toInt(), 0);
                QCOMPARE(w->CodiceCaricato(), 0);
            } else {
                QVERIFY(w->Salva());
                QCOMPARE(c.amb.testi(), QStringList{});
                // The new number follows the cook's highest and ignores a planted key beyond the
                // numbering. The title is then read back under that number to show that the row is
                // really there.
                QCOMPARE(w->CodiceCaricato(), ultima + 1);
                QCOMPARE(Valore(QStringLiteral("SELECT Titolo FROM SchedaGara WHERE CodScheda = ?"), {ultima + 1}).toString(),
                         QStringLiteral("Nuova"));
                w->Toolbar1_ButtonClick(QStringLiteral("Elimina"));   // Yes
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM SchedaGara WHERE CodScheda = ?"), {ultima + 1}).toInt(), 0);
            }
            // Checked in both outcomes: neither the save, nor the refusal, nor the deletion of the
            // new card may remove the planted row.
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM SchedaGara WHERE CodScheda = %1").arg(chiave)).toInt(), 1);
        } else if (finestra == QLatin1String("AnalisiCosti")) {
            auto* w = Finestra<analysis::AnalisiCosti>(c, "Menu_02_03");
            QVERIFY(w);
            emit w->CmbListaAnalisi()->DropDown();   // the list is read as it opens
            // The list has to be read before the search, hence the signal sent just above.
            // Searching first could look through a list that does not hold the planted analysis
            // yet.
            const int i = w->CmbListaAnalisi()->findText(QStringLiteral("Piantata"));
            QVERIFY(i >= 0);
            w->CmbListaAnalisi()->setCurrentIndex(i);
            if (apribile) {
                QCOMPARE(c.amb.testi(), QStringList{});
                QCOMPARE(w->ProgrCorrente(), chiave.toLongLong());
                // The planted value was stored for row 2 and column 1, so it must appear in that
                // cell; finding 777 there shows that the grid was filled from the planted analysis
                // and not from one of the cook's.
                QCOMPARE(w->Grid1()->TextMatrix(2, 1), QStringLiteral("777"));
            } else {
                // BoxChiave takes the quotes off a text key itself, so it is given the quoted form
                // here; with the bare word it would cut off the first and last letter.
                QCOMPARE(c.amb.testi(), QStringList{BoxChiave(piantata.startsWith(QLatin1Char('\'')) ? piantata : chiave)});
                QVERIFY(!w->AnalisiEsistente());
                QCOMPARE(w->ProgrCorrente(), 0);
            }
            c.amb.boxes.clear();
            w->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
            w->txt1(0)->setText(QStringLiteral("Primavera"));
            if (finita) {
                QVERIFY(!w->Salva());
                QCOMPARE(c.amb.testi().size(), 1);
                QVERIFY2(c.amb.testi().constFirst().contains(rifiutoNuovo), qPrintable(c.amb.testi().join('|')));
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Primavera'")).toInt(), 0);
            } else {
                QVERIFY(w->Salva());
                QCOMPARE(c.amb.testi(), QStringList{});
                QCOMPARE(w->ProgrCorrente(), ultima + 1);
                // An analysis is stored as rows by line and column under one Progr, so the check
                // asks for at least one row and not for exactly one.
                QVERIFY(Valore(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = ? AND Descrizione = 'Primavera'"),
                               {ultima + 1}).toInt() > 0);
                w->Toolbar1_ButtonClick(QStringLiteral("Elimina"));   // Yes
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = ?"), {ultima + 1}).toInt(), 0);
            }
            // The planted literal is used here with its quotes, because the bare word estate would
            // not be a value in SQL. The stored 777 must have survived the new analysis.
            QCOMPARE(Valore(QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Progr = %1").arg(piantata)).toString(),
                     QStringLiteral("777"));
        } else {
            auto* w = Finestra<sheets::SchedaCoperti>(c, "Menu_02_06");
            QVERIFY(w);
            w->txtAnno()->setText(QStringLiteral("2024"));
            // The months in the box count from 0 and those in the table from 1, so index 3 is the
            // month stored as 4, where the rows were planted. The year is set first, as the click
            // reads the month for it.
            w->cboMese()->setCurrentIndex(3);
            QVERIFY(w->cboMese_Click());
            // the planted day is no day of the month
            QCOMPARE(w->vaSpread1()->TextMatrix(1, 1), QStringLiteral("99"));
            // The value 55 was stored for a day equal to the planted key. Cut to 32 bits,
            // 4294967297 would become day 1 and its value would land in the grid, so the column is
            // searched through all 31 lines.
            for (int r = 1; r <= 31; ++r)
                QVERIFY2(w->vaSpread1()->TextMatrix(r, 1) != QLatin1String("55"), qPrintable(QString::number(r)));
            // a month of its own, typed and stored
            w->cboMese()->setCurrentIndex(4);
            // Index 4 is the month stored as 5, which has no rows yet. Whatever is found there
            // later was stored by this save.
            QVERIFY(w->cboMese_Click());
            c.amb.boxes.clear();
            widgets::CellGrid* g = w->vaSpread1();
            // The value goes in by the keyboard, as a user enters it. The first digit, sent to the
            // grid, has to open the cell's editor; the second goes to the editor itself, which
            // makes 12, and Return ends the entry.
            g->setFocus();
            g->setActiveCell(1, 1);
            QTest::keyClick(g, '1');
            QLineEdit* editor = nullptr;
            // The viewport may hold line edits that are hidden, so the visible one is taken as the
            // editor. If none is visible the key did not open the cell, and the check that follows
            // says so.
            for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("2"));
            QTest::keyClick(editor, Qt::Key_Return);
            g->setActiveCell(2, 2);
            // The typed value must be seen as a change still to be saved. Without this check a
            // save with nothing to do could pass for one that worked.
            QVERIFY(w->ModificheInSospeso());
            const bool salvato = w->cmdApplica_Click();
            if (finita) {
                QVERIFY(!salvato);
                QCOMPARE(c.amb.testi().size(), 1);
                QVERIFY2(c.amb.testi().constFirst().contains(rifiutoNuovo), qPrintable(c.amb.testi().join('|')));
                // The whole month is looked for, not just the day typed, because a refusal must
                // not leave part of the month stored.
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM SchedaCoperti WHERE Anno = 2024 AND Mese = 5")).toInt(), 0);
            } else {
                QVERIFY(salvato);
                QCOMPARE(c.amb.testi(), QStringList{});
                QCOMPARE(Valore(QStringLiteral("SELECT Lunch FROM SchedaCoperti WHERE Anno = 2024 AND Mese = 5 AND Giorno = 1")).toInt(), 12);
                // The saved month takes a span of 33 numbers: if the first were 10, the last would
                // be 42. The span has to fit under the end of the numbering as a whole, which the
                // next check confirms.
                QCOMPARE(Valore(QStringLiteral("SELECT MAX(IdCoperti) FROM SchedaCoperti WHERE Mese = 5")).toLongLong(),
                         Valore(QStringLiteral("SELECT MIN(IdCoperti) FROM SchedaCoperti WHERE Mese = 5")).toLongLong() + 32);
                QVERIFY(Valore(QStringLiteral("SELECT MAX(IdCoperti) FROM SchedaCoperti WHERE Mese = 5")).toLongLong() <= UltimaChiave);
            }
            // The planted row is read by its own key and must still hold 99, whether the other
            // month was stored or refused.
            QCOMPARE(Valore(QStringLiteral("SELECT Lunch FROM SchedaCoperti WHERE IdCoperti = %1").arg(chiave)).toInt(), 99);
        }
        // Reached by all three branches. The limits are the same as for the first fingerprint, so
        // a difference can come only from the cook's own rows.
        QCOMPARE(Impronta(finestra, colonna, ultima, piantata), prima);
        });
    }

    // Stock documents and adjustments numbered at an edge of the numbering
    // beside the cook's: each read whole with its own lines; a new one is
    // numbered after the cook's, its lines under it and its product read
    // whole (one numbered past 32 bits is not another), or at the end of the
    // numbering refused in words naming the table with nothing stored; the
    // cook's rows unchanged.
    void documentiAiBordiDellaNumerazione_data()
    {
        // Two kinds of document with four keys give eight rows. The key is a 64-bit number here,
        // with no text case, and is passed whole to the archive classes.
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<qint64>("piantata");
        for (const char* t : {"Carico", "Rettifica"})
            for (const qint64 k : {Q_INT64_C(2147483647), Q_INT64_C(2147483648), Q_INT64_C(4294967296), Q_INT64_C(4294967297)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(k))) << QString::fromLatin1(t) << k;
    }
    // Works on the archive classes directly, with no window: ArchivioCarico for receipts,
    // ArchivioRettifiche for adjustments. Both branches read the planted document, then store a
    // new one for a product whose own number does not fit in 32 bits.
    void documentiAiBordiDellaNumerazione()
    {
        Caso([&] {
        QFETCH(QString, tabella);
        QFETCH(qint64, piantata);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        const qint64 farina = Valore(QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'")).toLongLong();
        // a product numbered past 32 bits whose low bits are the flour's
        const qint64 zucchero = (Q_INT64_C(1) << 32) + farina;
        // The flour starts from a stock of 25 and the sugar from 0. The adjustment's header is
        // inserted before its line, because the line takes its document number from the highest
        // header at that moment.
        Esegui(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = 25 WHERE ext_Id_Prodotto = %1; "
                              "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo) VALUES (%2, 'Zucchero', '010', '010'); "
                              "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (%2, 0); "
                              "INSERT INTO Rettifica (NrRettifica, DataRettifica, CodResponsabile) VALUES ('INV-1', '2026-03-01', 1); "
                              "INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza) "
                              "SELECT MAX(Id_Rettifica), %1, 24, 25 FROM Rettifica")
                   .arg(farina).arg(zucchero));
        const bool carico = tabella == QLatin1String("Carico");
        const QString colonna = ColonnaChiave(tabella);
        // Pins what the catalogue must answer, since the SQL further down writes these column
        // names out and would otherwise check another column.
        QCOMPARE(colonna, carico ? QStringLiteral("Id_Carico") : QStringLiteral("Id_Rettifica"));
        const QString righe = carico ? QStringLiteral("Movimenti") : QStringLiteral("RettificaMov");
        const QString colonnaRighe = carico ? QStringLiteral("M_Id_Carico") : QStringLiteral("R_Id_Rettifica");
        const qint64 ultima = Valore(QStringLiteral("SELECT MAX(%1) FROM %2").arg(colonna, tabella)).toLongLong();
        const QString k = QString::number(piantata);
        // Joins three fingerprints: the headers, their lines and the stock. The lines are limited
        // by the number of their document. The stock is limited by the flour's number, which
        // leaves out the sugar, whose number is 2^32 higher and whose stock is meant to change.
        const auto impronta = [&] {
            return Impronta(tabella, colonna, ultima, k) + Impronta(righe, colonnaRighe, ultima, k)
                + Impronta(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"), farina, QStringLiteral("0"));
        };
        const QByteArray prima = impronta();
        // A product without a stock row reads as 0, because an empty value converts to 0.
        const auto giacenza = [](qint64 prodotto) {
            return Valore(QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {prodotto}).toDouble();
        };
        // The planted document is written with plain SQL after the fingerprint is taken. Its line
        // names the flour, but the recorded stock is expected to stay at 25 throughout.
        if (carico)
            Esegui(QStringLiteral("INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, CodFornitore, Cs) "
                                  "VALUES (%1, '77/P', '2026-03-05', '2026', 10, 'C'); "
                                  "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_Quantita, M_Qta_Usata, M_CarScar) "
                                  "VALUES (%2, %1, 10, 3, 0, 'C')")
                       .arg(k).arg(farina));
        else
            Esegui(QStringLiteral("INSERT INTO Rettifica (Id_Rettifica, NrRettifica, DataRettifica, CodResponsabile) "
                                  "VALUES (%1, 'INV-P', '2026-03-05', 1); "
                                  "INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza) "
                                  "VALUES (%1, %2, 25, 3)")
                       .arg(k).arg(farina));
        const bool finita = piantata == UltimaChiave;
        // Built as in the window test: the message with the table's name, up to its second
        // placeholder. The emptiness check after it keeps the search from passing with no text.
        const QString rifiuto = TestoMessaggio(1031).replace(QStringLiteral("%1"), tabella).section(QStringLiteral("%2"), 0, 0);
        QVERIFY(!TestoMessaggio(1031).isEmpty());
        c.amb.boxes.clear();

        if (carico) {
            ArchivioCarico archivio;
            // the planted document read whole, with its own line
            const std::optional<TestataLetta> t = archivio.Carica(piantata);
            QVERIFY(t);
            QCOMPARE(t->id, piantata);
            QCOMPARE(t->numero, QStringLiteral("77/P"));
            // One line must come back, with the product and the quantity 3 planted for it. Lines
            // of another document, mixed in through a shortened number, would change the count.
            const QList<RigaMovimento> sue = archivio.CaricaMovimenti(piantata);
            QCOMPARE(sue.size(), 1);
            QCOMPARE(sue[0].idProdotto, farina);
            QCOMPARE(sue[0].quantita, 3.0);
            // a new receipt of the product numbered past 32 bits
            DocumentoCarico d;
            // The header carries what the form holds: the date written as day, month and year, and
            // the document type and supplier by their descriptions. SalvaDati has to find the
            // codes for them.
            d.testata.numero = QStringLiteral("77/Z");
            d.testata.data = QStringLiteral("05/03/2026");
            d.testata.documento = QStringLiteral("Documento di trasporto (DDT)");
            d.testata.fornitore = QStringLiteral("Ortofrutta Rossi e figli s.r.l.");
            // The product's number is 2^32 plus the flour's. Cut to 32 bits it would be the flour,
            // so the description is checked as well as the number.
            const std::optional<ProdottoMagazzino> p = archivio.Prodotto(zucchero);
            QVERIFY(p);
            QCOMPARE(p->id, zucchero);
            QCOMPARE(p->descrizione, QStringLiteral("Zucchero"));
            RigaMovimento r;
            r.idProdotto = p->id;
            r.quantita = 5;
            d.righe << r;
            // The letter A is passed for a receipt not stored yet, and M further down for saving
            // the same receipt again. On success the new number is written into `d.id`.
            const EsitoCarico e = archivio.SalvaDati(d, QStringLiteral("A"));
            if (finita) {
                QVERIFY(!e);
                QCOMPARE(c.amb.testi().size(), 1);
                QVERIFY2(c.amb.testi().constFirst().contains(rifiuto), qPrintable(c.amb.testi().join('|')));
                // Header and lines are looked for separately, because a refusal must leave neither
                // behind.
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Carico WHERE NrDocumento = '77/Z'")).toInt(), 0);
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE M_Id_Prodotto = ?"), {zucchero}).toInt(), 0);
            } else {
                QVERIFY2(e, qPrintable(c.amb.testi().join('|')));
                QCOMPARE(c.amb.testi(), QStringList{});
                QCOMPARE(d.id, ultima + 1);
                // The line must carry the number of its header, and the receipt of 5 must raise
                // the sugar's stock from 0 to 5.
                QCOMPARE(Valore(QStringLiteral("SELECT M_Id_Carico FROM Movimenti WHERE M_Id_Prodotto = ?"), {zucchero}).toLongLong(), d.id);
                QCOMPARE(giacenza(zucchero), 5.0);
                // saved again: its own header and lines only
                const QList<RigaMovimento> salvate = archivio.CaricaMovimenti(d.id);
                QCOMPARE(salvate.size(), 1);
                // The second save is given the lines as the archive returned them. It may touch
                // only its own document, so the planted header is read again and must still carry
                // its number 77/P.
                d.righe = salvate;
                QVERIFY(archivio.SalvaDati(d, QStringLiteral("M")));
                QCOMPARE(Valore(QStringLiteral("SELECT NrDocumento FROM Carico WHERE Id_Carico = ?"), {piantata}).toString(),
                         QStringLiteral("77/P"));
                // Deleting the receipt must also undo its effect on the stock: the sugar goes from
                // 5 back to 0.
                QVERIFY(archivio.Elimina(d.id));
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Carico WHERE Id_Carico = ?"), {d.id}).toInt(), 0);
                QCOMPARE(giacenza(zucchero), 0.0);
            }
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE M_Id_Carico = ?"), {piantata}).toInt(), 1);
        } else {
            ArchivioRettifiche archivio;
            QList<RigaRettifica> sue;
            // One call gives both parts of the adjustment, the header as its result and the lines
            // through the pointer.
            const std::optional<VoceRettifica> v = archivio.Carica(piantata, &sue);
            QVERIFY(v);
            QCOMPARE(v->id, piantata);
            QCOMPARE(v->numero, QStringLiteral("INV-P"));
            QCOMPARE(sue.size(), 1);
            QCOMPARE(sue[0].idProdotto, farina);
            Rettifica r;
            r.numero = QStringLiteral("INV-2");
            r.data = QStringLiteral("05/03/2026");
            // The person responsible is passed by description, read from the table under code 1,
            // so the test does not depend on the name in the sample archive.
            r.responsabile = Valore(QStringLiteral("SELECT Descrizione FROM T_RESPONSABILE WHERE Codice = 1")).toString();
            RigaRettifica l;
            l.idProdotto = zucchero;
            // An adjustment states the new stock itself and not a difference: the sugar is
            // expected to hold 4 afterwards.
            l.nuovaGiacenza = 4;
            r.righe << l;
            const EsitoRettifica e = archivio.SalvaDati(r);
            if (finita) {
                // Besides the missing header, the stock must still be 0: a refusal that had
                // already written the new stock would show here.
                QVERIFY(!e);
                QCOMPARE(c.amb.testi().size(), 1);
                QVERIFY2(c.amb.testi().constFirst().contains(rifiuto), qPrintable(c.amb.testi().join('|')));
                QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Rettifica WHERE NrRettifica = 'INV-2'")).toInt(), 0);
                QCOMPARE(giacenza(zucchero), 0.0);
            } else {
                QVERIFY2(e, qPrintable(c.amb.testi().join('|')));
                QCOMPARE(c.amb.testi(), QStringList{});
                QCOMPARE(r.id, ultima + 1);
                QCOMPARE(Valore(QStringLiteral("SELECT R_Id_Rettifica FROM RettificaMov WHERE R_Id_Prodotto = ?"), {zucchero}).toLongLong(),
                         r.id);
                QCOMPARE(giacenza(zucchero), 4.0);
            }
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM RettificaMov WHERE R_Id_Rettifica = ?"), {piantata}).toInt(), 1);
        }
        // The flour is the product a shortened number would hit. Its stock must be 25 after every
        // case, stored or refused.
        QCOMPARE(giacenza(farina), 25.0);
        QCOMPARE(impronta(), prima);
        });
    }

    // A quote naming a menu another tool numbered at the end of the
    // archive's numbering or beyond it: at the last number a Long holds the
    // quote opens with that menu; beyond it the quote is named by the menu's
    // number and not opened, never with an engine's error.
    void preventivoConMenuAiBordi_data()
    {
        // The three numbers are the last the numbering holds, the first beyond it, and one whose
        // low 32 bits are 1 and could be mistaken for menu 1.
        QTest::addColumn<qint64>("menu");
        QTest::newRow("2^31-1") << Q_INT64_C(2147483647);
        QTest::newRow("2^31") << Q_INT64_C(2147483648);
        QTest::newRow("2^32+1") << Q_INT64_C(4294967297);
    }
    void preventivoConMenuAiBordi()
    {
        QFETCH(qint64, menu);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        // The same number is written into the menu and into the quote that names it, so the link
        // between them is sound. The quote has no number of its own in the SQL and gets an
        // ordinary one, which leaves the menu's number as the odd one.
        Esegui(QStringLiteral("INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (%1, 'Menu piantato', '020', 10); "
                              "INSERT INTO Preventivi (Descrizione, Id_Menu, DescrizioneMenu) VALUES ('Nozze piantate', %1, 'Menu piantato')")
                   .arg(menu));
        QMdiSubWindow* f = c.comando(QStringLiteral("Menu_02_01"));
        QVERIFY(f);
        // Emptied after the window has opened, so that the boxes counted below come from opening
        // the quote.
        c.amb.boxes.clear();
        supporto::ApriDalAlbero(f->widget(), QStringLiteral("Nozze piantate"));
        if (menu <= UltimaChiave) {
            QCOMPARE(c.amb.testi(), QStringList{});
            QVERIFY(supporto::MostraTesto(f->widget(), QStringLiteral("Nozze piantate")));
        } else {
            // The box must name the menu's number in full: 4294967297 and not the 1 that its low
            // 32 bits would give.
            QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(1100) + QString::number(menu)});
            // The comparison above would agree with whatever text stands under 1100, so the
            // beginning of that text is checked too.
            QVERIFY(!TestoMessaggio(1100).startsWith(QLatin1Char('(')));
            QVERIFY(!supporto::MostraTesto(f->widget(), QStringLiteral("Nozze piantate")));
        }
    }

    // A document type, supplier or person responsible another tool coded
    // at the end of the archive's numbering or beyond it, chosen for a new
    // receipt or adjustment: at the last number a Long holds the document is
    // stored with that code; beyond it the save is refused in words naming
    // the entry and its code, nothing stored.
    void codiciDelDocumentoAiBordi_data()
    {
        // Three entries with three codes give nine rows. The first code can still be stored; the
        // other two must be refused.
        QTest::addColumn<QString>("voce");
        QTest::addColumn<qint64>("codice");
        for (const char* v : {"documento", "fornitore", "responsabile"})
            for (const qint64 k : {Q_INT64_C(2147483647), Q_INT64_C(2147483648), Q_INT64_C(4294967297)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(v)).arg(k))) << QString::fromLatin1(v) << k;
    }
    // One entry with an odd code is added to the table that `voce` names and then chosen by its
    // description. The adjustment takes its own branch and returns early; the document type and
    // the supplier share the receipt below.
    void codiciDelDocumentoAiBordi()
    {
        Caso([&] {
        QFETCH(QString, voce);
        QFETCH(qint64, codice);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        const qint64 farina = Valore(QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'")).toLongLong();
        const QString tabella = voce == QLatin1String("documento") ? QStringLiteral("T_DOCUMENTI")
            : voce == QLatin1String("fornitore")                  ? QStringLiteral("Fornitori")
                                                                   : QStringLiteral("T_RESPONSABILE");
        const QString nome = QStringLiteral("Voce piantata");
        // The three tables have the same two columns, so one statement serves them all with the
        // table's name filled in.
        Esegui(QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES (%2, '%3')").arg(tabella).arg(codice).arg(nome));
        const bool fuori = codice > UltimaChiave;
        // The refusal is compared whole: the text of message 1101, the description, and the code
        // in brackets, as in "Voce piantata (2147483648)".
        const QString rifiuto = TestoMessaggio(1101) + nome + QStringLiteral(" (%1)").arg(codice);
        QVERIFY(!TestoMessaggio(1101).startsWith(QLatin1Char('(')));
        c.amb.boxes.clear();
        if (voce == QLatin1String("responsabile")) {
            ArchivioRettifiche archivio;
            Rettifica r;
            r.numero = QStringLiteral("INV-9");
            r.data = QStringLiteral("05/03/2026");
            r.responsabile = nome;
            RigaRettifica l;
            l.idProdotto = farina;
            l.nuovaGiacenza = 4;
            r.righe << l;
            const EsitoRettifica e = archivio.SalvaDati(r);
            QCOMPARE(bool(e), !fuori);
            if (fuori)
                QCOMPARE(c.amb.testi(), QStringList{rifiuto});
            else
                QCOMPARE(c.amb.testi(), QStringList{});
            // Two counts are needed. The first asks for the exact code; the second ignores the
            // code and would find a document stored under a shortened one, such as 1 for
            // 4294967297.
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Rettifica WHERE NrRettifica = 'INV-9' AND CodResponsabile = ?"),
                            {codice}).toInt(),
                     fuori ? 0 : 1);
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Rettifica WHERE NrRettifica = 'INV-9'")).toInt(), fuori ? 0 : 1);
            // Leaves the lambda, which ends the test for this row; what follows is for receipts.
            return;
        }
        ArchivioCarico archivio;
        DocumentoCarico d;
        d.testata.numero = QStringLiteral("77/Q");
        d.testata.data = QStringLiteral("05/03/2026");
        // Only the entry being tested is the planted one. The other comes from the sample archive,
        // so a refusal can be blamed on one code.
        d.testata.documento = voce == QLatin1String("documento") ? nome : QStringLiteral("Documento di trasporto (DDT)");
        d.testata.fornitore = voce == QLatin1String("fornitore") ? nome : QStringLiteral("Ortofrutta Rossi e figli s.r.l.");
        RigaMovimento r;
        r.idProdotto = farina;
        r.quantita = 5;
        d.righe << r;
        const EsitoCarico e = archivio.SalvaDati(d, QStringLiteral("A"));
        QCOMPARE(bool(e), !fuori);
        if (fuori)
            QCOMPARE(c.amb.testi(), QStringList{rifiuto});
        else
            QCOMPARE(c.amb.testi(), QStringList{});
        // The code is looked for in the column that belongs to the entry chosen, since a receipt
        // stores the document type and the supplier side by side.
        const QString colonna = voce == QLatin1String("documento") ? QStringLiteral("CodDocumento") : QStringLiteral("CodFornitore");
        QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Carico WHERE NrDocumento = '77/Q' AND %1 = ?").arg(colonna), {codice}).toInt(),
                 fuori ? 0 : 1);
        QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Carico WHERE NrDocumento = '77/Q'")).toInt(), fuori ? 0 : 1);
        });
    }

    // A stock movement another tool numbered at an edge of the numbering or
    // beyond it: the line of a new receipt or adjustment takes the number
    // after the highest a Long holds, or when none is left the save is
    // refused in words naming the movements' table, nothing stored.
    void righeDelDocumentoAiBordi_data()
    {
        // Besides the end of the numbering and the numbers past it, this set holds 2147483646, the
        // one case where a single number is left.
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<qint64>("piantata");
        for (const char* t : {"Carico", "Rettifica"})
            for (const qint64 k : {Q_INT64_C(2147483646), Q_INT64_C(2147483647), Q_INT64_C(2147483648), Q_INT64_C(4294967297)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(k))) << QString::fromLatin1(t) << k;
    }
    // The planted row is a movement, not a document, so the header of the new document can be
    // numbered and it is the line that meets the end of the numbering. Both kinds of document must
    // then come to the same result.
    void righeDelDocumentoAiBordi()
    {
        Caso([&] {
        QFETCH(QString, tabella);
        QFETCH(qint64, piantata);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        const qint64 farina = Valore(QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'")).toLongLong();
        const qint64 ultima = Valore(QStringLiteral("SELECT MAX(M_Id_Movimento) FROM Movimenti")).toLongLong();
        // The planted movement names document 0 and has quantity 0, so it belongs to neither of
        // the new documents and changes no stock. Its number is the one thing that matters.
        Esegui(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = 25 WHERE ext_Id_Prodotto = %1; "
                              "INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica, M_Quantita, "
                              "M_Qta_Usata, M_CarScar) VALUES (%2, %1, 0, 0, 0, 0, 'C')")
                   .arg(farina).arg(piantata));
        const bool finita = piantata == UltimaChiave;
        // After 2147483646 the line must take 2147483647, the last number. A planted number beyond
        // the end is not counted, so the line follows the highest movement that was there before.
        // When the last number is taken no line is stored and this value is not used.
        const qint64 attesa = piantata == UltimaChiave - 1 ? UltimaChiave : ultima + 1;
        c.amb.boxes.clear();
        bool salvato = false;
        if (tabella == QLatin1String("Carico")) {
            ArchivioCarico archivio;
            DocumentoCarico d;
            d.testata.numero = QStringLiteral("77/R");
            d.testata.data = QStringLiteral("05/03/2026");
            d.testata.documento = QStringLiteral("Documento di trasporto (DDT)");
            d.testata.fornitore = QStringLiteral("Ortofrutta Rossi e figli s.r.l.");
            RigaMovimento r;
            r.idProdotto = farina;
            r.quantita = 5;
            d.righe << r;
            salvato = bool(archivio.SalvaDati(d, QStringLiteral("A")));
        } else {
            ArchivioRettifiche archivio;
            Rettifica r;
            r.numero = QStringLiteral("INV-R");
            r.data = QStringLiteral("05/03/2026");
            r.responsabile = Valore(QStringLiteral("SELECT Descrizione FROM T_RESPONSABILE WHERE Codice = 1")).toString();
            RigaRettifica l;
            l.idProdotto = farina;
            // The new stock of 30 differs from the 25 recorded, and the checks below expect one
            // movement to be stored for the adjustment, just as for the receipt.
            l.nuovaGiacenza = 30;
            r.righe << l;
            salvato = bool(archivio.SalvaDati(r));
        }
        QCOMPARE(salvato, !finita);
        if (finita) {
            QCOMPARE(c.amb.testi().size(), 1);
            // The message must name Movimenti and not the document's table, because it is the
            // movements that have no number left.
            const QString rifiuto = TestoMessaggio(1031).replace(QStringLiteral("%1"), QStringLiteral("Movimenti")).section(QStringLiteral("%2"), 0, 0);
            QVERIFY2(c.amb.testi().constFirst().contains(rifiuto), qPrintable(c.amb.testi().join('|')));
            // Neither header may remain. The header could still be numbered, so finding none shows
            // that the save is undone as a whole when a line fails.
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Carico WHERE NrDocumento = '77/R'")).toInt(), 0);
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Rettifica WHERE NrRettifica = 'INV-R'")).toInt(), 0);
            // Above the old maximum there must be one row, the planted one, and the flour must
            // still have its 25.
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE M_Id_Movimento > ?"), {ultima}).toInt(), 1);
            QCOMPARE(Valore(QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {farina}).toDouble(), 25.0);
        } else {
            QCOMPARE(c.amb.testi(), QStringList{});
            // The new movement is picked out as the row above the old maximum that is not the
            // planted one. The count that follows proves that there is just one such row, so the
            // number read is the right one.
            QCOMPARE(Valore(QStringLiteral("SELECT M_Id_Movimento FROM Movimenti WHERE M_Id_Movimento > ? AND M_Id_Movimento <> ?"),
                            {ultima, piantata}).toLongLong(),
                     attesa);
            QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE M_Id_Movimento > ? AND M_Id_Movimento <> ?"),
                            {ultima, piantata}).toInt(),
                     1);
        }
        });
    }

    // A key field's value read whole, whatever type the archive hands over,
    // or nothing: never cut to fewer bits, never a fraction rounded.
    void chiaveLettaIntera_data()
    {
        // Each row gives a value, whether it can be read as a key, and the key expected. For
        // values that cannot be read the last column is a filler and is not compared.
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<bool>("letta");
        QTest::addColumn<qint64>("chiave");
        QTest::newRow("2^32+1") << QVariant(Q_INT64_C(4294967297)) << true << Q_INT64_C(4294967297);
        QTest::newRow("massimo a 64 bit") << QVariant(Q_INT64_C(9223372036854775807)) << true << Q_INT64_C(9223372036854775807);
        QTest::newRow("intero") << QVariant(7) << true << Q_INT64_C(7);
        // A floating-point value is accepted when it is whole: 2^32 is held exactly by a double,
        // so nothing is lost.
        QTest::newRow("double intero") << QVariant(4294967296.0) << true << Q_INT64_C(4294967296);
        QTest::newRow("double con decimali") << QVariant(2.5) << false << Q_INT64_C(0);
        // 2^63 is one more than the largest signed 64-bit number, so it is whole and still cannot
        // be a key.
        QTest::newRow("double 2^63") << QVariant(9223372036854775808.0) << false << Q_INT64_C(0);
        // This is 2^64-1, which turned into a signed number would read as -1; it must be refused
        // instead.
        QTest::newRow("senza segno oltre 64 bit") << QVariant(Q_UINT64_C(18446744073709551615)) << false << Q_INT64_C(0);
        // Blanks around the digits do not matter, but the whole of the rest has to be a number:
        // the row "12a" below must not be read as 12.
        QTest::newRow("testo di cifre") << QVariant(QStringLiteral(" 2147483648 ")) << true << Q_INT64_C(2147483648);
        QTest::newRow("testo") << QVariant(QStringLiteral("estate")) << false << Q_INT64_C(0);
        QTest::newRow("cifre e lettere") << QVariant(QStringLiteral("12a")) << false << Q_INT64_C(0);
        // Twenty nines are well past the largest 64-bit number, which has nineteen digits, so
        // digits alone do not make a key.
        QTest::newRow("testo oltre 64 bit") << QVariant(QStringLiteral("99999999999999999999")) << false << Q_INT64_C(0);
        QTest::newRow("vuoto") << QVariant() << false << Q_INT64_C(0);
    }
    void chiaveLettaIntera()
    {
        QFETCH(QVariant, valore);
        QFETCH(bool, letta);
        QFETCH(qint64, chiave);
        const std::optional<qint64> v = NumeroChiave(valore);
        QCOMPARE(v.has_value(), letta);
        // The number is compared only when one was read, since an empty optional has no value to
        // look at.
        if (letta)
            QCOMPARE(*v, chiave);
    }

    // The number after the highest key: the last one a Long holds is the
    // end, named by its table; nothing stored is a fresh start.
    void numeroSeguente()
    {
        Cornice c;
        CaricaMessaggi();
        // An empty value stands for the highest key of a table without rows, and numbering starts
        // from 1.
        QCOMPARE(ChiaveSeguente(QVariant(), QStringLiteral("SchedaGara"), G().DB), Q_INT64_C(1));
        // The number before the last still has a successor, and it is the last one: 2147483646
        // gives 2147483647.
        QCOMPARE(ChiaveSeguente(QVariant(Q_INT64_C(2147483646)), QStringLiteral("SchedaGara"), G().DB), UltimaChiave);
        // after a fraction another tool stored, the next whole number
        QCOMPARE(ChiaveSeguente(QVariant(2.5), QStringLiteral("AnalisiCosti"), G().DB), Q_INT64_C(3));
        // The fraction leads up to the next whole number, 2147483647, which is still within the
        // numbering, so this is not yet the end.
        QCOMPARE(ChiaveSeguente(QVariant(2147483646.5), QStringLiteral("AnalisiCosti"), G().DB), UltimaChiave);
        // Three values that leave no next number: the last one itself, one beyond the numbering,
        // and a text that is no number.
        for (const QVariant& fine : {QVariant(UltimaChiave), QVariant(Q_INT64_C(4294967296)), QVariant(QStringLiteral("x"))}) {
            try {
                // The call has to throw. The failure below it is reached only when a number came
                // back, and it then names the value that was let through.
                ChiaveSeguente(fine, QStringLiteral("AnalisiCosti"), G().DB);
                QFAIL(qPrintable(fine.toString()));
            } catch (const dao::NumberingExhausted& e) {
                // The exception carries the table's name as it was passed, and the user's text
                // built from it must contain that name, so the user learns which table is full.
                QCOMPARE(e.table(), QStringLiteral("AnalisiCosti"));
                QVERIFY(TestoNumerazioneFinita(e).contains(QStringLiteral("AnalisiCosti")));
            }
        }
    }

    // An analysis another tool numbered 2,5 beside the cook's 1 and 2: a new
    // analysis is saved as number 3, without a word.
    void analisiDopoUnNumeroConDecimali()
    {
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        Esegui(QStringLiteral("INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione) VALUES (1, 2, 1, '1000', 'Estate'); "
                              "INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione) VALUES (2, 2, 1, '400', 'Inverno')"));
        // Written through SQLite's own handle, as in the text case above, so that the fraction
        // reaches the table past the data layer's checks.
        QCOMPARE(sqlite3_exec(G().DB.handle(),
                              "INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione) VALUES (2.5, 2, 1, '777', 'Piantata')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        auto* w = Finestra<analysis::AnalisiCosti>(c, "Menu_02_03");
        QVERIFY(w);
        c.amb.boxes.clear();
        w->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        w->txt1(0)->setText(QStringLiteral("Primavera"));
        QVERIFY(w->Salva());
        QCOMPARE(c.amb.testi(), QStringList{});
        // The highest key is 2.5, and the next whole number after it is 3. Keys 1 and 2 are the
        // cook's, so a number rounded down would fall on one of them.
        QCOMPARE(w->ProgrCorrente(), Q_INT64_C(3));
        QVERIFY(Valore(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 3 AND Descrizione = 'Primavera'")).toInt() > 0);
    }

    // A row another tool numbered with the largest key there is: new rows
    // of that table are numbered after the highest number the archive's
    // numbering (a Long) holds, and the recipe window saves a new recipe.
    void numerazioneDopoUnaChiaveFuoriMisura()
    {
        Cornice c;
        const Cornice::Archivio a = c.archivio();
        // With the largest 64-bit key in use, SQLite has no higher row number to give, so its own
        // numbering could not continue in sequence. The number must come from the highest key
        // within a Long.
        Esegui(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (9223372036854775807, 'Fuori')"));
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Ricette"), dao::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("Descrizione")).setValue(QStringLiteral("Nuova"));
        // The number is read between AddNew and Update, so it must already be given when the row
        // is begun. It is compared with the row found in the table afterwards.
        const qint64 id = rs.Fields(QStringLiteral("Id_Ricetta")).Value().toLongLong();
        rs.Update();
        rs.Close();
        // The cake has the highest recipe number of the sample archive, so the new recipe must
        // come right after it.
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
        // The index on the code goes first so that a second supplier 10 can be planted after the
        // sample one.
        Esegui(QStringLiteral("DROP INDEX \"Fornitori.Codice\"; INSERT INTO Fornitori (Codice, Descrizione) VALUES (10, 'Doppio')"));
        reference::ArchivioFornitori archivio;
        const auto scheda = archivio.CaricaFornitore(10);
        QVERIFY(scheda);
        // The card must be that of the first supplier with the code. The order matters: the
        // archive object is asked to delete code 10 only after it has shown this card.
        QVERIFY(scheda->txt1[1] != QLatin1String("Doppio"));
        QCOMPARE(archivio.Elimina(10), reference::ArchivioFornitori::Esito::Salvato);
        // One row must be left, and it must be the double: finding it shows that the supplier
        // shown was the one deleted, and reaching the end after it shows that no other was left.
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = 10"),
                                                 dao::dbOpenSnapshot);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Doppio"));
        rs.MoveNext();
        QVERIFY(rs.Eof());
        rs.Close();
    }
};

// Makes the main function with an application object, which the windows need. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstChiaviStrane)
#include "tst_chiavistrane.moc"
