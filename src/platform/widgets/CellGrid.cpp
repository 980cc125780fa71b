/*
 * Builds a grid of text cells on QTableWidget whose callers count the optional header row and
 * column as row 0 and column 0, while the Qt view counts data cells only; toView and fromView
 * translate between the two. m_row and m_col hold the current cell, and a change of the view's
 * current index arrives in currentChanged, which raises LeaveCell, may put the view back, and then
 * raises EnterCell. m_moving marks moves that must stay silent. Keys typed on the grid pass
 * through keyPressEvent and those typed in a cell's editor through CellEditorKeys, both offering
 * the character to KeyPress first. Setters block signals while they write items, so Change tells
 * of editing only.
 */
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/ControlError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace widgets {

namespace {
// Item data roles holding a cell's editing rules. The delegate reads them when it makes an editor,
// so a new value reaches the next editor and not one already open.
constexpr int MaxLengthRole = Qt::UserRole + 21;
constexpr int NumericRole = Qt::UserRole + 22;
}

static int keyAsciiOf(const QKeyEvent* e);
static bool isChord(const QKeyEvent* e);
static bool isEditingSequence(const QKeyEvent* e);

// Keys typed into a cell editor go through the grid's KeyPress too, so the
// window's input rules hold while the user edits a cell.
class CellEditorKeys : public QObject {
public:
    explicit CellEditorKeys(CellGrid* grid) : QObject(grid), m_grid(grid) {}
protected:
    // Returning true eats the key, false lets the editor have it. When KeyPress alters the
    // character, the original is eaten and a new key event is sent to the same editor;
    // m_forwarding lets that one through, as it would otherwise come back here and raise KeyPress
    // again.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || m_forwarding)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // a chord types nothing into a cell (X11 hands over the letter of
        // an Alt chord no shortcut took); the editor's copy, cut, paste,
        // select-all, undo and redo stay its own
        if (isChord(ke) && !ke->text().isEmpty() && ke->text().at(0).isPrint() && !isEditingSequence(ke))
            return true;
        int k = keyAsciiOf(ke);
        if (k == 0 || k == 13 || k == 9 || k == 27)
            return false;   // navigation and commit keys stay with the editor
        const int original = k;
        emit m_grid->KeyPress(&k);
        if (k == 0)
            return true;
        // An untouched key goes on as the original event, with its real key code. Backspace too is
        // offered, as 8.
        if (k == original)
            return false;
        // Key code 0 leaves only the text to act on: if the handler turns 97 (a) into 65 (A), the
        // editor receives the text "A". sendEvent returns after delivery, so an event on the stack
        // is enough.
        QKeyEvent changed(QEvent::KeyPress, 0, ke->modifiers(), QString(QChar(k)));
        m_forwarding = true;
        QCoreApplication::sendEvent(o, &changed);
        m_forwarding = false;
        return true;
    }
private:
    CellGrid* m_grid;
    bool m_forwarding = false;
};

// Ctrl+Tab (Ctrl+Shift+Tab) while the focus is in a grid, whose Tab is
// "next cell" (in a cell, or in a cell's editor), leaves the grid for the
// control after (before) it. The frame's window switching, which takes
// Ctrl+Tab before any control sees it, keeps the keys everywhere else: this
// filter is put in front of it whenever such a grid takes the focus.
class CtrlTabFilter : public QObject {
public:
    static CtrlTabFilter* instance()
    {
        // Made once, on the first call, and owned by the application. It filters nothing until a
        // grid first takes the focus, when putInFront installs it.
        static CtrlTabFilter* f = [] {
            auto* filtro = new CtrlTabFilter(qApp);
            connect(qApp, &QApplication::focusChanged, filtro, [filtro](QWidget*, QWidget* now) {
                if (grid(now))
                    filtro->putInFront();
            });
            return filtro;
        }();
        return f;
    }
    void putInFront()
    {
        // Qt runs the filter installed last before the others, so taking this one out and putting
        // it back moves it ahead of filters installed since.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }
    // The grid a widget lies in, nullptr when none.
    static QAbstractItemView* grid(QObject* o)
    {
        // The search starts at the object itself, so a grid, its viewport and an open cell editor
        // all lead to the same view. Any QTableView counts, not only a CellGrid.
        for (QObject* p = o; p; p = p->parent())
            if (auto* v = qobject_cast<QTableView*>(p))
                return v;
        return nullptr;
    }
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // An application filter sees the events of windows as well as widgets; only the delivery
        // to a widget tells which grid has the key.
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::ControlModifier) || (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
            return false;
        QAbstractItemView* v = grid(o);
        if (!v)
            return false;
        // Backward is either a Backtab key or a Tab with Shift held, so both forms of
        // Ctrl+Shift+Tab are covered.
        const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        if (auto* g = qobject_cast<CellGrid*>(v)) {
            g->leaveGrid(forward);
            return true;
        }
        // the focus chain past the grid's own widgets, within the grid's
        // working window
        QWidget* ambito = v->window();
        // Inside an MDI area the nearest subwindow bounds the search, so the focus does not jump
        // to another subwindow; elsewhere the bound is the top-level window.
        for (QWidget* p = v->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) {
                ambito = p;
                break;
            }
        // The focus chain is a ring, so coming back to the view ends the search. The view's own
        // children are skipped, or the focus would land in the grid again.
        for (QWidget* w = forward ? v->nextInFocusChain() : v->previousInFocusChain(); w && w != v;
             w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (v->isAncestorOf(w) || !ambito->isAncestorOf(w))
                continue;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !w->focusProxy()) {
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
        }
        // The key is consumed even when no other control can take the focus, which then stays in
        // the grid.
        return true;
    }
private:
    using QObject::QObject;
};

