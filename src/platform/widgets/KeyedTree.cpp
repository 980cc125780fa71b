/*
 * Keeps a QTreeWidget whose rows are reached through handles instead of raw item pointers. Beside
 * the items stand shared tables: the order of adding, the key lookup and a record per item, which
 * Add() fills and which Remove() and Clear() empty before the view deletes the items. A handle
 * holds an item's address and a serial number, checked against the record before the item is
 * touched. Qt's clicks and key moves are turned into handles and go out as signals. The editor
 * overrides stop a name editor that was let go from reporting to the view again.
 */
#include "platform/widgets/KeyedTree.h"

#include <QApplication>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace widgets {

// What a node carries beyond its item. The record is owned by m_data and deleted in forget(),
// Clear() or the destructor.
struct KeyedTree::NodeData {
    QString key;
    QString tag;
    QString image;
    QString selectedImage;
    quint64 serial = 0;
};

// ---------------------------------------------------------------- TreeNode

KeyedTree* TreeNode::tree() const { return m_tree.data(); }

QTreeWidgetItem* TreeNode::item() const
{
    return isNull() ? nullptr : m_item;
}

// m_tree clears itself when the widget is destroyed, and the item's address is looked up here, not
// followed, so a handle on a deleted item can still be asked. A new item may get the address of a
// deleted one: a handle with serial 7 then finds a record with serial 8 and counts as null.
bool TreeNode::isNull() const
{
    if (!m_tree || !m_item)
        return true;
    auto it = m_tree->m_data.constFind(m_item);
    return it == m_tree->m_data.constEnd() || it.value()->serial != m_serial;
}

// What the setters and EnsureVisible() throw on a null handle. The getters answer with an empty
// value instead.
static ControlError nullNode()
{
    return ControlError(91, QStringLiteral("Object variable not set"));
}

QString TreeNode::Key() const { return isNull() ? QString() : m_tree->data(m_item)->key; }
QString TreeNode::Text() const { return isNull() ? QString() : m_item->text(0); }
namespace {

// The text a row shows: its start, as far as a row can show. A text of
// megabytes (an older archive's name) would be laid out whole at every
// paint of the row.
QString treeRowText(const QString& text)
{
    constexpr int kMostShown = 1024;
    return text.size() > kMostShown ? text.left(kMostShown) : text;
}

} // namespace

