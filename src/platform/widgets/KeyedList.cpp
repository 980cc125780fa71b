/*
 * Wraps Qt's tree widget as a flat list addressed by key, by position from 1 or by handle. Each
 * row is a tree item plus a record in m_data, and m_byKey maps non-empty keys to items; the three
 * must be added and dropped together. Handles check m_data before touching their item, so one to a
 * deleted row reads as null. Appended rows may wait in m_pending during a bulk fill, and sorting
 * is put off by raising a flag; reads by index and painting go through ensureSorted, which first
 * joins the waiting rows and then sorts.
 */
#include "platform/widgets/KeyedList.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace widgets {

// The list's own data for a row, owned by m_data and freed by forget, Clear or the destructor. The
// serial is given once by Add and tells this row from a later one whose item lands at the same
// address.
struct KeyedList::RowData {
    QString key;
    QString tag;
    quint64 serial = 0;
};

// The check state last seen, to tell the user's ticks from other changes.
constexpr int LastCheckRole = Qt::UserRole + 7;

// Built here and thrown by the setters; the getters of a null handle return an empty, false or
// zero value instead.
static ControlError nullItem()
{
    return ControlError(91, QStringLiteral("Object variable not set"));
}

// ---------------------------------------------------------------- ListItem

KeyedList* ListItem::list() const { return m_list.data(); }

// m_item may point to freed memory, so it serves here as a lookup key and is not dereferenced. The
// serial must match as well: if the row with serial 5 is deleted and a new row with serial 9 gets
// the same address, the old handle finds an entry but 9 differs from 5, so it stays null.
bool ListItem::isNull() const
{
    if (!m_list || !m_item)
        return true;
    auto it = m_list->m_data.constFind(m_item);
    return it == m_list->m_data.constEnd() || it.value()->serial != m_serial;
}

QTreeWidgetItem* ListItem::item() const { return isNull() ? nullptr : m_item; }

QString ListItem::Key() const { return isNull() ? QString() : m_list->data(m_item)->key; }
QString ListItem::Text() const { return isNull() ? QString() : m_item->text(0); }
void ListItem::setText(const QString& text)
{
    if (isNull()) throw nullItem();
    m_item->setText(0, text);
    // Changing a text matters to the order only when that column is the sort key; the row moves at
    // the next sorted read or paint, not here.
    if (m_list->m_sortKey == 0) m_list->markUnsorted();
}
QString ListItem::SubItem(int i) const
{
    if (isNull() || i < 1) return QString();
    // Sub-item i sits in tree column i, counted from 0, which is list column i + 1. Column 0 is
    // the row's own text, hence the lower bound of 1.
    return m_item->text(i);
}
void ListItem::setSubItem(int i, const QString& text)
{
    if (isNull()) throw nullItem();
    if (i < 1)
        throw ControlError(380, QStringLiteral("Invalid property value"));
    m_item->setText(i, text);
    if (m_list->m_sortKey == i) m_list->markUnsorted();
}
QString ListItem::Tag() const { return isNull() ? QString() : m_list->data(m_item)->tag; }
void ListItem::setTag(const QString& tag)
{
    if (isNull()) throw nullItem();
    m_list->data(m_item)->tag = tag;
}
int ListItem::Index() const
{
    if (isNull()) return 0;
    // The position means something only once waiting rows have joined and any due sort has run.
    m_list->ensureSorted();
    return m_list->indexOfTopLevelItem(m_item) + 1;
}
bool ListItem::Selected() const { return !isNull() && m_item->isSelected(); }
void ListItem::setSelected(bool selected)
{
    if (isNull()) throw nullItem();
    // With single selection the row must also become current, because SelectedItem reads the
    // current item; setSelectedItem does both.
    if (selected && !m_list->MultiSelect())
        m_list->setSelectedItem(*this);
    else
        m_item->setSelected(selected);
}
bool ListItem::Checked() const { return !isNull() && m_item->checkState(0) == Qt::Checked; }
void ListItem::setChecked(bool checked)
{
    if (isNull()) throw nullItem();
    // The flag makes onItemChanged ignore both writes below. The state is also recorded under
    // LastCheckRole, so a later text change on this row is not taken for a tick by the user.
    m_list->m_settingCheck = true;
    m_item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_item->setData(0, LastCheckRole, int(m_item->checkState(0)));
    m_list->m_settingCheck = false;
}
QColor ListItem::ForeColor() const { return isNull() ? QColor() : m_item->foreground(0).color(); }
void ListItem::setForeColor(const QColor& color)
{
    if (isNull()) throw nullItem();
    // At least column 0 is coloured, even before the list has columns. Columns added later do not
    // take the colour.
    for (int c = 0; c < std::max(1, m_list->columnCount()); ++c)
        m_item->setForeground(c, color);
}
bool ListItem::Bold() const { return !isNull() && m_item->font(0).bold(); }
void ListItem::setBold(bool bold)
{
    if (isNull()) throw nullItem();
    for (int c = 0; c < std::max(1, m_list->columnCount()); ++c) {
        QFont f = m_item->font(c);
        f.setBold(bold);
        m_item->setFont(c, f);
    }
}
void ListItem::EnsureVisible()
{
    if (isNull()) throw nullItem();
    m_list->ensureSorted();
    m_list->scrollToItem(m_item);
}

