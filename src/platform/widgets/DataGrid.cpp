/*
 * Shows a DAO recordset in a table view and writes the edits back one row at a time. Loading
 * copies every record's values and bookmark into the model; typed texts then gather in a buffer
 * for a single pending row, which the display reads ahead of the stored values. Moving off that
 * row, or calling UpdateRow, runs the cell checks, then BeforeUpdate, then the write. A refused
 * cell or a failed write leaves the row pending, while a cancel from BeforeUpdate drops its edits.
 * The delegate tells the grid which editor is open, so the grid can commit its text before
 * judging, storing or dropping the row.
 */
#include "platform/widgets/DataGrid.h"

#include "platform/dao/jetvalues.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVector>

namespace widgets {

// The Ctrl+Tab rule of every grid (CellGrid.cpp).
void installGridCtrlTab();

// ---------------------------------------------------------------- model

class DataGridModel : public QAbstractTableModel {
    // The grid itself brackets its changes to the records with beginResetModel, beginRemoveRows
    // and their counterparts, which are protected in Qt's model class.
    friend class DataGrid;
public:
    // One per recordset field and in the same order, so a column number is also the index for
    // rs.Fields(). The field name stays as read, to match names in error messages, while the
    // caption starts equal to it and may be changed.
    struct Campo {
        QString nome;
        dao::DataType tipo = dao::DataType::Text;
        QString didascalia;
        // Only flags() consults this, so it stops the user's editor and not a text set through
        // DataGrid::setText.
        bool bloccato = false;
        bool aCapo = false;
    };
    // A copy of one record's values, with the bookmark that brings the recordset back to it before
    // an Edit or a Delete. The values run parallel to campi.
    struct Record {
        QVariant bookmark;
        QVector<QVariant> valori;
    };

    dao::Recordset rs;
    bool modificabile = false;
    QVector<Campo> campi;
    QVector<Record> record;
    // Adds one line after the last record; its row number equals record.size().
    bool nuovaRiga = true;
    // the pending row
    int sporca = -1;
    // Holds one text per column while a row is pending and is empty otherwise.
    QVector<QString> buffer;
    // Marks the columns given a text. It tells a cell emptied on purpose from one never touched,
    // and only marked columns are written.
    QVector<bool> toccato;

    int rowCount(const QModelIndex& p = {}) const override
    {
        if (p.isValid() || campi.isEmpty())
            return 0;
        // With 3 records and the new-row line there are 4 rows, row 3 being the new one.
        return int(record.size()) + (nuovaRiga ? 1 : 0);
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(campi.size()); }

    QString testo(int r, int c) const
    {
        // value() answers false outside the vector. With nothing pending, sporca is -1 and toccato
        // is empty, so even a row of -1 falls through without indexing the buffer.
        if (r == sporca && toccato.value(c))
            return buffer[c];
        return registrato(r, c);
    }