void TreeNode::setText(const QString& text)
{
    if (isNull()) throw nullNode();
    // The item holds the cut text, so Text() gives back at most 1024 characters, and FullPath()
    // joins no more than that per node.
    m_item->setText(0, treeRowText(text));
}
QString TreeNode::Tag() const { return isNull() ? QString() : m_tree->data(m_item)->tag; }
void TreeNode::setTag(const QString& tag)
{
    if (isNull()) throw nullNode();
    m_tree->data(m_item)->tag = tag;
}
// A search along m_order, so the cost grows with the number of nodes. The third node added is
// found at position 2 and gives 3; once the first is removed it gives 2.
int TreeNode::Index() const { return isNull() ? 0 : int(m_tree->m_order.indexOf(m_item)) + 1; }
QString TreeNode::Image() const { return isNull() ? QString() : m_tree->data(m_item)->image; }
void TreeNode::setImage(const QString& imageKey)
{
    if (isNull()) throw nullNode();
    m_tree->data(m_item)->image = imageKey;
    m_tree->refreshIcon(m_item);
}
QString TreeNode::SelectedImage() const { return isNull() ? QString() : m_tree->data(m_item)->selectedImage; }
void TreeNode::setSelectedImage(const QString& imageKey)
{
    if (isNull()) throw nullNode();
    m_tree->data(m_item)->selectedImage = imageKey;
    m_tree->refreshIcon(m_item);
}
bool TreeNode::Expanded() const { return !isNull() && m_item->isExpanded(); }
void TreeNode::setExpanded(bool expanded)
{
    if (isNull()) throw nullNode();
    m_item->setExpanded(expanded);
}
// Current and selected are separate states in Qt. A node counts as selected with both, the same
// test SelectedItem() makes.
bool TreeNode::Selected() const { return !isNull() && m_tree->currentItem() == m_item && m_item->isSelected(); }
void TreeNode::setSelected(bool selected)
{
    if (isNull()) throw nullNode();
    if (selected)
        m_tree->setSelectedItem(*this);
    else
        m_item->setSelected(false);
}
bool TreeNode::Bold() const { return !isNull() && m_item->font(0).bold(); }
void TreeNode::setBold(bool bold)
{
    if (isNull()) throw nullNode();
    QFont f = m_item->font(0);
    f.setBold(bold);
    m_item->setFont(0, f);
}
void TreeNode::EnsureVisible()
{
    if (isNull()) throw nullNode();
    for (QTreeWidgetItem* p = m_item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_tree->scrollToItem(m_item);
}

TreeNode TreeNode::Parent() const { return isNull() ? TreeNode() : m_tree->handle(m_item->parent()); }
TreeNode TreeNode::Child() const
{
    return (isNull() || m_item->childCount() == 0) ? TreeNode() : m_tree->handle(m_item->child(0));
}
int TreeNode::Children() const { return isNull() ? 0 : m_item->childCount(); }

// Finds a sibling by position, among the parent's children or the top-level items. INT_MIN and
// INT_MAX stand for the first and the last. With 4 siblings and the item at 3, offset 1 gives 4,
// which is outside 0 to 3, so the result is null.
static QTreeWidgetItem* sibling(QTreeWidget* tree, QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    int i = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    int count = parent ? parent->childCount() : tree->topLevelItemCount();
    int j = offset == INT_MIN ? 0 : offset == INT_MAX ? count - 1 : i + offset;
    if (j < 0 || j >= count)
        return nullptr;
    return parent ? parent->child(j) : tree->topLevelItem(j);
}

TreeNode TreeNode::Next() const { return isNull() ? TreeNode() : m_tree->handle(sibling(m_tree, m_item, 1)); }
TreeNode TreeNode::Previous() const { return isNull() ? TreeNode() : m_tree->handle(sibling(m_tree, m_item, -1)); }
TreeNode TreeNode::FirstSibling() const { return isNull() ? TreeNode() : m_tree->handle(sibling(m_tree, m_item, INT_MIN)); }
TreeNode TreeNode::LastSibling() const { return isNull() ? TreeNode() : m_tree->handle(sibling(m_tree, m_item, INT_MAX)); }
TreeNode TreeNode::Root() const
{
    if (isNull())
        return TreeNode();
    QTreeWidgetItem* i = m_item;
    while (i->parent())
        i = i->parent();
    return m_tree->handle(i);
}
QString TreeNode::FullPath() const
{
    if (isNull())
        return QString();
    QStringList parts;
    for (QTreeWidgetItem* i = m_item; i; i = i->parent())
        parts.prepend(i->text(0));
    return parts.join(QLatin1Char('\\'));
}

// ---------------------------------------------------------------- KeyedTree

KeyedTree::KeyedTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setExpandsOnDoubleClick(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        m_fuocoDopoClic = nullptr;
        m_nodoClic = nullptr;
        if (TreeNode n = handle(item)) {
            emit NodeClick(n);
            // The window sent the focus to its card (a new record's first
            // box): a second click of a double click leaves it there.
            QWidget* f = QApplication::focusWidget();
            // Focus inside the tree, such as on a name editor, does not count as sent away. The
            // item is looked up again because a NodeClick handler may have removed it, and
            // handle() then finds no record.
            if (f && f != this && !isAncestorOf(f) && handle(item)) {
                m_fuocoDopoClic = f;
                m_nodoClic = item;
            }
        }
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (TreeNode n = handle(item))
            emit Expand(n);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TreeNode n = handle(item))
            emit Collapse(n);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, &KeyedTree::onCurrentItemChanged);
}

// Frees the records, which no Qt object owns. The items belong to QTreeWidget, whose own
// destructor deletes them afterwards.
KeyedTree::~KeyedTree()
{
    qDeleteAll(m_data);
    m_data.clear();
}