// ---------------------------------------------------------------- rows sort

namespace {
const QCollator& collator()
{
    // Made once and shared by the comparisons, since building a collator for each would be costly.
    // Case is ignored, so "Rossi" and "ROSSI" compare equal; digits are compared as characters, so
    // "10" comes before "9".
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::Italian, QLocale::Italy));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

class Row : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // A cell without an alignment of its own takes its column's, so rows
    // need not copy every column's alignment when they are added.
    QVariant data(int column, int role) const override
    {
        QVariant v = QTreeWidgetItem::data(column, role);
        // A waiting row has no tree yet and so no header to ask; it then returns the invalid
        // value, and the header's alignment applies once it has joined.
        if (role == Qt::TextAlignmentRole && !v.isValid())
            if (const QTreeWidget* t = treeWidget())
                return t->headerItem()->data(column, role);
        return v;
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The sort column comes from the tree, which is why ensureSorted passes the sort key to
        // sortItems. Descending order is handled by Qt, so this compares one way only.
        int col = treeWidget() ? treeWidget()->sortColumn() : 0;
        return collator().compare(text(col), other.text(col)) < 0;
    }
};
}

// ---------------------------------------------------------------- KeyedList

KeyedList::KeyedList(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // Qt counts header sections from 0 and the list counts columns from 1.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        emit ColumnClick(logical + 1);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (ListItem li = handle(item))
            emit ItemClick(li);
    });
    connect(this, &QTreeWidget::itemChanged, this, &KeyedList::onItemChanged);
}

KeyedList::~KeyedList()
{
    // Waiting rows have no parent in the tree, so the base class would not free them; rows already
    // in the tree are left to it. Emptying m_data also makes outstanding handles null from here
    // on.
    qDeleteAll(m_pending);
    m_pending.clear();
    qDeleteAll(m_data);
    m_data.clear();
}

KeyedList::RowData* KeyedList::data(QTreeWidgetItem* item) const { return m_data.value(item, nullptr); }

// An item without a record, such as null or one already forgotten, gives a null handle, so callers
// can pass on what Qt hands them and test the result.
ListItem KeyedList::handle(QTreeWidgetItem* item) const
{
    RowData* d = item ? data(item) : nullptr;
    if (!d)
        return ListItem();
    return ListItem(const_cast<KeyedList*>(this), item, d->serial);
}

ListItem KeyedList::ItemOf(QTreeWidgetItem* item) const { return handle(item); }

// ---- columns