    // The text of the stored value (empty on the new-row line).
    QString registrato(int r, int c) const
    {
        if (r < 0 || r >= record.size() || c < 0 || c >= campi.size())
            return QString();
        // a figure shown in full in the regional form, never in the exponent
        // form ("0,00000001" for a rate, not "1E-08")
        const QVariant& v = record[r].valori[c];
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return v.isNull() ? QString() : dao::fullNumberText(v.toDouble());
        return dao::regionalText(v);
    }

    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid())
            return {};
        // Display and edit share one text, so an editor reopened on a pending cell starts from
        // what was typed, not from the stored value.
        if (ruolo == Qt::DisplayRole || ruolo == Qt::EditRole)
            return testo(i.row(), i.column());
        return {};
    }

    bool setData(const QModelIndex& i, const QVariant& v, int ruolo) override
    {
        if (!i.isValid() || ruolo != Qt::EditRole)
            return false;
        return imposta(i.row(), i.column(), v.toString());
    }

    // Takes a text into the pending row, starting one if none is pending. If "5" replaces "4" in
    // row 2, sporca becomes 2 and the buffer gets one slot per column; a text for row 3 is then
    // refused until row 2 is stored or dropped.
    bool imposta(int r, int c, const QString& t)
    {
        if (r < 0 || r >= rowCount() || c < 0 || c >= campi.size())
            return false;
        if (sporca != r) {
            if (sporca >= 0)
                return false;     // another row is pending: it is stored first
            // Opening and closing an editor without typing must not make the row pending, or
            // merely leaving it would cause a write.
            if (t == testo(r, c))
                return true;      // nothing changed
            sporca = r;
            buffer = QVector<QString>(campi.size());
            toccato = QVector<bool>(campi.size(), false);
        }
        buffer[c] = t;
        toccato[c] = true;
        emit dataChanged(index(r, c), index(r, c));
        // The row's header has to be redrawn too, because it now shows the pencil.
        emit headerDataChanged(Qt::Vertical, r, r);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (modificabile && !campi[i.column()].bloccato)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole)
            return {};
        if (o == Qt::Horizontal)
            return s >= 0 && s < campi.size() ? campi[s].didascalia : QVariant();
        // Tested before the star, so the new-row line changes to the pencil once something is
        // typed in it.
        if (s == sporca)
            return QStringLiteral("\u270E");   // the pencil of a row being edited
        if (nuovaRiga && s == record.size())
            return QStringLiteral("*");
        return QString();
    }

    // Forgets the pending texts without touching the recordset. The state is cleared before the
    // signals go out, so a view that rereads the row gets the stored values.
    void scarta()
    {
        if (sporca < 0)
            return;
        const int r = sporca;
        sporca = -1;
        buffer.clear();
        toccato.clear();
        if (r < rowCount()) {
            emit dataChanged(index(r, 0), index(r, int(campi.size()) - 1));
            emit headerDataChanged(Qt::Vertical, r, r);
        }
    }

    // Reads the record the recordset stands on; the caller must have positioned it first.
    QVector<QVariant> leggi() const
    {
        QVector<QVariant> v(campi.size());
        for (int c = 0; c < campi.size(); ++c)
            v[c] = rs.Fields(c).Value();
        return v;
    }

    // Writes the pending row into the recordset; raises dao::DaoError.
    // The column whose value the archive refused (-1: the row as a whole).
    int colonnaErrore = -1;

    // The column a "must enter a value in the 'X' field" names.
    int colonnaDi(const QString& descrizione) const
    {
        // The name is what stands between the first two single quotes. Without such a pair the
        // answer is -1.
        const int a = int(descrizione.indexOf(QLatin1Char('\'')));
        const int b = a >= 0 ? int(descrizione.indexOf(QLatin1Char('\''), a + 1)) : -1;
        if (b < 0)
            return -1;
        QString nome = descrizione.mid(a + 1, b - a - 1);
        // With no dot lastIndexOf gives -1, so mid(0) keeps the whole name; 'Table.Column' is cut
        // to Column.
        nome = nome.mid(nome.lastIndexOf(QLatin1Char('.')) + 1);   // "Table.Column" too
        for (int c = 0; c < campi.size(); ++c)
            if (campi[c].nome.compare(nome, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    // Needs a pending row, since sporca serves as an index. The pending state is cleared only
    // after the write has succeeded, so after an exception the typed texts are still there to be
    // corrected.
    void scrivi()
    {
        const int r = sporca;
        colonnaErrore = -1;
        // A pending row at record.size() is the new-row line, which has no bookmark yet and needs
        // AddNew instead of Edit.
        const bool nuovo = r >= record.size();
        try {
            if (nuovo) {
                rs.AddNew();
            } else {
                rs.setBookmark(record[r].bookmark);
                rs.Edit();
            }
            for (int c = 0; c < campi.size(); ++c) {
                if (!toccato[c])
                    continue;
                const QString& t = buffer[c];
                // Set before the assignment, so that if setValue throws, UpdateRow can name the
                // column. It returns to -1 before Update, whose failure concerns the whole row.
                colonnaErrore = c;
                // An emptied cell is stored as null, not as an empty text.
                rs.Fields(c).setValue(t.isEmpty() ? QVariant() : QVariant(t));
            }
            colonnaErrore = -1;
            rs.Update();
        } catch (...) {
            // Takes the recordset out of its edit before passing the error on, so that the next
            // attempt can begin with a fresh AddNew or Edit.
            if (rs.EditInProgress())
                rs.CancelUpdate();
            throw;
        }
        const QVariant bm = nuovo ? rs.LastModified() : record[r].bookmark;
        // Moves onto the written record so that leggi() fetches what was really stored, including
        // columns the user never touched.
        rs.setBookmark(bm);
        Record rec{bm, leggi()};
        sporca = -1;
        buffer.clear();
        toccato.clear();
        // With 3 records the pending line is row 3: the record takes index 3 and the row inserted
        // is 4, so the current cell on row 3 keeps its place.
        if (nuovo) {
            // the new record takes the new-row line; a new line follows it
            beginInsertRows({}, r + 1, r + 1);
            record.append(rec);
            endInsertRows();
        } else {
            record[r] = rec;
        }
        emit dataChanged(index(r, 0), index(r, int(campi.size()) - 1));
        emit headerDataChanged(Qt::Vertical, r, r);
    }
};

// ---------------------------------------------------------------- delegate

class DataGridDelegate : public QStyledItemDelegate {
public:
    DataGridDelegate(DataGrid* grid, DataGridModel* model)
        : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            const DataGridModel::Campo& c = m_model->campi[i.column()];
            if (c.tipo == dao::DataType::Text && m_model->rs.isValid()) {
                // Limits typing to the field's size. A size of 0 or less sets no limit.
                const int n = m_model->rs.Fields(i.column()).Size();
                if (n > 0)
                    l->setMaxLength(n);
            }
        }
        // Qt runs the filter installed last first. The grid installs its own here, before the view
        // adds the delegate's, so the delegate sees each key ahead of DataGrid::eventFilter.
        m_grid->editorAperto(w);
        return w;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& i) const override
    {
        // Told before the base class disposes of the widget, so the grid does not keep a pointer
        // to a deleted editor.
        m_grid->editorChiuso(editor);
        QStyledItemDelegate::destroyEditor(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const override
    {
        if (auto* l = qobject_cast<QLineEdit*>(editor)) {
            model->setData(i, l->text(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, i);
    }

    // Tab and Shift+Tab leave a cell whose text its check refuses without
    // moving: the editor closes on the refused cell, which stays current.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* editor = qobject_cast<QWidget*>(o);
        if (editor && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // trattieni() commits the text and answers true only for a refused cell; otherwise the
            // base class handles the Tab as usual.
            if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && m_grid->trattieni(editor))
                return true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // Word wrap is on for the whole view, so the flag has to be removed from the other columns
        // as well as set on the wrapped ones.
        if (i.column() < m_model->campi.size() && m_model->campi[i.column()].aCapo)
            o->features |= QStyleOptionViewItem::WrapText;
        else
            o->features &= ~QStyleOptionViewItem::WrapText;
    }

private:
    DataGrid* m_grid;
    DataGridModel* m_model;
};

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataGridModel)
    , m_delegate(nullptr)
{
    // Ctrl+Tab leaves the grid as it leaves every grid
    installGridCtrlTab();
    // The model was made without a parent; from here the grid owns it and deletes it.
    m_model->setParent(this);
    setModel(m_model);
    m_delegate = new DataGridDelegate(this, m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(19);
    verticalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(true);
    // A click on a row's header selects the whole row (to delete it).
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::SelectRow);
}

DataGrid::~DataGrid() = default;

// Replaces the whole content. A row still pending is dropped without being stored, so a caller
// that wants it kept calls UpdateRow first. An invalid recordset leaves an empty grid with no
// columns.
void DataGrid::setRecordset(const dao::Recordset& rs)
{
    chiudiEditor();
    m_model->beginResetModel();
    m_model->rs = rs;
    m_model->modificabile = rs.isValid() && rs.Updatable();
    m_model->campi.clear();
    m_model->record.clear();
    m_model->sporca = -1;
    m_model->buffer.clear();
    m_model->toccato.clear();
    if (rs.isValid()) {
        dao::Recordset r = rs;
        const int n = r.FieldCount();
        m_model->campi.resize(n);
        for (int c = 0; c < n; ++c) {
            const dao::Field f = r.Fields(c);
            m_model->campi[c].nome = f.Name();
            m_model->campi[c].tipo = f.Type();
            m_model->campi[c].didascalia = f.Name();
        }
        if (r.RecordCount() > 0 || !r.Eof()) {
            r.MoveFirst();
            m_model->record.reserve(r.RecordCount());
            // The field objects are fetched once, and each gives the value of the current record
            // as the loop moves on.
            QVector<dao::Field> campi;
            for (int c = 0; c < n; ++c)
                campi.append(r.Fields(c));
            while (!r.Eof()) {
                DataGridModel::Record rec;
                rec.bookmark = r.Bookmark();
                rec.valori.resize(n);
                for (int c = 0; c < n; ++c)
                    rec.valori[c] = campi[c].Value();
                m_model->record.append(std::move(rec));
                r.MoveNext();
            }
        }
    }
    m_model->endResetModel();
    for (int c = 0; c < Cols(); ++c)
        setColumnHidden(c, false);
}

dao::Recordset DataGrid::Recordset() const
{
    return m_model->rs;
}

int DataGrid::Cols() const { return int(m_model->campi.size()); }
// Counts records only, so it is also the row number of the new-row line when there is one.
int DataGrid::Rows() const { return int(m_model->record.size()); }
int DataGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int DataGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

// A cell outside the model gives an invalid index and is ignored. The move runs currentChanged,
// which may send the grid back, so a caller that depends on it checks Row() afterwards.
void DataGrid::setCurrentCell(int row, int col)
{
    const QModelIndex i = m_model->index(row, col);
    if (i.isValid())
        setCurrentIndex(i);
}

// Steps to the next visible cell, wrapping to the following row. With columns 0 to 2 and column 2
// hidden, the step from row 0, column 1 skips 2 and lands on row 1, column 0. After the last cell
// it stays put.
void DataGrid::MoveNext()
{
    chiudiEditor();
    int r = Row(), c = Col();
    if (r < 0)
        return;
    do {
        ++c;
        if (c >= Cols()) {
            c = 0;
            ++r;
        }
    } while (r < m_model->rowCount() && isColumnHidden(c));
    if (r < m_model->rowCount())
        setCurrentCell(r, c);
}

QString DataGrid::Text(int row, int col) const { return m_model->testo(row, col); }

// The text joins the pending row just as typed text does, and reaches the recordset only when that
// row is stored.
void DataGrid::setText(int row, int col, const QString& text)
{
    if (m_model->sporca >= 0 && m_model->sporca != row)
        return;
    m_model->imposta(row, col, text);
}

// Gives the stored value even while the cell has a pending text, which Text() would return. The
// new-row line gives an invalid variant.
QVariant DataGrid::Value(int row, int col) const
{
    if (row < 0 || row >= m_model->record.size() || col < 0 || col >= Cols())
        return {};
    return m_model->record[row].valori[col];
}

QString DataGrid::ColumnName(int col) const { return col >= 0 && col < Cols() ? m_model->campi[col].nome : QString(); }
dao::DataType DataGrid::ColumnType(int col) const
{
    return col >= 0 && col < Cols() ? m_model->campi[col].tipo : dao::DataType::Text;
}

int DataGrid::DirtyRow() const { return m_model->sporca; }

// True means nothing is left to hold the caller back: no row was pending, it was stored, or a
// handler settled it. False means a cell, the write or BeforeUpdate refused it.
bool DataGrid::UpdateRow()
{
    chiudiEditor();
    const int r = m_model->sporca;
    if (r < 0)
        return true;
    // Each text typed is judged before the row goes anywhere: the first one
    // refused keeps the row, and its cell becomes current.
    for (int c = 0; c < Cols(); ++c) {
        if (!rifiutata(c))
            continue;
        if (m_model->sporca != r)
            return true;      // a handler dropped or stored it
        // During a change of current cell, currentChanged makes the move back and reads the column
        // from here. On a direct call the move is made at once and the column forgotten.
        m_colonnaRifiutata = c;
        if (!m_inCambio) {
            tornaA(r, c);
            m_colonnaRifiutata = -1;
        }
        return false;
    }
    bool annulla = false;
    emit BeforeUpdate(r, &annulla);
    if (m_model->sporca != r)
        return true;          // a handler dropped or stored it
    if (annulla) {
        // Unlike a refused cell, a cancel here discards the row's edits.
        CancelRow();
        return false;
    }
    try {
        m_model->scrivi();
    } catch (const dao::DaoError& e) {
        // A refused setValue has already left its column. A missing required value found for the
        // row as a whole leaves -1, so the field is looked up by the name in the message.
        int colonna = m_model->colonnaErrore;
        if (colonna < 0 && e.number() == dao::err::RequiredValue)
            colonna = m_model->colonnaDi(e.description());
        emit UpdateError(r, colonna, e.number(), e.description());
        return false;
    } catch (const std::exception& e) {
        emit UpdateError(r, m_model->colonnaErrore, 5, QString::fromUtf8(e.what()));
        return false;
    }
    emit AfterUpdate(r);
    return true;
}

void DataGrid::CancelRow()
{
    // Closing commits the editor's text into the buffer, which is then dropped with the rest. The
    // other way round, that commit would start a new pending row.
    chiudiEditor();
    m_model->scarta();
}

bool DataGrid::DeleteRow()
{
    const int r = Row();
    if (r < 0)
        return false;
    if (r >= Rows()) {
        CancelRow();          // the new-row line holds no record
        return false;
    }
    bool annulla = false;
    emit BeforeDelete(r, &annulla);
    if (annulla)
        return false;
    // This may make the row pending by committing its editor, so the pending row is looked at only
    // further down.
    chiudiEditor();
    try {
        dao::Recordset rs = m_model->rs;
        rs.setBookmark(m_model->record[r].bookmark);
        rs.Delete();
    } catch (const dao::DaoError& e) {
        emit UpdateError(r, -1, e.number(), e.description());
        return false;
    }
    // Edits of the deleted row go before the rows are removed, because the removal moves the
    // current cell and currentChanged would try to store them. A pending row further down moves up
    // by one: with row 2 deleted, 5 becomes 4.
    if (m_model->sporca == r)
        m_model->scarta();
    else if (m_model->sporca > r)
        --m_model->sporca;
    m_model->beginRemoveRows({}, r, r);
    m_model->record.removeAt(r);
    m_model->endRemoveRows();
    return true;
}

void DataGrid::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentCell(row, qMax(0, Col()));
    if (Row() != row)
        return;   // the row left was refused
    // The whole row is selected although the view selects single cells; keyPressEvent looks for
    // this before it lets Delete remove a record.
    selectionModel()->select(m_model->index(row, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::GoToNewRow(int col)
{
    if (!m_model->nuovaRiga || Cols() == 0)
        return;
    // Rows() is the index of the new-row line, and the column is brought into range: 9 in a grid
    // of 4 columns becomes 3.
    setCurrentCell(Rows(), qBound(0, col, Cols() - 1));
}

// ---- columns and rows

QString DataGrid::ColumnCaption(int col) const { return col >= 0 && col < Cols() ? m_model->campi[col].didascalia : QString(); }

void DataGrid::setColumnCaption(int col, const QString& caption)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->campi[col].didascalia = caption;
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
}

bool DataGrid::ColumnVisible(int col) const { return !isColumnHidden(col); }
void DataGrid::setColumnVisible(int col, bool visible) { setColumnHidden(col, !visible); }
int DataGrid::ColumnWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col); }

// Zero and hidden are the same thing here: a width of 0 or less hides the column, and ColumnWidth
// reports a hidden one as 0.
void DataGrid::SetColumnWidth(int col, int width)
{
    if (width <= 0)
        setColumnHidden(col, true);
    else
        setColumnWidth(col, width);
}

bool DataGrid::ColumnWrap(int col) const { return col >= 0 && col < Cols() && m_model->campi[col].aCapo; }
void DataGrid::setColumnWrap(int col, bool wrap)
{
    if (col >= 0 && col < Cols())
        m_model->campi[col].aCapo = wrap;
    // The wrap flag changes without any model signal, so the repaint is asked for here.
    viewport()->update();
}

bool DataGrid::ColumnLocked(int col) const { return col >= 0 && col < Cols() && m_model->campi[col].bloccato; }
void DataGrid::setColumnLocked(int col, bool locked)
{
    if (col >= 0 && col < Cols())
        m_model->campi[col].bloccato = locked;
}

int DataGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void DataGrid::setRowHeight(int height)
{
    if (height > 0)
        verticalHeader()->setDefaultSectionSize(height);
}

bool DataGrid::AllowAddNew() const { return m_model->nuovaRiga; }

void DataGrid::setAllowAddNew(bool allow)
{
    if (allow == m_model->nuovaRiga)
        return;
    // The new-row line comes or goes as a model reset, after which the view has no current cell.
    m_model->beginResetModel();
    m_model->nuovaRiga = allow;
    m_model->endResetModel();
}

// ---- moves, keys, editor

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);   // commits an open editor into its row
    // The move back made by tornaA also arrives here; judging it as another departure would run
    // the checks again.
    if (m_ritorno)
        return;
    // Remembered before any handler runs, because CheckCell may store or drop the row itself, and
    // then there is no cell to return to.
    const int sporca = m_model->sporca;
    // The cell left is judged first (Tab, Enter, a click on any other cell):
    // refused, it stays current with its text.
    if (sporca >= 0 && previous.isValid() && previous.row() == sporca && previous != current
        && rifiutata(previous.column()) && m_model->sporca == sporca) {
        tornaA(sporca, previous.column());
        return;
    }
    if (sporca >= 0 && (!current.isValid() || current.row() != sporca)) {
        // Tells UpdateRow to leave the move back to this method.
        m_inCambio = true;
        const bool registrata = UpdateRow();
        m_inCambio = false;
        // Goes back to the cell a check refused, or failing that to the column just left.
        const int colonna = m_colonnaRifiutata >= 0 ? m_colonnaRifiutata : (previous.isValid() ? previous.column() : 0);
        m_colonnaRifiutata = -1;
        // A cancel from BeforeUpdate also returns false, but it leaves no pending row, so the move
        // goes ahead.
        if (!registrata && m_model->sporca >= 0) {
            // Refused by the archive or by a cell's check: back to the row,
            // its edits kept.
            tornaA(m_model->sporca, colonna);
        }
    }
}

