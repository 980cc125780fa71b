#pragma once
// Coded list items: the text of a combo or list item carries a record code
// hidden behind the text shown. Characters 1 to 100 hold the display text,
// padded with blanks or cut to 100 characters; the code starts at character
// 101 (any length, read back trimmed of blanks).
//
// The coded combo and list box keep the whole coded text as the item's text
// (List(i)) and show only the display part, so code that reads an item's text
// from character 101 finds its code as before.
//
// Both raise Click when the selected item changes, whether the user or code
// changed it (setting ListIndex from code raises Click, as the Windows
// controls did).

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace widgets {

constexpr int CodedTextWidth = 100;

// The first 100 characters of (text followed by 100 blanks), then the code.
QString codedItemText(const QString& text, const QString& code);
// The code part of an item: from character 101, trimmed ("" when shorter).
QString itemCode(const QString& itemText);
// The display part: the first 100 characters without trailing blanks.
QString itemDisplay(const QString& itemText);

class CodedCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodedCombo(QWidget* parent = nullptr);

    void AddItem(const QString& itemText);                 // a whole (coded or plain) item
    void AddItem(const QString& text, const QString& code); // codedItemText(text, code)
    void InsertItem(int index, const QString& itemText);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    QString List(int index) const;                          // the whole item text
    QString Code(int index) const;                          // itemCode(List(index))
    int ListIndex() const;                                  // -1: nothing selected
    void setListIndex(int index);                           // raises Click on a change
    QString Text() const;                                   // the whole text of the selection, or the typed text
    QString SelectedCode() const;                           // "" when nothing is selected
    // Shows another text for item `index`, keeping its code and the
    // selection, without raising Click (a caption in another language).
    void setItemDisplay(int index, const QString& text);

    // A locked combo shows its value and refuses the user's changes.
    bool Locked() const { return m_locked; }
    void setLocked(bool locked);

signals:
    void Click();
    void Change();                                          // typed text changed (editable combos)
    void DropDown();                                        // the list is about to open (its items may be refilled)

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;

private:
    void addCoded(int index, const QString& itemText);
    bool m_locked = false;
};

class CodedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CodedListBox(QWidget* parent = nullptr);

    void AddItem(const QString& itemText);
    void AddItem(const QString& text, const QString& code);
    void InsertItem(int index, const QString& itemText);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    void setList(int index, const QString& itemText);
    QString Code(int index) const;
    int ListIndex() const;
    void setListIndex(int index);                           // raises Click on a change
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    void setMultiSelect(bool on);

signals:
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

} // namespace widgets