// Called by every grid: the Ctrl+Tab rule above in force.
void installGridCtrlTab();
void installGridCtrlTab()
{
    CtrlTabFilter::instance();
}

// The editor of an editable cell: a line edit with the cell's length limit
// and, for numeric cells, only digits, separators and the sign.
class CellGridDelegate : public QStyledItemDelegate {
public:
    // One key filter, owned by the grid, serves the editors this delegate makes.
    CellGridDelegate(CellGrid* grid) : QStyledItemDelegate(grid), m_keys(new CellEditorKeys(grid)) {}
    // The base class makes the editor, then the key filter, length limit and validator are added.
    // EditorCreated comes last, so its handler finds these in place and may replace them.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (w)
            w->installEventFilter(m_keys);
        auto* grid = static_cast<CellGrid*>(this->parent());
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            int max = index.data(MaxLengthRole).toInt();
            // A cell with no limit set reads as 0, and the line edit then keeps its default
            // maximum.
            if (max > 0)
                le->setMaxLength(max);
            // The pattern allows one sign, in front only: "-1.234,5" can be typed, "12-" cannot,
            // and an empty text is accepted. The validator belongs to the line edit and goes with
            // it.
            if (index.data(NumericRole).toBool())
                le->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[-+]?[0-9.,]*")), le));
        }
        if (w) {
            int row, col;
            // The index counts data cells only; the signal names the cell as the grid's callers
            // do, header row and column included.
            grid->fromView(index.row(), index.column(), &row, &col);
            // the window may make the editor a box of its own kind (the
            // rule of a number column)
            emit grid->EditorCreated(w, row, col);
        }
        return w;
    }
    // Return in a cell's editor of a grid whose Return moves on is the
    // editor's Tab: the cell committed, the next one current.
    bool eventFilter(QObject* editor, QEvent* e) override
    {
        // A grid being destroyed still sends its editor the focus it gives
        // up: it is no longer a CellGrid then.
        auto* grid = qobject_cast<CellGrid*>(this->parent());
        if (e->type() == QEvent::KeyPress && grid && grid->EnterMovesNext()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // The base delegate answers Tab by committing the editor and asking the view to
                // edit the next item. The modifiers are dropped, so Shift+Return goes forward too.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                return QStyledItemDelegate::eventFilter(editor, &tab);
            }
        }
        return QStyledItemDelegate::eventFilter(editor, e);
    }
private:
    CellEditorKeys* m_keys;
};

CellGrid::CellGrid(QWidget* parent)
    : QTableWidget(parent)
{
    installGridCtrlTab();
    setItemDelegate(new CellGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // These triggers open an editor only on cells whose flags include ItemIsEditable, the flag
    // setCellEditable switches.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    // Focus moving into the cell editor and back is no focus change of the grid.
    m_fuoco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The viewport and an open editor are descendants of the grid and count as inside. A null
        // widget, as when the application loses the focus, counts as outside, so LostFocus is
        // raised then.
        bool wasIn = old && (old == this || isAncestorOf(old));
        bool isIn = now && (now == this || isAncestorOf(now));
        if (!wasIn && isIn)
            emit GotFocus();
        else if (wasIn && !isIn)
            emit LostFocus();
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged also fires for changes that are no editing, so Change needs the view to be
        // in its editing state or a commit to be running through commitData.
        if (m_moving || signalsBlocked())
            return;
        int r, c;
        fromView(item->row(), item->column(), &r, &c);
        if (state() == QAbstractItemView::EditingState || m_editCommitting)
            emit Change(r, c);
    });
}

