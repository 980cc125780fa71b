// The grid bound to a recordset: a row stored when it is left or when asked,
// a store cancelled and the row reverted, a refused store keeping the row,
// new rows, deletes, the typing hook and the column settings.

#include "platform/widgets/DataGrid.h"
#include "support/Archivi.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using widgets::DataGrid;

namespace {

// The constraints feed the refusal tests: ten characters at most, NOT NULL and a unique Voce. The
// rows get Id 1, 2 and 3 in this order, and the NULL Grammi gives the grid an empty cell to show.
const char* kDdl =
    "CREATE TABLE \"z Prova\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Voce TEXT(10) COLLATE JETTEXT NOT NULL,"
    " Grammi DOUBLE, Pezzi SMALLINT);"
    "CREATE UNIQUE INDEX \"z Prova.Voce\" ON \"z Prova\"(Voce);"
    "INSERT INTO \"z Prova\" (Voce, Grammi, Pezzi) VALUES ('burro', 12.5, 1), ('olio', 4, 2), ('sale', NULL, 3)";

// Members are destroyed in reverse order, so the grid goes first, then the database and its
// workspace, and the temporary folder last. Keep this order: the grid is bound to a recordset of
// that database, whose file lies in the folder.
struct Banco {
    QTemporaryDir dir;
    dao::Workspace ws{QStringLiteral("Griglia")};
    dao::Database db;
    DataGrid g;

