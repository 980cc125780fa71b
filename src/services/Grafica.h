#pragma once
// Gradient backgrounds of the start-up window, the about box, the recipe
// sheet and the wizards, and the main window's stretched background picture.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

class QWidget;

// A colour as the Windows colour values held it: red in the lowest byte,
// then green, then blue (RGB(r, g, b) = r + 256 g + 65536 b).
QColor ColoreDaRgb(quint32 rgb);

// Paints colour gradients as a widget's background. The picture stays with
// the widget and is painted again, at the new size, when the widget is
// resized. At level 0 every operation does nothing and the widget keeps its
// designed background.
class clsGradientFill {
public:
    explicit clsGradientFill(int livello = 2) : m_livello(livello) {}
    int Livello() const { return m_livello; }

    // A two-band tube: edge colour at both edges, middle colour in the middle
    // (vertical: bands along the height). With estendi the edge colour lies a
    // whole height (or width) beyond the target, so the edges come out lighter.
    void DrawGradientTube(QWidget* bersaglio, const QColor& bordo, const QColor& centro,
                          bool estendi, bool verticale);
    // A linear gradient from colore B at the top (vertical) or left to colore A
    // at the bottom or right.
    void GradientFillRec(QWidget* bersaglio, const QColor& coloreA, const QColor& coloreB, bool verticale);
    // A four-corner gradient made of the triangles (top-left, top-right,
    // bottom-right) and (top-left, bottom-right, bottom-left).
    // `giaFatta`, when given, is that picture made ahead (on another thread)
    // and is used while the widget has its size.
    void GradientFillTri(QWidget* bersaglio, const QColor& altoSinistra, const QColor& altoDestra,
                         const QColor& bassoDestra, const QColor& bassoSinistra, QImage giaFatta = QImage());

private:
    int m_livello;
};

// The pictures the painter draws, for a given size.
QImage ImmagineGradienteTri(QSize dimensione, const QColor& altoSinistra, const QColor& altoDestra,
                            const QColor& bassoDestra, const QColor& bassoSinistra);
QImage ImmagineGradienteRec(QSize dimensione, const QColor& coloreA, const QColor& coloreB, bool verticale);
QImage ImmagineGradienteTubo(QSize dimensione, const QColor& bordo, const QColor& centro,
                             bool estendi, bool verticale);

// The program's background picture number `risorsa` (201 is the main
// window's) stretched over the whole of `finestra` (for a scroll area, its
// viewport plus the scroll bars shown). A picture that does not exist gives
// the message "Unable to retrieve bitmap info in "StretchToBackground"." and
// a plain picture of the same size.
QPixmap StretchToBackground(QWidget* finestra, int risorsa = 201);
// Stretches picture `risorsa` to `dimensione` on another thread, so that the
// first StretchToBackground of that size finds it made (the smooth stretch
// is the slow part of drawing the background).
void PreparaSfondo(QSize dimensione, int risorsa = 201);
