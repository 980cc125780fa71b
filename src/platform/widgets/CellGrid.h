#pragma once
// A grid of text cells with a current cell, raising LeaveCell before and
// EnterCell after every move of the current cell, whether the user moved it
// (mouse, arrow keys) or code did (setRow, setCol, setActiveCell). During
// LeaveCell the cell being left is still the current one (Row(), Col(),
// Text() name it); a handler may refuse the move by setting *cancel.
//
// Addressing: cells are (row, col) from 0. With FixedRows 1 row 0 is the
// column header and with FixedCols 1 column 0 the row header (the layout of
// spreadsheet-like grids whose data starts at (1, 1)); with 0 every cell is
// an ordinary cell that can become current.
//
// Cells do not edit themselves unless made editable (setCellEditable); typing
// raises KeyPress first, also while a cell is being edited, and its handler
// may change or swallow (set to 0) the character, so windows run their own
// input rules on the current cell. An Alt, Ctrl or Meta chord types no
// character into a cell; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the
// control after or before it, from any cell (Tab walks the cells).

#include <QColor>
#include <QFont>
#include <QString>
#include <QTableWidget>

namespace widgets {

class CellGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit CellGrid(QWidget* parent = nullptr);
    // Ends the application-wide focus watch first: focus moves while the
    // grid's children go, and the grid must not be reached then.
    ~CellGrid() override;

    // ---- shape
    int Rows() const;                      // including a fixed header row
    void setRows(int rows);
    int Cols() const;                      // including a fixed header column
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);              // 0 or 1
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);              // 0 or 1
    int ColWidth(int col) const;           // pixels
    void setColWidth(int col, int width);
    int RowHeight(int row) const;
    // The width that shows every text of a column whole, its fixed-row
    // heading included; the height that shows a row's texts whole.
    int ColContentWidth(int col) const;
    int RowContentHeight(int row) const;
    void setRowHeight(int row, int height);
    int TopRow() const;
    void setTopRow(int row);

    // ---- current cell
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row);                  // LeaveCell / EnterCell when it changes
    void setCol(int col);
    void setActiveCell(int row, int col);

    // ---- cell contents and looks
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    void ClearCells(int fromRow, int fromCol, int toRow, int toCol);

    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    QFont CellFont(int row, int col) const;
    void setCellFont(int row, int col, const QFont& font);
    Qt::Alignment CellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    bool CellEditable(int row, int col) const;
    void setCellEditable(int row, int col, bool editable);
    int CellMaxLength(int row, int col) const;     // 0: no limit
    void setCellMaxLength(int row, int col, int length);
    bool CellNumericOnly(int row, int col) const;
    void setCellNumericOnly(int row, int col, bool numeric);

    // The focus to the control after (forward) or before the grid, from
    // whatever cell is current (a grid that takes Tab as "next cell" leaves
    // by it past its last cell).
    void leaveGrid(bool forward);

    // Return and Enter move on to the next cell as Tab does, the cell being
    // edited committed first (a sheet filled in cell after cell); off, they
    // commit the cell and stay on it.
    bool EnterMovesNext() const { return m_enterMovesNext; }
    void setEnterMovesNext(bool on) { m_enterMovesNext = on; }

    // Ignores LeaveCell/EnterCell while code lays the grid out.
    void setEventsEnabled(bool on) { m_eventsEnabled = on; }

signals:
    void LeaveCell(int row, int col, int newRow, int newCol, bool* cancel);
    void EnterCell();
    // keyAscii: the character typed (13 Enter, 9 Tab, 8 Backspace, ...); set it
    // to 0 to swallow the key.
    void KeyPress(int* keyAscii);
    void KeyDown(int keyCode, Qt::KeyboardModifiers modifiers);
    void GotFocus();
    void LostFocus();
    void Change(int row, int col);         // a cell's text changed by editing
    // The in-place editor of cell (row, col) was made (a QLineEdit for a
    // text cell), before it shows the cell's text.
    void EditorCreated(QWidget* editor, int row, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class CellGridDelegate;
    QMetaObject::Connection m_fuoco;
    QTableWidgetItem* cell(int row, int col) const;      // nullptr for header cells out of range
    QTableWidgetItem* ensureCell(int row, int col);
    bool toView(int row, int col, int* vr, int* vc) const;
    void fromView(int vr, int vc, int* row, int* col) const;
    void moveTo(int row, int col);
    void syncCurrent();
    void rebuildHeaders();

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_eventsEnabled = true;
    bool m_moving = false;
    bool m_editCommitting = false;
    bool m_enterMovesNext = false;
    QString m_corner;
    QStringList m_colHeaders;
    QStringList m_rowHeaders;
};

} // namespace widgets
