#pragma once
// The program's own look over the platform's style, for every window and
// dialog: a disabled push button (or a tool button that shows its panel)
// is drawn flat, on a face lighter than an enabled button's, inside a
// dashed border, so that a cook sees at a glance that it will not act; its
// caption keeps a readable contrast on that face. Everything else (sizes,
// enabled, default and focused buttons, check boxes, option buttons) is
// the platform style's own.
//
// Installed once on the application (the main window at start-up, and
// every working window as it is made, so that a window made on its own
// follows it too). Installing it again does nothing.

#include <QProxyStyle>

class StileMestolix : public QProxyStyle {
    Q_OBJECT

public:
    StileMestolix();

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* p,
                       const QWidget* w = nullptr) const override;
    void drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                     const QWidget* w = nullptr) const override;
};

void InstallaStileApplicazione();