KeyedTree::NodeData* KeyedTree::data(QTreeWidgetItem* item) const
{
    return m_data.value(item, nullptr);
}

// Null comes back for a null item and for one without a record, so lookups can pass their result
// straight in: the parent of a top-level node becomes a null handle this way. The const_cast is
// there because a handle can change the tree, while the lookups that return it are const.
TreeNode KeyedTree::handle(QTreeWidgetItem* item) const
{
    NodeData* d = item ? data(item) : nullptr;
    if (!d)
        return TreeNode();
    return TreeNode(const_cast<KeyedTree*>(this), item, d->serial);
}

TreeNode KeyedTree::NodeOf(QTreeWidgetItem* item) const { return handle(item); }

// Picks selectedImage while the node is the current item and has one, else image. A key with no
// icon in m_images gives an empty icon until AddImage() brings it and calls this again.
void KeyedTree::refreshIcon(QTreeWidgetItem* item)
{
    NodeData* d = data(item);
    if (!d)
        return;
    QString key = d->image;
    if (item == currentItem() && !d->selectedImage.isEmpty())
        key = d->selectedImage;
    item->setIcon(0, key.isEmpty() ? QIcon() : m_images.value(key));
}

TreeNode KeyedTree::Add(const QString& relative, Relationship relationship, const QString& key,
                        const QString& text, const QString& image, const QString& selectedImage)
{
    TreeNode rel;
    if (!relative.isEmpty()) {
        rel = FindNode(relative);
        if (!rel)
            throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    }
    return Add(rel, relationship, key, text, image, selectedImage);
}

TreeNode KeyedTree::Add(const TreeNode& relative, Relationship relationship, const QString& key,
                        const QString& text, const QString& image, const QString& selectedImage)
{
    // The checks come before the item is made, so a throw leaves the tree and the tables as they
    // were.
    if (!key.isEmpty() && m_byKey.contains(key))
        throw ControlError(err::KeyNotUnique, QStringLiteral("Key is not unique in collection"));
    // A null handle, which includes one on a removed node, has no siblings or children to go by,
    // so Next, Previous and Child become Last among the top-level nodes.
    if (!relative && relationship != First && relationship != Last)
        relationship = Last;
    if (!relative.isNull() && relative.tree() != this)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));

    auto* item = new QTreeWidgetItem(QStringList{treeRowText(text)});
    QTreeWidgetItem* rel = relative.item();
    if (!rel) {
        if (relationship == First)
            insertTopLevelItem(0, item);
        else
            addTopLevelItem(item);
    } else {
        QTreeWidgetItem* parent = rel->parent();
        switch (relationship) {
        case Child:
            rel->addChild(item);
            break;
        case First:
        case Last: {
            // among the siblings of the relative node
            int pos = relationship == First ? 0 : (parent ? parent->childCount() : topLevelItemCount());
            if (parent) parent->insertChild(pos, item); else insertTopLevelItem(pos, item);
            break;
        }
        case Next:
        case Previous: {
            int i = parent ? parent->indexOfChild(rel) : indexOfTopLevelItem(rel);
            // With the relative node at 2, Next inserts at 3; Previous inserts at 2 and moves the
            // relative node to 3.
            int pos = relationship == Next ? i + 1 : i;
            if (parent) parent->insertChild(pos, item); else insertTopLevelItem(pos, item);
            break;
        }
        }
    }
    auto* d = new NodeData;
    d->key = key;
    d->image = image;
    d->selectedImage = selectedImage;
    // Serials start at 1 and are not given out again, not even after Clear(), so an old handle
    // does not match a new node and the 0 of a default handle matches none.
    d->serial = m_nextSerial++;
    m_data.insert(item, d);
    m_order.append(item);
    if (!key.isEmpty())
        m_byKey.insert(key, item);
    refreshIcon(item);
    return handle(item);
}

int KeyedTree::Count() const { return int(m_order.size()); }
bool KeyedTree::Exists(const QString& key) const { return !key.isEmpty() && m_byKey.contains(key); }

