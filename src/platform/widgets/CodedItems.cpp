/*
 * Provides a combo box and a list box whose entries carry a code behind the text the user sees. An
 * entry is one string, the text padded to CodedTextWidth and then the code; the widget shows the
 * trimmed first part and keeps the whole string under CodedRole, from which List and Code read it
 * back. A change of the selected entry raises Click, whether the user or code made it, except
 * where signals are blocked while entries are added or rewritten. A locked combo keeps its
 * selection against mouse, keys and wheel.
 */
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/ControlError.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace widgets {

// The whole coded text is kept in this role; the display role shows only the
// display part.
constexpr int CodedRole = Qt::UserRole + 11;

// Padding by the full width and then cutting to it makes the code start at the same position each
// time; a longer text loses its end. Were the width 10, "Rome" with "RM" would give "Rome", six
// spaces and "RM".
QString codedItemText(const QString& text, const QString& code)
{
    return (text + QString(CodedTextWidth, QLatin1Char(' '))).left(CodedTextWidth) + code;
}

// A string no longer than CodedTextWidth has no code, and the result is empty.
QString itemCode(const QString& itemText)
{
    return itemText.mid(CodedTextWidth).trimmed();
}

// Only the spaces at the end are padding; those in front belong to the text and stay, which
// trimmed() would not allow.
QString itemDisplay(const QString& itemText)
{
    QString s = itemText.left(CodedTextWidth);
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// For calls that need an existing entry: -1 is refused here, while setListIndex takes it as "no
// selection".
static void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw ControlError(380, QStringLiteral("Invalid property value"));
}

// ---------------------------------------------------------------- CodedCombo

CodedCombo::CodedCombo(QWidget* parent)
    : QComboBox(parent)
{
    // Return in an editable combo does not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Click(); });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString&) { emit Change(); });
}

void CodedCombo::addCoded(int index, const QString& itemText)
{
    // Adding the first item to a list selects nothing yet (ListIndex stays -1),
    // as the Windows combo did.
    const QSignalBlocker block(this);
    // Qt selects the first item put into an empty combo by itself; the index from before tells
    // that case from a selection already there. With signals blocked, neither this nor a shift of
    // the current index raises Click.
    int before = currentIndex();
    insertItem(index, itemDisplay(itemText));
    setItemData(index, itemText, CodedRole);
    if (before == -1 && currentIndex() != -1) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
    }
}

void CodedCombo::AddItem(const QString& itemText) { addCoded(count(), itemText); }
void CodedCombo::AddItem(const QString& text, const QString& code) { addCoded(count(), codedItemText(text, code)); }

void CodedCombo::InsertItem(int index, const QString& itemText)
{
    // An index equal to count() is valid here and appends, so checkIndex would be too strict.
    if (index < 0 || index > count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    addCoded(index, itemText);
}

void CodedCombo::setItemDisplay(int index, const QString& text)
{
    checkIndex(index, count());
    const QSignalBlocker block(this);
    // The code is taken from the old entry before it is overwritten; only the text in front of it
    // changes.
    const QString coded = codedItemText(text, itemCode(List(index)));
    setItemText(index, itemDisplay(coded));
    setItemData(index, coded, CodedRole);
}

void CodedCombo::RemoveItem(int index)
{
    checkIndex(index, count());
    // Signals are not blocked, so if the removal changes the current index, Click is raised.
    removeItem(index);
}

void CodedCombo::Clear()
{
    // One Click at most, and only if something was selected. The inner block ends before the emit,
    // as Click would be blocked too.
    bool had = currentIndex() != -1;
    {
        const QSignalBlocker block(this);
        clear();
        if (isEditable())
            setEditText(QString());
    }
    if (had)
        emit Click();
}

int CodedCombo::ListCount() const { return count(); }

QString CodedCombo::List(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    QVariant v = itemData(index, CodedRole);
    // An entry added through QComboBox itself has no CodedRole data, and its plain text is
    // returned.
    return v.isValid() ? v.toString() : itemText(index);
}

QString CodedCombo::Code(int index) const { return itemCode(List(index)); }
int CodedCombo::ListIndex() const { return currentIndex(); }

void CodedCombo::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    setCurrentIndex(index);
    if (index == -1 && isEditable())
        setEditText(QString());
}

QString CodedCombo::Text() const
{
    int i = currentIndex();
    if (isEditable()) {
        // the typed text, unless it is still the shown part of the selection
        QString typed = currentText();
        // With "Rome" (code RM) selected, an untouched field gives the whole coded string, while
        // "Roma" typed over it gives just "Roma".
        if (i >= 0 && typed == itemText(i))
            return List(i);
        return typed;
    }
    return i >= 0 ? List(i) : QString();
}