int KeyedList::AddColumn(const QString& text, int width, Qt::Alignment alignment)
{
    int n = columnCount();
    setColumnCount(n + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(n, text);
    h->setTextAlignment(n, alignment | Qt::AlignVCenter);
    // The width entry must exist before SetColumnWidth runs, as that call updates an entry but
    // does not add one. With two columns present n is 2, the new tree column is 2 and the number
    // returned is 3.
    m_columnWidths.append(width);
    SetColumnWidth(n + 1, width);
    setColumnAlignment(n + 1, alignment);
    return n + 1;
}

void KeyedList::ClearColumns()
{
    Clear();
    m_columnWidths.clear();
    setColumnCount(0);
}

int KeyedList::ColumnCount() const { return columnCount(); }

static void checkColumn(const KeyedList* l, int column)
{
    if (column < 1 || column > l->columnCount())
        throw ControlError(err::InvalidIndex, QStringLiteral("Index out of bounds"));
}

QString KeyedList::ColumnText(int column) const
{
    checkColumn(this, column);
    return headerItem()->text(column - 1);
}

void KeyedList::setColumnText(int column, const QString& text)
{
    checkColumn(this, column);
    headerItem()->setText(column - 1, text);
}

int KeyedList::ColumnWidth(int column) const
{
    checkColumn(this, column);
    return isColumnHidden(column - 1) ? 0 : columnWidth(column - 1);
}

void KeyedList::SetColumnWidth(int column, int width)
{
    checkColumn(this, column);
    // Zero and negative widths both hide the column and are remembered as 0; a positive one shows
    // it again.
    if (width <= 0) {
        setColumnHidden(column - 1, true);
    } else {
        setColumnHidden(column - 1, false);
        setColumnWidth(column - 1, width);
    }
    if (column - 1 < m_columnWidths.size())
        m_columnWidths[column - 1] = std::max(0, width);
}

void KeyedList::setColumnAlignment(int column, Qt::Alignment alignment)
{
    checkColumn(this, column);
    flush();
    headerItem()->setTextAlignment(column - 1, alignment | Qt::AlignVCenter);
    // Rows present now get the alignment as a value of their own, replacing an earlier one. Rows
    // added later have none and take the header's through Row::data.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setTextAlignment(column - 1, alignment | Qt::AlignVCenter);
}

// ---- rows

ListItem KeyedList::Add(int index, const QString& key, const QString& text)
{
    // Checked before anything is built, so a refused key leaves the list as it was. Empty keys are
    // not registered and may repeat.
    if (!key.isEmpty() && m_byKey.contains(key))
        throw ControlError(err::KeyNotUnique, QStringLiteral("Key is not unique in collection"));
    if (index != 0) {
        // The index refers to display order, so waiting rows join and sorting is done before the
        // range is checked. With 3 rows, 4 places the row last and 5 raises the error.
        ensureSorted();
        if (index < 0 || index > topLevelItemCount() + 1)
            throw ControlError(err::InvalidIndex, QStringLiteral("Index out of bounds"));
    }
    auto* item = new Row;
    // Text and check state are set while the item is outside the tree, so they raise no
    // itemChanged.
    item->setText(0, text);
    if (m_checkboxes) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, LastCheckRole, int(Qt::Unchecked));
    }
    auto* d = new RowData;
    d->key = key;
    d->serial = m_nextSerial++;
    m_data.insert(item, d);
    if (!key.isEmpty())
        m_byKey.insert(key, item);
    // Only appended rows can wait; an insertion at an index goes straight into the tree, even
    // during a bulk fill.
    if (index == 0 && m_updating > 0)
        m_pending.append(item);
    else if (index == 0)
        addTopLevelItem(item);
    else
        insertTopLevelItem(index - 1, item);
    // When Sorted is on, the place given by index lasts only until the next sort.
    markUnsorted();
    return ListItem(this, item, d->serial);
}

// Waiting rows are added in, so counting does not force them into the tree and a loop may call
// this during a bulk fill.
int KeyedList::Count() const { return topLevelItemCount() + int(m_pending.size()); }
bool KeyedList::Exists(const QString& key) const { return !key.isEmpty() && m_byKey.contains(key); }

ListItem KeyedList::Item(int index) const
{
    ensureSorted();
    if (index < 1 || index > topLevelItemCount())
        throw ControlError(err::InvalidIndex, QStringLiteral("Index out of bounds"));
    return handle(topLevelItem(index - 1));
}

ListItem KeyedList::FindItem(const QString& key) const
{
    if (key.isEmpty())
        return ListItem();
    return handle(m_byKey.value(key, nullptr));
}

ListItem KeyedList::Item(const QString& key) const
{
    ListItem li = FindItem(key);
    if (!li)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    return li;
}

QList<ListItem> KeyedList::Items() const
{
    ensureSorted();
    QList<ListItem> out;
    out.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i)
        out.append(handle(topLevelItem(i)));
    return out;
}

// Drops the record and the key but leaves the item itself to the caller. The key is read from the
// record, so the record is deleted last.
void KeyedList::forget(QTreeWidgetItem* item)
{
    if (RowData* d = m_data.take(item)) {
        if (!d->key.isEmpty())
            m_byKey.remove(d->key);
        delete d;
    }
}

void KeyedList::Remove(const ListItem& li)
{
    QTreeWidgetItem* item = li.item();
    if (!item || li.list() != this)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    // A row still waiting must join the tree before it is deleted, or m_pending would keep a
    // dangling pointer for the next flush. The record goes before the item, so anything run by the
    // deletion finds only a null handle; the item's destructor then takes it out of the tree.
    flush();
    forget(item);
    delete item;
}

void KeyedList::Remove(int index) { Remove(Item(index)); }
void KeyedList::Remove(const QString& key) { Remove(Item(key)); }

void KeyedList::Clear()
{
    // The tree's clear does not reach waiting rows, so they are freed here. m_nextSerial is not
    // reset: old handles stay null even if new items reuse the addresses.
    qDeleteAll(m_pending);
    m_pending.clear();
    qDeleteAll(m_data);
    m_data.clear();
    m_byKey.clear();
    clear();   // QTreeWidget::clear keeps the header
    m_needsSort = false;
}

ListItem KeyedList::SelectedItem() const
{
    QTreeWidgetItem* item = currentItem();
    // The current item can be unselected, which counts as no selection.
    if (!item || !item->isSelected())
        return ListItem();
    return handle(item);
}

void KeyedList::setSelectedItem(const ListItem& li)
{
    QTreeWidgetItem* item = li.item();
    if (!item || li.list() != this)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    // A waiting row is not in the view yet and could not be made current. No ItemClick follows, as
    // that comes only from the mouse and key handlers.
    flush();
    if (!MultiSelect())
        clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
}