void DataGrid::tornaA(int riga, int colonna)
{
    m_ritorno = true;
    setCurrentIndex(m_model->index(riga, colonna));
    m_ritorno = false;
    // A click that was refused goes on to select the cell it was on once
    // this returns: the refused cell is selected again after it, so the grid
    // does not show one cell selected and another current.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Read when the queued call runs, not captured earlier, since the current cell may
            // have moved in the meantime.
            const QModelIndex i = currentIndex();
            if (i.isValid() && selectionModel() && !selectionModel()->isSelected(i))
                selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
        },
        Qt::QueuedConnection);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A move the grid refused (back to a refused cell or row) leaves the
    // cell asked for without an editor: the view's own next step (Tab's
    // editor on the next cell, a double click's) would open one on a cell
    // that is not current, whose keys no row could take.
    if (trigger != NoEditTriggers && index.isValid() && currentIndex().isValid() && index != currentIndex())
        return false;
    return QTableView::edit(index, trigger, event);
}

// Answers whether a Tab must be swallowed. The editor has to be the one the grid knows, on the
// pending row if there is one.
bool DataGrid::trattieni(QWidget* editor)
{
    const QModelIndex i = currentIndex();
    if (editor != m_editor || !i.isValid() || (m_model->sporca >= 0 && i.row() != m_model->sporca))
        return false;
    // The check reads the buffer, so the editor's text has to be committed first.
    commitData(editor);
    if (!rifiutata(i.column()))
        return false;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
    return true;
}

