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
};
