#pragma once
// A caption that breaks onto further lines when its column is narrow.
//
// A plain word-wrapped label reports as its least width the widest of its
// words, but it draws a caption's leading blanks (" Valuta") on the first
// line with the first word: at that width the first word ends past the
// label's edge. This label's least width is the narrowest at which every
// line is drawn whole; its height follows its width (heightForWidth), and
// its least height is what its lines take at the width it has, so that
// also a layout that does not ask for heights by width (a splitter's pane)
// gives it the rows its lines take.

#include <QLabel>

class DidascaliaACapo : public QLabel {
    Q_OBJECT
public:
    explicit DidascaliaACapo(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // What the label keeps around its text: frame, margins and, beside the
    // side it is aligned to, its indent.
    int Attorno() const;
};

// A caption beside a figure: on one line where its column has room, on two
// where the column is short, never on more. A plain word-wrapped label asks
// for a narrow column even where the window has room, and gives up width
// down to its widest word, its caption then taking three lines or more.
class DidascaliaDueRighe : public DidascaliaACapo {
    Q_OBJECT
public:
    using DidascaliaACapo::DidascaliaACapo;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
