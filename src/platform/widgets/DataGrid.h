#pragma once
// A grid bound to a recordset, where a data-bound grid sat on a data control:
// grid column n shows field n of the recordset, one row a record, and an
// empty new-row line after the last record where a new record is typed.
//
// Editing works row by row, as the bound grid did: what is typed into the
// cells of a row is kept with the row (the row is "pending") until the row is
// left, when it is stored into the recordset (AddNew or Edit, Update), or
// until the window asks with UpdateRow() (before another table is shown, on
// close). Before the store BeforeUpdate may cancel it: the row then shows its
// stored values again. AfterUpdate follows a store. When the archive refuses
// the row (a value that does not fit its column, a duplicate key, a missing
// required value) UpdateError reports it and the row stays pending and
// current, so the user can mend it; Escape drops a pending row's edits.
//
// A row is deleted by selecting it whole (its header) and pressing Delete,
// or with DeleteRow(); BeforeDelete may cancel.
//
// A cell's typed text is judged by CheckCell when the cell is left (another
// cell made current: a click, Tab, Enter, a new row) and, for every cell
// typed into, before the row is stored; a handler that refuses it keeps the
// row pending with its edits and the refused cell current, and nothing is
// stored. An editor opens only on the current cell.
//
// Characters typed into a cell first go through KeyPress, whose handler may
// change or swallow them (set to 0); Enter goes through it too (13).
//
// Cells show values as texts under the Italian regional settings; a typed
// text is written into its field as Jet converts it ("1,5" into a number
// field is 1.5); an empty cell writes Null.

#include "platform/dao/dao.h"

#include <QString>
#include <QTableView>
#include <QVariant>

namespace widgets {

class DataGridModel;
class DataGridDelegate;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binds the records of rs (read now, in its order); an invalid recordset
    // unbinds. Edits still pending are dropped: store them first.
    void setRecordset(const dao::Recordset& rs);
    dao::Recordset Recordset() const;

    int Cols() const;                    // fields
    int Rows() const;                    // records, without the new-row line
    int Row() const;                     // current row, -1 for none; Rows() is the new-row line
    int Col() const;
    void setCurrentCell(int row, int col);
    // Tab: the next visible column, then the first of the next row.
    void MoveNext();

    QString Text(int row, int col) const;            // as shown, pending edits included
    // What typing does: the row takes the text and becomes pending.
    void setText(int row, int col, const QString& text);
    QVariant Value(int row, int col) const;          // the stored value
    QString ColumnName(int col) const;
    dao::DataType ColumnType(int col) const;

    int DirtyRow() const;                // the pending row, -1 for none
    // Stores the pending row; true when no row is pending afterwards.
    bool UpdateRow();
    // Drops the pending row's edits.
    void CancelRow();
    // Deletes the record of the current row; true when it went.
    bool DeleteRow();
    // The row becomes current and selected whole (its header clicked).
    void SelectRow(int row);
    // The new-row line becomes current, in that column.
    void GoToNewRow(int col = 1);

    // ---- columns and rows
    QString ColumnCaption(int col) const;
    void setColumnCaption(int col, const QString& caption);
    bool ColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    int ColumnWidth(int col) const;                  // pixels
    void SetColumnWidth(int col, int width);
    bool ColumnWrap(int col) const;
    void setColumnWrap(int col, bool wrap);
    bool ColumnLocked(int col) const;
    void setColumnLocked(int col, bool locked);
    int RowHeight() const;                           // pixels, every row
    void setRowHeight(int height);
    bool AllowAddNew() const;
    void setAllowAddNew(bool allow);
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool allow) { m_allowDelete = allow; }

signals:
    void BeforeUpdate(int row, bool* cancel);
    void AfterUpdate(int row);
    void BeforeDelete(int row, bool* cancel);
    // col: the column whose value was refused, -1 when the whole row was.
    void UpdateError(int row, int col, int number, const QString& description);
    void KeyPress(int* keyAscii);
    // A typed text of the pending row judged (set *refused to refuse it).
    void CheckCell(int row, int col, const QString& text, bool* refused);
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class DataGridDelegate;
    void editorAperto(QWidget* editor);
    void editorChiuso(QWidget* editor);
    void chiudiEditor();
    // The character after KeyPress: 0 swallowed.
    int filtra(int carattere);
    // CheckCell on a typed cell of the pending row: true when refused.
    bool rifiutata(int colonna);
    // The editor's text committed and judged before a key moves on: true
    // when refused (the editor closed, its cell still current).
    bool trattieni(QWidget* editor);
    // Back to the cell of a refused row or text, which then shows selected
    // as well as current.
    void tornaA(int riga, int colonna);

    DataGridModel* m_model;
    DataGridDelegate* m_delegate;
    QWidget* m_editor = nullptr;
    bool m_allowDelete = true;
    bool m_ritorno = false;      // moving back to a row the store refused
    int m_colonnaRifiutata = -1; // the cell CheckCell refused, made current again
    bool m_inCambio = false;     // storing the row left by a move of the current cell
    bool m_inoltro = false;      // a filtered key on its way to the editor
};

} // namespace widgets