CellGrid::~CellGrid()
{
    disconnect(m_fuoco);
}

// ---- addressing

bool CellGrid::toView(int row, int col, int* vr, int* vc) const
{
    *vr = row - m_fixedRows;
    *vc = col - m_fixedCols;
    // The outputs are written even when the answer is false. With one fixed row and column, cell
    // (1, 1) becomes view cell (0, 0), while heading (0, 3) gives view row -1 and so false.
    return *vr >= 0 && *vc >= 0 && *vr < rowCount() && *vc < columnCount();
}

// The inverse of toView, without a range check: with one fixed row and column, view cell (0, 0)
// becomes (1, 1).
void CellGrid::fromView(int vr, int vc, int* row, int* col) const
{
    *row = vr + m_fixedRows;
    *col = vc + m_fixedCols;
}

static ControlError badCell(bool row)
{
    return row ? ControlError(30009, QStringLiteral("Invalid Row value"))
               : ControlError(30010, QStringLiteral("Invalid Col value"));
}

// Also nullptr for a cell in range that was never given an item; the getters then answer with a
// default.
QTableWidgetItem* CellGrid::cell(int row, int col) const
{
    int vr, vc;
    if (!toView(row, col, &vr, &vc))
        return nullptr;
    return item(vr, vc);
}

// Items are made on demand, so an untouched cell costs none until something is set on it. A new
// item can be selected but not edited. Header cells have no item here and throw, as cells past the
// end do.
QTableWidgetItem* CellGrid::ensureCell(int row, int col)
{
    int vr, vc;
    if (!toView(row, col, &vr, &vc)) {
        if (row < 0 || row >= Rows())
            throw badCell(true);
        throw badCell(false);
    }
    QTableWidgetItem* it = item(vr, vc);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // setItem would otherwise raise itemChanged for a cell that has only been created. The
        // table owns the item from then on.
        const QSignalBlocker block(this);
        setItem(vr, vc, it);
    }
    return it;
}

// ---- shape

int CellGrid::Rows() const { return rowCount() + m_fixedRows; }
int CellGrid::Cols() const { return columnCount() + m_fixedCols; }

// Rows includes the header: setRows(10) with one fixed row gives the view 9 rows. Shrinking can
// make Qt move its current index, hence m_moving. If the current row is gone it becomes the last
// one (row 8 after setRows(5) becomes 4), without LeaveCell or EnterCell.
void CellGrid::setRows(int rows)
{
    m_moving = true;
    setRowCount(std::max(0, rows - m_fixedRows));
    m_moving = false;
    if (m_row >= Rows())
        m_row = std::max(m_fixedRows, Rows() - 1);
    // Must follow the new count, which decides how many labels are needed; syncCurrent in turn
    // needs m_row already corrected.
    rebuildHeaders();
    syncCurrent();
}

void CellGrid::setCols(int cols)
{
    m_moving = true;
    setColumnCount(std::max(0, cols - m_fixedCols));
    m_moving = false;
    if (m_col >= Cols())
        m_col = std::max(m_fixedCols, Cols() - 1);
    rebuildHeaders();
    syncCurrent();
}

// The grid always has a current cell; the view's follows it without events.
void CellGrid::syncCurrent()
{
    // With no data rows or columns m_row and m_col name no cell of the view, and nothing is done.
    int vr, vc;
    if (!toView(m_row, m_col, &vr, &vc))
        return;
    if (currentRow() == vr && currentColumn() == vc)
        return;
    m_moving = true;
    setCurrentCell(vr, vc);
    m_moving = false;
}

// The total of rows stays the same: 10 rows with none fixed become a header and 9 data rows. Items
// keep their place in the view, so the text that was at (0, 0) is then addressed as (1, 0).
void CellGrid::setFixedRows(int n)
{
    n = std::clamp(n, 0, 1);
    if (n == m_fixedRows)
        return;
    // Read before m_fixedRows changes, since Rows() adds it.
    int rows = Rows();
    m_fixedRows = n;
    // At least n rows, so that an empty grid given a header counts that header as its one row.
    setRows(std::max(rows, n));
    horizontalHeader()->setVisible(n == 1);
    if (m_row < m_fixedRows)
        m_row = m_fixedRows;
}

