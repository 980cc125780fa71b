#pragma once
// A document window of its own (not in the frame), shown and active so that
// the focus moves as a cook's does, its fields typed into key by key, its
// buttons clicked and its line list read cell by cell. `W` is the window,
// `U` its designed form with the field the focus is left on (`txtF`) and
// the line list (`ListView1`).

#include "platform/widgets/KeyedList.h"

#include <QAbstractButton>
#include <QTest>

namespace supporto {

template <class W, class U>
struct FinestraAttiva {
    W w;
    U* c;
    FinestraAttiva()
        : c(w.controlli())
    {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the window did not become active");
    }

    // Types into a field, as the keys come.
    void scrivi(QWidget* campo, const QString& testo)
    {
        campo->setFocus();
        QTest::keyClicks(campo, testo);
    }
    // Leaves the field that has the focus.
    void lascia() { c->txtF->setFocus(); }
    void premi(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QString cella(int riga, int colonna) const
    {
        const widgets::ListItem i = c->ListView1->Item(riga);
        return colonna == 0 ? i.Text() : i.SubItem(colonna);
    }
};

} // namespace supporto
