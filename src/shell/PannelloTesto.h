#pragma once
// A panel of the status bar that the cook can always read whole. A text
// wider than the panel is drawn cut with "…" at its end, never clipped in
// the middle of a word without a sign; the whole text is the panel's
// tooltip, and a click on the panel shows it in a box. The panel's text()
// stays the whole text, as written.

#include <QLabel>

class PannelloTesto : public QLabel {
    Q_OBJECT
public:
    explicit PannelloTesto(QWidget* parent = nullptr);

    // Whether the text is wider than the room the panel gives it.
    bool Tagliato() const;
    // The text written, as the box and the tooltip show it.
    QString TestoIntero() const;
    // The tooltip, the pointer and the drawing after the text or the width
    // changed (the width by itself: on resize).
    void Aggiorna();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRect Spazio() const;
};