// Works on columns as setFixedRows does on rows, with the view's vertical header as column 0.
void CellGrid::setFixedCols(int n)
{
    n = std::clamp(n, 0, 1);
    if (n == m_fixedCols)
        return;
    int cols = Cols();
    m_fixedCols = n;
    setCols(std::max(cols, n));
    verticalHeader()->setVisible(n == 1);
    if (m_col < m_fixedCols)
        m_col = m_fixedCols;
}

// The text lists grow with the grid but are not cut when it shrinks, so headings return if it
// grows again. setTextMatrix relies on this growth when it writes a heading by index.
void CellGrid::rebuildHeaders()
{
    while (m_colHeaders.size() < columnCount())
        m_colHeaders.append(QString());
    while (m_rowHeaders.size() < rowCount())
        m_rowHeaders.append(QString());
    if (m_fixedRows) {
        // Only as many labels as there are columns now; the list may be longer.
        QStringList labels = m_colHeaders.mid(0, columnCount());
        setHorizontalHeaderLabels(labels);
    }
    if (m_fixedCols) {
        QStringList labels = m_rowHeaders.mid(0, rowCount());
        setVerticalHeaderLabels(labels);
    }
}

int CellGrid::ColWidth(int col) const
{
    if (m_fixedCols && col == 0)
        return verticalHeader()->width();
    return columnWidth(col - m_fixedCols);
}

void CellGrid::setColWidth(int col, int width)
{
    // Column 0 is then the view's vertical header, not a column of the view, and its width is set
    // on the header itself.
    if (m_fixedCols && col == 0) {
        verticalHeader()->setFixedWidth(width);
        return;
    }
    if (col - m_fixedCols < 0 || col - m_fixedCols >= columnCount())
        throw badCell(false);
    setColumnWidth(col - m_fixedCols, width);
}

int CellGrid::ColContentWidth(int col) const
{
    if (m_fixedCols && col == 0)
        return verticalHeader()->sizeHint().width();
    const int vc = col - m_fixedCols;
    if (vc < 0 || vc >= columnCount())
        throw badCell(false);
    int larghezza = sizeHintForColumn(vc);
    // Without a fixed row the horizontal header is hidden, and its labels must not widen the
    // column.
    if (m_fixedRows)
        larghezza = std::max(larghezza, horizontalHeader()->sectionSizeHint(vc));
    return larghezza;
}

int CellGrid::RowContentHeight(int row) const
{
    if (m_fixedRows && row == 0)
        return horizontalHeader()->sizeHint().height();
    const int vr = row - m_fixedRows;
    if (vr < 0 || vr >= rowCount())
        throw badCell(true);
    // A row whose cells ask for little or no height still gets one line of text plus 2 pixels:
    // with a font 15 pixels high, at least 17.
    return std::max(sizeHintForRow(vr), fontMetrics().height() + 2);
}

int CellGrid::RowHeight(int row) const
{
    if (m_fixedRows && row == 0)
        return horizontalHeader()->height();
    return rowHeight(row - m_fixedRows);
}

void CellGrid::setRowHeight(int row, int height)
{
    if (m_fixedRows && row == 0) {
        horizontalHeader()->setFixedHeight(height);
        return;
    }
    if (row - m_fixedRows < 0 || row - m_fixedRows >= rowCount())
        throw badCell(true);
    QTableWidget::setRowHeight(row - m_fixedRows, height);
}

int CellGrid::TopRow() const
{
    // The view scrolls by item, so the bar's value is a row number and not pixels: value 4 with
    // one fixed row means row 5.
    return verticalScrollBar()->value() + m_fixedRows;
}

void CellGrid::setTopRow(int row)
{
    // The scroll bar holds the value within its range, so a row near the end may not come to the
    // very top.
    verticalScrollBar()->setValue(std::max(0, row - m_fixedRows));
}

// ---- current cell

void CellGrid::moveTo(int row, int col)
{
    // Header cells cannot become current, so the range starts after the fixed ones. Both checks
    // come before anything moves. A move refused in LeaveCell is not reported to the caller, who
    // has to look at Row() and Col() afterwards.
    if (row < m_fixedRows || row >= Rows())
        throw badCell(true);
    if (col < m_fixedCols || col >= Cols())
        throw badCell(false);
    if (row == m_row && col == m_col) {
        // keep the view's current cell in step without any event
        int vr, vc;
        toView(row, col, &vr, &vc);
        if (currentRow() != vr || currentColumn() != vc) {
            m_moving = true;
            setCurrentCell(vr, vc);
            m_moving = false;
        }
        return;
    }
    int vr, vc;
    toView(row, col, &vr, &vc);
    setCurrentCell(vr, vc);   // currentChanged raises the events
}