QList<ListItem> KeyedList::SelectedItems() const
{
    QList<ListItem> out;
    for (const ListItem& li : Items())
        if (li.Selected())
            out.append(li);
    return out;
}

void KeyedList::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool KeyedList::MultiSelect() const { return selectionMode() != QAbstractItemView::SingleSelection; }

void KeyedList::setCheckboxes(bool on)
{
    flush();
    m_checkboxes = on;
    m_settingCheck = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (on) {
            // Writing back the state looks idle but is what makes the box appear: a row without
            // one reads as unchecked, and the write stores that as a real value. Turning the boxes
            // off erases the value, so ticks do not survive off and on again.
            item->setCheckState(0, item->checkState(0));
            item->setData(0, LastCheckRole, int(item->checkState(0)));
        } else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_settingCheck = false;
}

bool KeyedList::Checkboxes() const { return m_checkboxes; }

void KeyedList::onItemChanged(QTreeWidgetItem* item, int column)
{
    // itemChanged fires for every change of the row, text set by code
    // included; only a change of the check state made by the user counts.
    if (column != 0 || m_settingCheck || !m_checkboxes)
        return;
    ListItem li = handle(item);
    if (!li)
        return;
    int state = item->checkState(0);
    // Equal states mean something else in column 0 changed, such as the text. The new state is
    // recorded before ItemCheck goes out, and the flag keeps that write from coming back here.
    if (item->data(0, LastCheckRole).toInt() == state)
        return;
    m_settingCheck = true;
    item->setData(0, LastCheckRole, state);
    m_settingCheck = false;
    emit ItemCheck(li);
}

// ---- sorting

void KeyedList::setSorted(bool sorted)
{
    // Turning sorting on orders the rows at once, while turning it off leaves them where they are.
    m_sorted = sorted;
    markUnsorted();
    ensureSorted();
}

void KeyedList::setSortKey(int key)
{
    // Negative keys become 0, the row's text. Sorting is only marked as due, so setting key and
    // order one after the other costs one sort.
    m_sortKey = std::max(0, key);
    markUnsorted();
}

void KeyedList::setSortOrder(SortOrder order)
{
    m_sortOrder = order;
    markUnsorted();
}

void KeyedList::markUnsorted()
{
    if (m_sorted)
        m_needsSort = true;
}

void KeyedList::BeginUpdate() { ++m_updating; }

void KeyedList::Reserve(int rows)
{
    if (rows <= 0)
        return;
    const qsizetype n = Count() + qsizetype(rows);
    m_byKey.reserve(n);
    m_data.reserve(n);
    if (m_updating > 0)
        m_pending.reserve(m_pending.size() + rows);
}

void KeyedList::EndUpdate()
{
    // Only the outermost EndUpdate joins the rows, and one without a matching BeginUpdate does
    // nothing.
    if (m_updating > 0 && --m_updating == 0)
        flush();
}

// Const because reads call it; m_pending is mutable for this. The list is emptied before the rows
// are handed over, so a call arriving during the insertion finds nothing waiting and cannot add
// them twice.
void KeyedList::flush() const
{
    if (m_pending.isEmpty())
        return;
    // One insertion for the lot: the model and the view take them together.
    const QList<QTreeWidgetItem*> righe = std::exchange(m_pending, {});
    const_cast<KeyedList*>(this)->addTopLevelItems(righe);
}

void KeyedList::ensureSorted() const
{
    flush();
    if (!m_needsSort || !m_sorted)
        return;
    // Cleared before sorting, so a read made while the rows move does not start a second sort.
    m_needsSort = false;
    auto* self = const_cast<KeyedList*>(this);
    // The header shows no indicator (sorting is the window's business), but
    // sortItems needs the column set so the rows compare on it.
    bool wasBlocked = self->header()->blockSignals(true);
    self->sortItems(m_sortKey, m_sortOrder == Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    self->header()->setSortIndicatorShown(false);
    self->header()->blockSignals(wasBlocked);
}

// ---- events

void KeyedList::keyPressEvent(QKeyEvent* event)
{
    // The base class moves the current row, so comparing before and after shows whether the key
    // did. A key that leaves it in place raises no ItemClick.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before) {
        if (ListItem li = handle(after))
            emit ItemClick(li);
    }
}

void KeyedList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // A double click on the empty area below the rows raises nothing.
    if (itemAt(event->position().toPoint()))
        emit DblClick();
}

void KeyedList::paintEvent(QPaintEvent* event)
{
    // Rows edited or added since the last read find their place here, before the base class draws
    // them.
    ensureSorted();
    QTreeWidget::paintEvent(event);
}

} // namespace widgets