TreeNode KeyedTree::FindNode(const QString& key) const
{
    if (key.isEmpty())
        return TreeNode();
    return handle(m_byKey.value(key, nullptr));
}

// Goes through m_order, so the node added first wins. A node whose tag was not set has an empty
// one, so an empty tag finds the first of those.
TreeNode KeyedTree::FindTag(const QString& tag) const
{
    for (QTreeWidgetItem* i : m_order)
        if (data(i)->tag == tag)
            return handle(i);
    return TreeNode();
}

TreeNode KeyedTree::Node(const QString& key) const
{
    TreeNode n = FindNode(key);
    if (!n)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    return n;
}

TreeNode KeyedTree::Node(int index) const
{
    // With 3 nodes, 0 and 4 throw, and 3 reads position 2.
    if (index < 1 || index > m_order.size())
        throw ControlError(err::InvalidIndex, QStringLiteral("Index out of bounds"));
    return handle(m_order.at(index - 1));
}

QList<TreeNode> KeyedTree::Nodes() const
{
    QList<TreeNode> out;
    out.reserve(m_order.size());
    for (QTreeWidgetItem* i : m_order)
        out.append(handle(i));
    return out;
}

// Takes an item and its descendants out of the tables, children first, without deleting the items.
// It must run while they still exist, as it reads their children; from then on their handles are
// null.
void KeyedTree::forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    // Otherwise a later double click could take a new item at the same address for the one
    // clicked.
    if (item == m_nodoClic)
        m_nodoClic = nullptr;
    if (NodeData* d = m_data.take(item)) {
        if (!d->key.isEmpty())
            m_byKey.remove(d->key);
        delete d;
    }
    m_order.removeOne(item);
}

void KeyedTree::Remove(const TreeNode& node)
{
    QTreeWidgetItem* item = node.item();
    if (!item || node.tree() != this)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    // Deleting the item can change the current item and send signals. With the record already
    // gone, onCurrentItemChanged() leaves the old item alone.
    forget(item);
    delete item;   // takes its children with it; the view picks a new current item
}

// A node's name editor hands its text over on the turn after Enter: the
// editor closed in between (the focus moved on with a click, which hands
// the text over at once) or taken with its node (a node removed, the tree
// emptied) would hand it over again, or for no node of this tree, and the
// view would be given an editor it no longer holds. The editors the tree
// has let go are marked, and what they hand over later is let go too.
namespace {
const char* const kEditorRilasciato = "keyedTreeEditorRilasciato";
}

// Runs a step of the base class that closes editors, and marks those it closed. Editors are child
// widgets of the viewport: those shown before the step and hidden after it are the ones let go.
// QPointer covers an editor deleted during the step, which is then null and skipped.
template <class F>
void KeyedTree::rilasciaEditor(F&& rimozione)
{
    QList<QPointer<QWidget>> aperti;
    for (QWidget* c : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden())
            aperti << c;
    rimozione();
    for (const QPointer<QWidget>& c : aperti)
        if (c && c->isHidden())
            c->setProperty(kEditorRilasciato, true);
}

void KeyedTree::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    rilasciaEditor([&] { QTreeWidget::rowsAboutToBeRemoved(parent, start, end); });
}

void KeyedTree::reset()
{
    rilasciaEditor([&] { QTreeWidget::reset(); });
}

void KeyedTree::commitData(QWidget* editor)
{
    if (editor && editor->property(kEditorRilasciato).toBool())
        return;
    QTreeWidget::commitData(editor);
}

void KeyedTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor->property(kEditorRilasciato).toBool())
        return;
    // The base call may hide or delete the editor, so it is watched through a QPointer. Once it is
    // marked, a second closeEditor() or a late commitData() for it returns at the property test.
    const QPointer<QWidget> aperto(editor);
    QTreeWidget::closeEditor(editor, hint);
    // (an editor kept open for good stays shown, and its own)
    if (aperto && aperto->isHidden())
        aperto->setProperty(kEditorRilasciato, true);
}