QString CodedCombo::SelectedCode() const
{
    // Goes by the current index alone, without looking at text typed into an editable combo.
    int i = currentIndex();
    return i >= 0 ? Code(i) : QString();
}

void CodedCombo::setLocked(bool locked)
{
    const bool cambiato = m_locked != locked;
    // Set before the event is sent, so whoever receives it finds the new state.
    m_locked = locked;
    if (QLineEdit* le = lineEdit())
        le->setReadOnly(locked);
    // told as a box's read-only change is, so that whoever keeps the Tab
    // chain sees a list locked or opened like a box
    if (cambiato) {
        QEvent e(QEvent::ReadOnlyChange);
        QCoreApplication::sendEvent(this, &e);
    }
}

void CodedCombo::mousePressEvent(QMouseEvent* e)
{
    // The press still gives the focus but does not open the list; accepting it keeps it from the
    // parent.
    if (m_locked) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void CodedCombo::keyPressEvent(QKeyEvent* e)
{
    if (m_locked) {
        // Keys that move on or confirm still work; the others, arrows and letters included, could
        // change the selection and are swallowed.
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QComboBox::keyPressEvent(e);
            return;
        default:
            e->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(e);
}

void CodedCombo::wheelEvent(QWheelEvent* e)
{
    if (m_locked) {
        // Ignored rather than accepted, so that a scrolling parent can use the wheel.
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

void CodedCombo::showPopup()
{
    if (m_locked)
        return;
    // Raised before the width is measured, so entries a handler adds now are counted.
    emit DropDown();
    // The list opens as wide as its longest entry, within the screen, and
    // an entry that must still be cut keeps its beginning, which names it.
    QAbstractItemView* v = view();
    v->setTextElideMode(Qt::ElideRight);
    // Widest entry, both frame edges and the scroll bar: 180 + 2 * 1 + 17 gives 199 pixels, cut to
    // the screen's available width if that is less.
    const int voci = v->sizeHintForColumn(0) + 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width();
    const QScreen* schermo = screen();
    v->setMinimumWidth(schermo ? qMin(voci, schermo->availableGeometry().width()) : voci);
    QComboBox::showPopup();
}

// ---------------------------------------------------------------- CodedListBox

CodedListBox::CodedListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) { emit Click(); });
}

// The item has no owner until addItem or insertItem hands it to the list.
static QListWidgetItem* makeItem(const QString& itemText)
{
    auto* item = new QListWidgetItem(itemDisplay(itemText));
    item->setData(CodedRole, itemText);
    return item;
}

void CodedListBox::AddItem(const QString& itemText) { addItem(makeItem(itemText)); }
void CodedListBox::AddItem(const QString& text, const QString& code) { addItem(makeItem(codedItemText(text, code))); }

void CodedListBox::InsertItem(int index, const QString& itemText)
{
    if (index < 0 || index > count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    insertItem(index, makeItem(itemText));
}

void CodedListBox::RemoveItem(int index)
{
    checkIndex(index, count());
    // takeItem gives up the list's ownership, so the item must be deleted here.
    delete takeItem(index);
}

void CodedListBox::Clear()
{
    // As in the combo, one Click after the signals are unblocked, and only if a row was current.
    bool had = currentRow() != -1;
    {
        const QSignalBlocker block(this);
        clear();
    }
    if (had)
        emit Click();
}

int CodedListBox::ListCount() const { return count(); }

QString CodedListBox::List(int index) const
{
    QListWidgetItem* it = item(index);
    if (!it)
        return QString();
    QVariant v = it->data(CodedRole);
    return v.isValid() ? v.toString() : it->text();
}

// Replaces text and code together, unlike the combo's setItemDisplay, which keeps the code.
void CodedListBox::setList(int index, const QString& itemText)
{
    checkIndex(index, count());
    QListWidgetItem* it = item(index);
    it->setText(itemDisplay(itemText));
    it->setData(CodedRole, itemText);
}

QString CodedListBox::Code(int index) const { return itemCode(List(index)); }
int CodedListBox::ListIndex() const { return currentRow(); }

void CodedListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    // The current row and the selection are separate states in an item view, so both are cleared.
    if (index == -1) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index);
        // Selects the entry even if its row was current already but not selected.
        if (selectionMode() == QAbstractItemView::SingleSelection)
            item(index)->setSelected(true);
    }
}

bool CodedListBox::Selected(int index) const
{
    QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void CodedListBox::setSelected(int index, bool selected)
{
    checkIndex(index, count());
    item(index)->setSelected(selected);
}

int CodedListBox::SelCount() const { return int(selectedItems().size()); }

void CodedListBox::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void CodedListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    // A double click on the empty space below the entries raises nothing.
    if (itemAt(e->position().toPoint()))
        emit DblClick();
}

} // namespace widgets
