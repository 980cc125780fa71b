#pragma once
// The competition card's list of cards: an editable drop-down list that
// tells its window just before it opens, so the window can rebuild it from
// the text typed (the list searches by title).

#include "services/ComboArchivio.h"

#include <QComboBox>
#include <functional>

namespace sheets {

class ComboSchede : public QComboBox {
    Q_OBJECT
public:
    explicit ComboSchede(QWidget* parent = nullptr) : QComboBox(parent)
    {
        // The text typed is what the list searches for: an inline completion
        // would replace "ri" with the first title beginning with it.
        ElencoDigitabile(this);
    }
    // Runs before the list drops down (the window's DropDown).
    std::function<void()> primaDiAprire;

    void showPopup() override
    {
        if (primaDiAprire)
            primaDiAprire();
        QComboBox::showPopup();
    }
};

} // namespace sheets