// Asks CheckCell about one pending text and returns its verdict; a text nobody refuses is
// accepted. Untouched columns are not asked about. The handler may store or drop the row, so
// callers compare sporca again afterwards.
bool DataGrid::rifiutata(int colonna)
{
    const int r = m_model->sporca;
    if (r < 0 || colonna < 0 || colonna >= Cols() || !m_model->toccato.value(colonna))
        return false;
    const QString testo = m_model->buffer[colonna];
    // a cell opened and left as it was stored is not what the cook typed
    if (r < Rows() && testo == m_model->registrato(r, colonna))
        return false;
    bool rifiuto = false;
    emit CheckCell(r, colonna, testo, &rifiuto);
    return rifiuto;
}

// Offers a character to KeyPress, whose handlers may change it through the pointer: 0 swallows it,
// another value replaces it. Turning 97 into 65 makes a typed "a" come out as "A".
int DataGrid::filtra(int carattere)
{
    int k = carattere;
    emit KeyPress(&k);
    return k;
}

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    const int riga = Row();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is offered as 13, and only an answer of 0 has an effect; any other value lets the
        // key go on unchanged.
        if (filtra(13) == 0) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_model->sporca >= 0) {
            CancelRow();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Delete removes a record only when the whole row is selected; on a single cell the key
        // goes on to the view.
        if (m_allowDelete && riga >= 0 && selectionModel()->isRowSelected(riga, {})) {
            DeleteRow();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int k = filtra(t[0].unicode());
        if (k == 0) {
            e->accept();
            return;
        }
        // A replaced character no longer matches the key pressed, so its event carries key 0 and
        // only the new text.
        QKeyEvent nuovo(QEvent::KeyPress, k == t[0].unicode() ? e->key() : 0, e->modifiers(), QString(QChar(k)));
        // The view may open an editor with this key and hand the event to it. The flag keeps
        // eventFilter from offering the same character to KeyPress a second time.
        m_inoltro = true;
        QTableView::keyPressEvent(&nuovo);
        m_inoltro = false;
        e->setAccepted(nuovo.isAccepted());
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    emit GotFocus();
}

void DataGrid::editorAperto(QWidget* editor)
{
    m_editor = editor;
    // Lets KeyPress be raised for keys typed inside the editor, which do not pass through
    // keyPressEvent first.
    if (editor)
        editor->installEventFilter(this);
}

void DataGrid::editorChiuso(QWidget* editor)
{
    // Another editor may have been registered by now, and it must not be forgotten when an older
    // one goes.
    if (m_editor == editor)
        m_editor = nullptr;
}

void DataGrid::chiudiEditor()
{
    // An editor the view has already let go of (it is closing it, and gives
    // the grid the focus before deleting it) is no longer the grid's to
    // commit or close.
    if (m_editor && state() != QAbstractItemView::EditingState)
        m_editor = nullptr;
    if (!m_editor)
        return;
    // Kept apart because closing can clear m_editor through editorChiuso. The commit has to
    // precede the close, or the typed text would be lost.
    QWidget* e = m_editor;
    commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
    // The delegate may have queued its own commit and close of this editor
    // (it takes Return and Tab before the grid does): done here, they would
    // reach the view with an editor it no longer has.
    if (QAbstractItemDelegate* d = itemDelegate())
        QCoreApplication::removePostedEvents(d, QEvent::MetaCall);
}

bool DataGrid::eventFilter(QObject* o, QEvent* e)
{
    // Characters the grid is forwarding itself have already been through KeyPress and pass
    // untouched.
    if (o == m_editor && e->type() == QEvent::KeyPress && !m_inoltro) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (filtra(13) == 0)
                return true;
        } else {
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const int c = filtra(t[0].unicode());
                if (c == 0)
                    return true;
                if (c != t[0].unicode()) {
                    // The replacement goes to the editor as an event of its own and the original
                    // is swallowed, so just one character arrives.
                    QKeyEvent nuovo(QEvent::KeyPress, 0, k->modifiers(), QString(QChar(c)));
                    m_inoltro = true;
                    QCoreApplication::sendEvent(o, &nuovo);
                    m_inoltro = false;
                    return true;
                }
            }
        }
    }
    return QTableView::eventFilter(o, e);
}

} // namespace widgets