void CellGrid::setRow(int row) { moveTo(row, m_col); }
void CellGrid::setCol(int col) { moveTo(m_row, col); }
void CellGrid::setActiveCell(int row, int col)
{
    // one move, one pair of events
    moveTo(row, col);
}

// The view has already moved its current index when Qt calls this, whether the user or moveTo
// caused it, while m_row and m_col still name the old cell. They change only after LeaveCell has
// let the move pass, and EnterCell comes last, when they name the new one.
void CellGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_moving || !current.isValid()) {
        QTableWidget::currentChanged(current, previous);
        return;
    }
    int row, col;
    fromView(current.row(), current.column(), &row, &col);
    // The view has come to the cell the grid already holds as current, so there is no move to
    // tell.
    if (row == m_row && col == m_col) {
        QTableWidget::currentChanged(current, previous);
        return;
    }
    if (m_eventsEnabled) {
        bool cancel = false;
        emit LeaveCell(m_row, m_col, row, col, &cancel);
        if (cancel) {
            int vr, vc;
            if (toView(m_row, m_col, &vr, &vc)) {
                // Putting the view back calls this method again, and m_moving makes that inner
                // call a plain pass to the base class. ClearAndSelect takes the selection back
                // with the current cell.
                m_moving = true;
                selectionModel()->setCurrentIndex(model()->index(vr, vc),
                                                  QItemSelectionModel::ClearAndSelect);
                m_moving = false;
            }
            return;
        }
    }
    m_row = row;
    m_col = col;
    QTableWidget::currentChanged(current, previous);
    if (m_eventsEnabled)
        emit EnterCell();
}

// ---- contents

QString CellGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows())
        throw badCell(true);
    if (col < 0 || col >= Cols())
        throw badCell(false);
    // Headings live in their own strings, not in items. With one fixed row and column, (0, 0) is
    // m_corner, (0, 3) is m_colHeaders[2] and (3, 0) is m_rowHeaders[2].
    if (row < m_fixedRows && col < m_fixedCols)
        return m_corner;
    if (row < m_fixedRows)
        return m_colHeaders.value(col - m_fixedCols);
    if (col < m_fixedCols)
        return m_rowHeaders.value(row - m_fixedRows);
    QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void CellGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows())
        throw badCell(true);
    if (col < 0 || col >= Cols())
        throw badCell(false);
    if (row < m_fixedRows && col < m_fixedCols) {
        m_corner = text;
        return;
    }
    if (row < m_fixedRows) {
        m_colHeaders[col - m_fixedCols] = text;
        rebuildHeaders();
        return;
    }
    if (col < m_fixedCols) {
        m_rowHeaders[row - m_fixedRows] = text;
        rebuildHeaders();
        return;
    }
    QTableWidgetItem* it = ensureCell(row, col);
    // Text set by code must not raise itemChanged, and so no Change. The cell is then repainted
    // explicitly.
    const QSignalBlocker block(this);
    it->setText(text);
    viewport()->update(visualItemRect(it));
}

// Both ends are included. Header cells, cells without an item and cells past the end are passed
// over without an error, and only the text goes: colours, font, flags and limits stay.
void CellGrid::ClearCells(int fromRow, int fromCol, int toRow, int toCol)
{
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = fromCol; c <= toCol; ++c)
            if (QTableWidgetItem* it = cell(r, c)) {
                const QSignalBlocker block(this);
                it->setText(QString());
            }
    viewport()->update();
}

QColor CellGrid::CellBackColor(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    // A cell with no colour of its own shows the palette's, so that is the answer.
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Base);
}

void CellGrid::setCellBackColor(int row, int col, const QColor& color)
{
    // Header cells are passed over in silence, as in the other setters of looks, while a cell past
    // the end throws from ensureCell.
    if (row < m_fixedRows || col < m_fixedCols)
        return;
    const QSignalBlocker block(this);
    ensureCell(row, col)->setBackground(color);
}

QColor CellGrid::CellForeColor(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    QVariant v = it ? it->data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Text);
}

void CellGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (row < m_fixedRows || col < m_fixedCols)
        return;
    const QSignalBlocker block(this);
    ensureCell(row, col)->setForeground(color);
}

QFont CellGrid::CellFont(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    return it ? it->font() : font();
}

