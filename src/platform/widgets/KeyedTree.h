#pragma once
// A tree whose nodes carry a unique key, a tag, an image key and an index.
//
// The index of a node is its place in the order the nodes were added, from 1;
// removing a node (and with it its descendants) renumbers the nodes after it.
// Keys are compared exactly; an empty key means the node has none.
//
// Events:
//   NodeClick(node)   the user selected a node with the mouse or the keyboard
//                     (a click on the node already selected counts too, and
//                     so do Enter and Space on the current node); selecting
//                     a node from code does not raise it.
//   Expand / Collapse a node was opened or closed, by the user or by code.
//   DblClick()        a double click on a node. When the click before it
//                     sent the focus out of the tree (a new record's first
//                     box), the node is neither opened nor closed and the
//                     focus stays where the click sent it.
//
//     tree->Add({}, KeyedTree::Last, "Radice", "Nuovo Menu", "Radice");
//     auto n = tree->Add("Radice", KeyedTree::Child, "M12", "Menu estivo", "Menu");
//     n.setTag("12");
//     connect(tree, &KeyedTree::NodeClick, this, &Menu::TreeView1_NodeClick);

#include "platform/widgets/ControlError.h"

#include <QHash>
#include <QMetaType>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

namespace widgets {

class KeyedTree;

// A handle on one node (like a node reference of the common controls): cheap
// to copy; a null handle stands for "no node" (isNull()). A handle on a
// removed node becomes null.
class TreeNode {
public:
    TreeNode() = default;
    bool isNull() const;
    explicit operator bool() const { return !isNull(); }
    bool operator==(const TreeNode& o) const { return item() == o.item(); }
    bool operator!=(const TreeNode& o) const { return !(*this == o); }

    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    QString Tag() const;                 // "" when none was set
    void setTag(const QString& tag);
    int Index() const;                   // from 1, in the order added; 0 for a null handle
    QString Image() const;
    void setImage(const QString& imageKey);
    QString SelectedImage() const;       // shown while the node is selected; "" = Image
    void setSelectedImage(const QString& imageKey);
    bool Expanded() const;
    void setExpanded(bool expanded);     // raises Expand / Collapse on a change
    bool Selected() const;
    void setSelected(bool selected);     // no NodeClick
    bool Bold() const;
    void setBold(bool bold);
    void EnsureVisible();

    TreeNode Parent() const;
    TreeNode Child() const;              // first child
    int Children() const;                // number of children
    TreeNode Next() const;               // next sibling
    TreeNode Previous() const;
    TreeNode FirstSibling() const;
    TreeNode LastSibling() const;
    TreeNode Root() const;               // the top-level node above this one
    QString FullPath() const;            // texts from the root, joined with "\"

    QTreeWidgetItem* item() const;
    KeyedTree* tree() const;

private:
    friend class KeyedTree;
    TreeNode(KeyedTree* tree, QTreeWidgetItem* item, quint64 serial)
        : m_tree(tree), m_item(item), m_serial(serial) {}
    QPointer<KeyedTree> m_tree;
    QTreeWidgetItem* m_item = nullptr;
    quint64 m_serial = 0;                // guards against a reused address
};

class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    // Where a node goes, relative to the node named by `relative`.
    enum Relationship { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

    explicit KeyedTree(QWidget* parent = nullptr);
    ~KeyedTree() override;

    // Adds a node. Without a relative node it goes among the top-level nodes
    // (First or Last; Next/Previous/Child need a relative). A key already in
    // use raises KeyNotUnique; a relative key that does not exist raises
    // ElementNotFound.
    TreeNode Add(const QString& relative, Relationship relationship, const QString& key,
                 const QString& text, const QString& image = QString(),
                 const QString& selectedImage = QString());
    TreeNode Add(const TreeNode& relative, Relationship relationship, const QString& key,
                 const QString& text, const QString& image = QString(),
                 const QString& selectedImage = QString());

    int Count() const;
    bool Exists(const QString& key) const;
    TreeNode Node(const QString& key) const;     // raises ElementNotFound
    TreeNode Node(int index) const;              // from 1; raises InvalidIndex
    TreeNode FindNode(const QString& key) const; // null when absent
    TreeNode FindTag(const QString& tag) const;  // the first in index order; null when absent
    TreeNode NodeOf(QTreeWidgetItem* item) const;
    QList<TreeNode> Nodes() const;               // in index order

    // Removes the node and its descendants; later indexes move down.
    void Remove(const QString& key);
    void Remove(int index);
    void Remove(const TreeNode& node);
    void Clear();

    TreeNode SelectedItem() const;               // null when nothing is selected
    void setSelectedItem(const TreeNode& node);  // no NodeClick

    // The image list: image keys name icons added here.
    void AddImage(const QString& key, const QIcon& icon);
    void ClearImages();
    QIcon ImageIcon(const QString& key) const;

signals:
    void NodeClick(widgets::TreeNode node);
    void Expand(widgets::TreeNode node);
    void Collapse(widgets::TreeNode node);
    void DblClick();

public:
    void reset() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TreeNode;
    struct NodeData;
    NodeData* data(QTreeWidgetItem* item) const;
    TreeNode handle(QTreeWidgetItem* item) const;
    void refreshIcon(QTreeWidgetItem* item);
    void forget(QTreeWidgetItem* item);
    void onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    template <class F>
    void rilasciaEditor(F&& rimozione);

    QList<QTreeWidgetItem*> m_order;             // index order
    QHash<QString, QTreeWidgetItem*> m_byKey;
    QHash<QTreeWidgetItem*, NodeData*> m_data;
    QHash<QString, QIcon> m_images;
    quint64 m_nextSerial = 1;
    bool m_keyboardMove = false;
    // Where the last click's handler sent the focus out of the tree, and
    // the node clicked (see mouseDoubleClickEvent).
    QPointer<QWidget> m_fuocoDopoClic;
    QTreeWidgetItem* m_nodoClic = nullptr;
};

} // namespace widgets

Q_DECLARE_METATYPE(widgets::TreeNode)
