#pragma once
// Captions that take the same room in every language.
//
// A window that places its divider by what its card needs would move it at
// every change of language, each language's captions asking a different
// width. Here every caption the translator writes in a part of a window
// (labels, buttons, option buttons, check boxes; not the captions that break
// onto further lines, which take any width down to their widest word) gets as
// its least width the width its caption asks in the language of the
// archive that asks most, and a row of tabs is measured the same way: the
// card then needs one width whatever the language shown.
//
// The texts are read from table Lingue by the translator's own keys; each is
// measured on a copy of the control that is never shown, so the control on
// screen keeps its text and is never translated for a moment. A text the
// window wrote by code counts too. A control without a row keeps the least
// width it has; a least width set at design is never lowered.

#include <QHash>
#include <QPointer>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace dao { class Database; }

class LarghezzaLingue {
public:
    // Reads, for every captioned control in `parte` of window `finestra`
    // (the translator's window name) and for the tabs of `schede` (may be
    // null), their texts in every language of `db`'s table Lingue.
    LarghezzaLingue(QWidget* finestra, QWidget* parte, QTabWidget* schede, dao::Database& db);

    // `controllo` shows by turns its own caption and that of `da` (both
    // read here): it keeps room for the longest of them all.
    void AncheTesti(QWidget* controllo, QWidget* da);

    // Gives every control read its least width for the language asking
    // most, with the fonts and styles the controls have now (again after a
    // change of font).
    void Applica();

    // The width the row of tabs asks in the language asking most, with the
    // tab strip's font and style now; 0 without a tab strip.
    int LarghezzaSchede() const;

private:
    QHash<QWidget*, QStringList> m_testi;   // the control, its texts in each language
    QHash<QWidget*, int> m_disegnata;       // the least width the control had at design
    QList<QPointer<QWidget>> m_controlli;
    QPointer<QTabWidget> m_schede;
    QList<QStringList> m_testiSchede;       // for each language, its tabs' texts
};
