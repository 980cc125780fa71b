#pragma once
// A list in report view whose rows carry a key, a tag and sub-items.
//
// Columns are numbered from 1 (column 1 shows the row's text, column k+1 its
// sub-item k). A column of width 0 is hidden but keeps its values, which is
// how windows keep codes beside the visible columns. Widths are pixels.
//
// Rows are numbered from 1 in display order: Item(1) is the top row, also
// after sorting. While Sorted is on, rows are kept in order of the sort
// column (SortKey 0 = the text, k = sub-item k), case- and accent-insensitive
// under Italian collation; rows added or edited find their place before the
// next read by index and before the list is painted.
//
// Events:
//   ItemClick(item)   the user selected a row with the mouse or the keyboard;
//                     selecting from code does not raise it
//   ColumnClick(col)  a header was clicked (col from 1); sorting is the
//                     window's business (set SortKey / SortOrder / Sorted)
//   ItemCheck(item)   the user ticked or cleared a row's check box
//   DblClick()        a double click on a row
//
// Filling many rows: between BeginUpdate and EndUpdate (or inside a Lotto)
// rows appended with Add(key, text) are built apart and join the list
// together at the end, so the view lays out once instead of once a row.
// Everything read through this class (Count, Item, Items, Index, the
// selection, painting) sees them at once, as if each had joined on Add.

#include "platform/widgets/ControlError.h"

#include <QColor>
#include <QHash>
#include <QMetaType>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

namespace widgets {

class KeyedList;

class ListItem {
public:
    ListItem() = default;
    bool isNull() const;
    explicit operator bool() const { return !isNull(); }
    bool operator==(const ListItem& o) const { return item() == o.item(); }
    bool operator!=(const ListItem& o) const { return !(*this == o); }

    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    QString SubItem(int i) const;        // i from 1; "" when never set
    void setSubItem(int i, const QString& text);
    QString Tag() const;
    void setTag(const QString& tag);
    int Index() const;                   // from 1, display order; 0 for a null handle
    bool Selected() const;
    void setSelected(bool selected);     // no ItemClick
    bool Checked() const;
    void setChecked(bool checked);       // no ItemCheck
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    bool Bold() const;
    void setBold(bool bold);
    void EnsureVisible();

    QTreeWidgetItem* item() const;
    KeyedList* list() const;

private:
    friend class KeyedList;
    ListItem(KeyedList* list, QTreeWidgetItem* item, quint64 serial)
        : m_list(list), m_item(item), m_serial(serial) {}
    QPointer<KeyedList> m_list;
    QTreeWidgetItem* m_item = nullptr;
    quint64 m_serial = 0;
};

class KeyedList : public QTreeWidget {
    Q_OBJECT
public:
    enum SortOrder { Ascending = 0, Descending = 1 };

    explicit KeyedList(QWidget* parent = nullptr);
    ~KeyedList() override;

    // ---- column headers
    int AddColumn(const QString& text, int width = 100, Qt::Alignment alignment = Qt::AlignLeft);
    void ClearColumns();
    int ColumnCount() const;
    QString ColumnText(int column) const;
    void setColumnText(int column, const QString& text);
    int ColumnWidth(int column) const;            // 0 for a hidden column
    void SetColumnWidth(int column, int width);   // 0 hides the column
    void setColumnAlignment(int column, Qt::Alignment alignment);

    // ---- rows
    // index 0 appends; index i (from 1) inserts before the row now at i.
    // A key already in use raises KeyNotUnique; an index beyond Count()+1
    // raises InvalidIndex.
    ListItem Add(int index, const QString& key, const QString& text);
    ListItem Add(const QString& key, const QString& text) { return Add(0, key, text); }

    int Count() const;
    bool Exists(const QString& key) const;
    ListItem Item(int index) const;              // from 1; raises InvalidIndex
    ListItem Item(const QString& key) const;     // raises ElementNotFound
    ListItem FindItem(const QString& key) const; // null when absent
    ListItem ItemOf(QTreeWidgetItem* item) const;
    QList<ListItem> Items() const;               // display order

    void Remove(int index);
    void Remove(const QString& key);
    void Remove(const ListItem& item);
    void Clear();                                // rows only; the columns stay

    // ---- filling in one go (see the top of this file); they nest
    void BeginUpdate();
    void EndUpdate();
    void Reserve(int rows);                      // room for that many more rows
    class Lotto {
    public:
        explicit Lotto(KeyedList& list) : m_list(list) { m_list.BeginUpdate(); }
        ~Lotto() { m_list.EndUpdate(); }
        Lotto(const Lotto&) = delete;
        Lotto& operator=(const Lotto&) = delete;
    private:
        KeyedList& m_list;
    };

    ListItem SelectedItem() const;               // the current row, null when none
    void setSelectedItem(const ListItem& item);  // no ItemClick
    QList<ListItem> SelectedItems() const;       // display order
    void setMultiSelect(bool on);
    bool MultiSelect() const;
    void setCheckboxes(bool on);
    bool Checkboxes() const;

    // ---- sorting
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void setSortKey(int key);
    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);

signals:
    void ItemClick(widgets::ListItem item);
    void ColumnClick(int column);
    void ItemCheck(widgets::ListItem item);
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ListItem;
    struct RowData;
    RowData* data(QTreeWidgetItem* item) const;
    ListItem handle(QTreeWidgetItem* item) const;
    void forget(QTreeWidgetItem* item);
    void ensureSorted() const;
    void flush() const;
    void markUnsorted();
    void onItemChanged(QTreeWidgetItem* item, int column);

    QHash<QString, QTreeWidgetItem*> m_byKey;
    QHash<QTreeWidgetItem*, RowData*> m_data;
    QList<int> m_columnWidths;                    // remembered width of each column
    quint64 m_nextSerial = 1;
    bool m_sorted = false;
    int m_sortKey = 0;
    SortOrder m_sortOrder = Ascending;
    mutable bool m_needsSort = false;
    bool m_checkboxes = false;
    bool m_settingCheck = false;
    int m_updating = 0;
    mutable QList<QTreeWidgetItem*> m_pending;    // appended, not yet in the view
};

} // namespace widgets

Q_DECLARE_METATYPE(widgets::ListItem)