void CellGrid::setCellFont(int row, int col, const QFont& f)
{
    if (row < m_fixedRows || col < m_fixedCols)
        return;
    const QSignalBlocker block(this);
    ensureCell(row, col)->setFont(f);
}

Qt::Alignment CellGrid::CellAlignment(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    return it ? Qt::Alignment(it->textAlignment()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CellGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (row < m_fixedRows || col < m_fixedCols)
        return;
    const QSignalBlocker block(this);
    ensureCell(row, col)->setTextAlignment(alignment);
}

bool CellGrid::CellEditable(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    return it && (it->flags() & Qt::ItemIsEditable);
}

// Unlike the setters of looks, this one and the two for length and numeric input throw on a header
// cell, through ensureCell. Only the editable flag changes.
void CellGrid::setCellEditable(int row, int col, bool editable)
{
    QTableWidgetItem* it = ensureCell(row, col);
    const QSignalBlocker block(this);
    Qt::ItemFlags f = it->flags();
    it->setFlags(editable ? (f | Qt::ItemIsEditable) : (f & ~Qt::ItemIsEditable));
}

int CellGrid::CellMaxLength(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    return it ? it->data(MaxLengthRole).toInt() : 0;
}

// Limits what an editor accepts from its next opening; text already in the cell, or set by code,
// is not cut.
void CellGrid::setCellMaxLength(int row, int col, int length)
{
    const QSignalBlocker block(this);
    ensureCell(row, col)->setData(MaxLengthRole, length);
}

bool CellGrid::CellNumericOnly(int row, int col) const
{
    QTableWidgetItem* it = cell(row, col);
    return it && it->data(NumericRole).toBool();
}

void CellGrid::setCellNumericOnly(int row, int col, bool numeric)
{
    const QSignalBlocker block(this);
    ensureCell(row, col)->setData(NumericRole, numeric);
}

// ---- events

bool isEditingSequence(const QKeyEvent* e)
{
    // matches() compares with the platform's own bindings, so the shortcuts are not spelled out
    // here.
    for (QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (e->matches(k))
            return true;
    return false;
}

// Shift alone makes no chord, since it only picks another character.
bool isChord(const QKeyEvent* e)
{
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Gives the character code KeyPress reports, or 0 for a key that types none, such as an arrow. The
// named keys are settled before the chord test, so Ctrl+Return still gives 13; a caller that minds
// has to test isChord itself.
int keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    // an Alt, Ctrl or Meta chord is a command, never a character typed
    if (isChord(e))
        return 0;
    // Control characters other than Backspace, and texts longer than one UTF-16 unit, count as no
    // character.
    if (t.size() == 1 && (t.at(0).unicode() >= 32 || t.at(0).unicode() == 8))
        return t.at(0).unicode();
    return 0;
}

void CellGrid::leaveGrid(bool forward)
{
    // the focus chain past the grid's cells: the item view's own Tab walks
    // the cells instead
    QWidget::focusNextPrevChild(forward);
}

// KeyDown is raised for each key that arrives, KeyPress only for those with a character code.
// Arrows, function keys and chords go straight to the table, which moves the current cell or
// ignores them.
void CellGrid::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(event->key(), event->modifiers());
    int k = keyAsciiOf(event);
    if (k == 0) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    int original = k;
    emit KeyPress(&k);
    if (k == 0) {
        event->accept();
        return;
    }
    // Tested after KeyPress, so a handler can swallow Return or turn another key into it.
    if (k == 13 && m_enterMovesNext && !isChord(event)) {
        // on to the next cell as Tab goes, or past the grid from its last
        focusNextPrevChild(true);
        event->accept();
        return;
    }
    if (k == original) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // the handler turned the key into another character
    QKeyEvent changed(event->type(), k == 13 ? int(Qt::Key_Return) : k == 9 ? int(Qt::Key_Tab) : 0,
                      event->modifiers(), QString(QChar(k)));
    // 13 and 9 are sent with real key codes because the table acts on those by key; another
    // character travels as text, which can open an editor on an editable cell.
    QTableWidget::keyPressEvent(&changed);
    // Qt offers an ignored key to the parent widget, so the original event must carry the outcome
    // of the one sent in its place.
    event->setAccepted(changed.isAccepted());
}

void CellGrid::commitData(QWidget* editor)
{
    // The base call writes the editor's text into the item, and itemChanged fires inside it; the
    // flag lets the constructor's handler recognise the change as an edit.
    m_editCommitting = true;
    QTableWidget::commitData(editor);
    m_editCommitting = false;
}

} // namespace widgets