void KeyedTree::Remove(const QString& key) { Remove(Node(key)); }
void KeyedTree::Remove(int index) { Remove(Node(index)); }

void KeyedTree::Clear()
{
    // The tables are emptied first, so signals sent while clear() drops the items find no records.
    // The images stay.
    qDeleteAll(m_data);
    m_data.clear();
    m_byKey.clear();
    m_order.clear();
    m_nodoClic = nullptr;
    clear();
}

TreeNode KeyedTree::SelectedItem() const
{
    QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return TreeNode();
    return handle(item);
}

void KeyedTree::setSelectedItem(const TreeNode& node)
{
    QTreeWidgetItem* item = node.item();
    if (!item || node.tree() != this)
        throw ControlError(err::ElementNotFound, QStringLiteral("Element not found"));
    // Both states are set, as SelectedItem() asks for both.
    setCurrentItem(item);
    item->setSelected(true);
}

void KeyedTree::AddImage(const QString& key, const QIcon& icon)
{
    m_images.insert(key, icon);
    // Nodes may name an icon before it is added, so the new one is handed to them now. This visits
    // the whole tree.
    for (QTreeWidgetItem* i : std::as_const(m_order))
        refreshIcon(i);
}

void KeyedTree::ClearImages()
{
    m_images.clear();
    for (QTreeWidgetItem* i : std::as_const(m_order))
        refreshIcon(i);
}

QIcon KeyedTree::ImageIcon(const QString& key) const { return m_images.value(key); }

void KeyedTree::onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // currentItem() already gives the new node here, so the old one falls back to its plain image.
    // An old one forgotten by Remove() or Clear() is skipped.
    if (previous && m_data.contains(previous))
        refreshIcon(previous);
    if (current)
        refreshIcon(current);
}

void KeyedTree::keyPressEvent(QKeyEvent* event)
{
    // Space on a node is a click on it: a tree whose only node is the root
    // ("new record"), or whose current node is the one wanted, works from
    // the keyboard as it does with the mouse. With no node current yet (a
    // tree just built), Space clicks the first one. Enter is the window's:
    // it moves on to the next control, as in every box.
    const int k = event->key();
    // The keypad flag is ignored, while Shift, Ctrl and the like leave Space to the base class.
    if (k == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier) && state() != EditingState) {
        if (!currentItem() && topLevelItemCount() > 0)
            setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        if (QTreeWidgetItem* corrente = currentItem()) {
            event->accept();
            if (!corrente->isSelected())
                corrente->setSelected(true);
            if (TreeNode n = handle(corrente))
                emit NodeClick(n);
            return;
        }
    }
    // Other keys go to the base class, and a move shows as a different current item. The old
    // pointer is compared, not followed, so it does not matter if its item has gone.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before) {
        if (!after->isSelected())
            after->setSelected(true);
        if (TreeNode n = handle(after))
            emit NodeClick(n);
    }
}

void KeyedTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click whose first click moved the focus out of the tree:
    // the node stays as the click left it (not closed, with the tree it
    // holds) and the focus goes back where the window put it, so the keys
    // a cook types at once reach that box.
    QTreeWidgetItem* sotto = itemAt(event->position().toPoint());
    QPointer<QWidget> fuoco = m_fuocoDopoClic;
    const bool stessoNodo = sotto && sotto == m_nodoClic && m_data.contains(sotto);
    m_fuocoDopoClic = nullptr;
    m_nodoClic = nullptr;
    // The box must still be able to take the focus and be in the tree's own window. Otherwise the
    // double click takes its normal course and may open or close the node.
    if (stessoNodo && fuoco && fuoco->isEnabled() && fuoco->isVisible() && fuoco->window() == window()) {
        event->accept();
        fuoco->setFocus(Qt::MouseFocusReason);
        emit DblClick();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
    // Asked again after the base call, since opening or closing may have moved the rows and a
    // handler may have removed the node. A double click on the empty area raises nothing.
    if (itemAt(event->position().toPoint()))
        emit DblClick();
}

} // namespace widgets