    Banco()
    {
        db = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("prova.mdb")), QString::fromLatin1(kDdl));
        // The order by Voce fixes the row numbers the tests rely on: burro is 0, olio 1, sale 2.
        g.setRecordset(db.OpenRecordset(QStringLiteral("SELECT * FROM [z Prova] ORDER BY Voce"), dao::dbOpenDynaset));
        g.resize(500, 300);
        g.show();
    }
    // Reads through a recordset of its own, so it sees what is stored and not what is pending in
    // the grid. A query without rows gives an invalid QVariant, which also answers true to
    // isNull().
    QVariant valore(const QString& sql)
    {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    int righe() { return valore(QStringLiteral("SELECT COUNT(*) FROM [z Prova]")).toInt(); }
    // Keys as the user types them: the first opens the cell's editor, the
    // others reach the editor.
    void digita(const QString& testo)
    {
        // The target is looked up again for each character, because the key just sent may have
        // opened an editor. With none visible, the key goes to the grid.
        for (QChar c : testo) {
            QWidget* bersaglio = &g;
            for (QLineEdit* e : g.findChildren<QLineEdit*>())
                if (e->isVisible())
                    bersaglio = e;
            QTest::keyClick(bersaglio, c.toLatin1());
        }
    }
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void legame()
    {
        Banco b;
        QCOMPARE(b.g.Cols(), 4);
        // Rows() counts stored records only, so it is one less than the model's row count.
        QCOMPARE(b.g.Rows(), 3);
        QCOMPARE(b.g.model()->rowCount(), 4);            // and the new-row line
        QCOMPARE(b.g.Text(0, 1), QStringLiteral("burro"));
        // Numbers are shown with a decimal comma, and a Null as empty text.
        QCOMPARE(b.g.Text(0, 2), QStringLiteral("12,5"));
        QCOMPARE(b.g.Text(2, 2), QString());
        QCOMPARE(b.g.ColumnType(2), dao::DataType::Double);
        QCOMPARE(b.g.ColumnCaption(1), QStringLiteral("Voce"));
        b.g.setColumnCaption(1, QStringLiteral("Prodotto"));
        QCOMPARE(b.g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prodotto"));
        // A width of 0 is how a column is hidden.
        b.g.SetColumnWidth(0, 0);
        QVERIFY(!b.g.ColumnVisible(0));
        b.g.setColumnLocked(0, true);
        QVERIFY(!(b.g.model()->flags(b.g.model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(b.g.model()->flags(b.g.model()->index(0, 1)) & Qt::ItemIsEditable);
        b.g.setRowHeight(25);
        QCOMPARE(b.g.RowHeight(), 25);
        b.g.setColumnWrap(1, true);
        QVERIFY(b.g.ColumnWrap(1));
    }

    void rigaSalvataLasciandola()
    {
        Banco b;
        QSignalSpy dopo(&b.g, &DataGrid::AfterUpdate);
        b.g.setCurrentCell(1, 2);
        b.g.setText(1, 2, QStringLiteral("4,75"));
        // setText only marks the row as pending; the query on the next line still finds 4 in the
        // table.
        QCOMPARE(b.g.DirtyRow(), 1);
        QCOMPARE(b.valore(QStringLiteral("SELECT Grammi FROM [z Prova] WHERE Voce = 'olio'")).toDouble(), 4.0);
        b.g.setCurrentCell(1, 3);                          // same row: still pending
        QCOMPARE(dopo.size(), 0);
        b.g.setCurrentCell(2, 3);                          // row left: stored
        QCOMPARE(dopo.size(), 1);
        QCOMPARE(dopo.at(0).at(0).toInt(), 1);
        QCOMPARE(b.g.DirtyRow(), -1);
        QCOMPARE(b.valore(QStringLiteral("SELECT Grammi FROM [z Prova] WHERE Voce = 'olio'")).toDouble(), 4.75);
        QCOMPARE(b.g.Value(1, 2).toDouble(), 4.75);
        // emptied: Null
        b.g.setText(2, 3, QString());
        // Stores the pending row without leaving it, the other way besides moving to another row.
        QVERIFY(b.g.UpdateRow());
        QVERIFY(b.valore(QStringLiteral("SELECT Pezzi FROM [z Prova] WHERE Voce = 'sale'")).isNull());
    }

    void annullatoPrimaDelSalvataggio()
    {
        Banco b;
        connect(&b.g, &DataGrid::BeforeUpdate, &b.g, [](int, bool* annulla) { *annulla = true; });
        QSignalSpy dopo(&b.g, &DataGrid::AfterUpdate);
        b.g.setCurrentCell(0, 1);
        b.g.setText(0, 1, QStringLiteral("strutto"));
        // The cancel drops the edit but does not hold the user: the row shows burro again, nothing
        // is left pending, and the move to row 1 goes through. A refusal by the database, tested
        // below, stops the move instead.
        b.g.setCurrentCell(1, 1);
        QCOMPARE(dopo.size(), 0);
        QCOMPARE(b.g.DirtyRow(), -1);
        QCOMPARE(b.g.Text(0, 1), QStringLiteral("burro"));  // the stored row again
        QCOMPARE(b.valore(QStringLiteral("SELECT COUNT(*) FROM [z Prova] WHERE Voce = 'strutto'")).toInt(), 0);
        QCOMPARE(b.g.Row(), 1);
    }

    void rifiutoDellArchivio_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("errore");
        // Fourteen characters for a field of ten.
        QTest::newRow("testo troppo lungo") << 1 << "burro di cacao" << int(dao::err::FieldTooSmall);
        QTest::newRow("numero non valido") << 2 << "dodici" << int(dao::err::ConversionError);
        // olio is already the Voce of the next row, so the unique index refuses it.
        QTest::newRow("chiave doppia") << 1 << "olio" << int(dao::err::DuplicateKey);
        // Empty text is stored as Null, which a NOT NULL field does not take.
        QTest::newRow("valore richiesto") << 1 << "" << int(dao::err::RequiredValue);
    }
    void rifiutoDellArchivio()
    {
        QFETCH(int, colonna);
        QFETCH(QString, testo);
        Banco b;
        QSignalSpy errori(&b.g, &DataGrid::UpdateError);
        b.g.setCurrentCell(0, colonna);
        b.g.setText(0, colonna, testo);
        // Leaving the row triggers the store; when it fails, the current cell must stay in row 0.
        b.g.setCurrentCell(2, 1);
        QCOMPARE(errori.size(), 1);
        // The signal carries the column as its second argument and the error number as its third.
        // QTEST compares the latter with the "errore" column of the current data row.
        QTEST(errori.at(0).at(2).toInt(), "errore");
        if (QByteArray(QTest::currentDataTag()) != "chiave doppia")
            QCOMPARE(errori.at(0).at(1).toInt(), colonna);   // the column refused
        // the row stays pending and current, its text kept for correction
        QCOMPARE(b.g.DirtyRow(), 0);
        QCOMPARE(b.g.Row(), 0);
        QCOMPARE(b.g.Text(0, colonna), testo);
        // Asking again fails too, since the refused text is still in the row.
        QVERIFY(!b.g.UpdateRow());
        // Escape drops it
        b.g.setFocus();
        QTest::keyClick(&b.g, Qt::Key_Escape);
        QCOMPARE(b.g.DirtyRow(), -1);
        QCOMPARE(b.g.Text(0, 1), QStringLiteral("burro"));
        QCOMPARE(b.valore(QStringLiteral("SELECT Voce FROM [z Prova] WHERE Id = 1")).toString(), QStringLiteral("burro"));
    }

    void nuovaRiga()
    {
        Banco b;
        b.g.GoToNewRow(1);
        // The new-row line comes right after the stored rows, so its index equals Rows(), here 3.
        QCOMPARE(b.g.Row(), 3);
        b.g.setText(3, 1, QStringLiteral("zucchero"));
        // Typed text follows the Italian form: the point groups thousands and the comma marks
        // decimals, so this is stored as 1000.5.
        b.g.setText(3, 2, QStringLiteral("1.000,5"));
        QVERIFY(b.g.UpdateRow());
        // The stored line becomes an ordinary row and a fresh empty line follows it: 4 records, 5
        // model rows.
        QCOMPARE(b.g.Rows(), 4);
        QCOMPARE(b.g.model()->rowCount(), 5);
        QCOMPARE(b.righe(), 4);
        QCOMPARE(b.valore(QStringLiteral("SELECT Grammi FROM [z Prova] WHERE Voce = 'zucchero'")).toDouble(), 1000.5);
        QVERIFY(b.g.Value(3, 0).toInt() > 3);               // its AutoNumber, read back
        // an untouched new-row line stores nothing
        b.g.GoToNewRow(1);
        b.g.setCurrentCell(0, 1);
        QCOMPARE(b.righe(), 4);
    }

    void nuovaRigaSuTabellaVuota()
    {
        Banco b;
        b.db.Execute(QStringLiteral("DELETE FROM [z Prova]"));
        // The rows were deleted directly in the database, so the grid is bound to a newly opened
        // recordset before its count is checked.
        b.g.setRecordset(b.db.OpenRecordset(QStringLiteral("SELECT * FROM [z Prova]"), dao::dbOpenDynaset));
        QCOMPARE(b.g.Rows(), 0);
        b.g.GoToNewRow(1);
        QCOMPARE(b.g.Row(), 0);
        b.g.setText(0, 1, QStringLiteral("pepe"));
        QVERIFY(b.g.UpdateRow());
        QCOMPARE(b.righe(), 1);
    }

    void eliminazione()
    {
        Banco b;
        bool annulla = true;
        // The flag is captured by reference, so this one connection first refuses the delete and
        // later, once the flag is false, lets it through.
        connect(&b.g, &DataGrid::BeforeDelete, &b.g, [&](int, bool* a) { *a = annulla; });
        b.g.setCurrentCell(1, 1);
        QVERIFY(!b.g.DeleteRow());
        QCOMPARE(b.righe(), 3);
        annulla = false;
        // Selects the whole row before the key is sent, so that Delete is meant for the record and
        // not for a cell.
        b.g.SelectRow(1);
        b.g.setFocus();
        QTest::keyClick(&b.g, Qt::Key_Delete);
        QCOMPARE(b.righe(), 2);
        QCOMPARE(b.g.Rows(), 2);
        // sale moves up from row 2 to row 1 once olio is gone.
        QCOMPARE(b.g.Text(1, 1), QStringLiteral("sale"));
        QCOMPARE(b.valore(QStringLiteral("SELECT COUNT(*) FROM [z Prova] WHERE Voce = 'olio'")).toInt(), 0);
    }

    // Typed characters pass the window's rule first; an open editor is
    // stored by UpdateRow.
    void digitazione()
    {
        Banco b;
        connect(&b.g, &DataGrid::KeyPress, &b.g, [&](int* k) {
            if (b.g.Col() != 2)
                return;
            // The point must be tested before the digits, or it would be swallowed as not being
            // one. From "2x.5" the x is dropped and the point replaced, leaving "2,5".
            if (*k == '.')
                *k = ',';
            else if (*k < '0' || *k > '9')
                *k = 0;
        });
        b.g.setCurrentCell(0, 2);
        b.g.setFocus();
        b.digita(QStringLiteral("2x.5"));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : b.g.findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("2,5"));
        // The editor is still open here, so UpdateRow has to take its text into the row before
        // storing it.
        QVERIFY(b.g.UpdateRow());
        QCOMPARE(b.valore(QStringLiteral("SELECT Grammi FROM [z Prova] WHERE Voce = 'burro'")).toDouble(), 2.5);
        // other columns take everything
        b.g.setCurrentCell(1, 1);
        // In column 1 the rule returns early, so the point stays a point.
        b.digita(QStringLiteral("o.k"));
        QVERIFY(b.g.UpdateRow());
        QCOMPARE(b.valore(QStringLiteral("SELECT COUNT(*) FROM [z Prova] WHERE Voce = 'o.k'")).toInt(), 1);
    }

    void invioPassaAlFiltro()
    {
        Banco b;
        int visti = 0;
        connect(&b.g, &DataGrid::KeyPress, &b.g, [&](int* k) {
            if (*k == 13) {
                ++visti;
                *k = 0;
                // The key is cleared and the handler moves the cell itself. Ending in column 2
                // shows a single step from column 1, with no second move by the grid for the same
                // Return.
                b.g.MoveNext();
            }
        });
        b.g.setCurrentCell(0, 1);
        b.g.setFocus();
        QTest::keyClick(&b.g, Qt::Key_Return);
        QCOMPARE(visti, 1);
        QCOMPARE(b.g.Col(), 2);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
