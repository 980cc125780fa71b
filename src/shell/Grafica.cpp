/*
 * Paints pictures in code, with no image files. IconaToolbar prepares a transparent 48 x 48 image,
 * disegnaIcona picks the pictogram by key and lays it over the tile from sfondoIcona, and the
 * result goes into a QIcon in three sizes. Icon coordinates are fixed for that 48-unit square,
 * while ImmagineSplash works in fractions of the requested size. Within each picture the order of
 * the calls matters, because later shapes cover earlier ones.
 */
#include "shell/Grafica.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>

namespace shell {

namespace {

// A tile with a soft gradient on which each icon draws its pictogram.
void sfondoIcona(QPainter& p, const QColor& colore)
{
    // The gradient runs over the full height of the icon, in painter coordinates, so it would have
    // to change together with the icon size.
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, colore.lighter(150));
    g.setColorAt(1, colore.darker(115));
    p.setPen(QPen(colore.darker(160), 1.5));
    p.setBrush(g);
    // The square spans 2.5 to 45.5, which leaves room inside the 48 pixels for the outline, 0.75
    // of which falls outside the shape. The pen and brush set here stay active, so each pictogram
    // sets its own afterwards.
    p.drawRoundedRect(QRectF(2.5, 2.5, 43, 43), 8, 8);
}

// Draws the whole icon for one key. The comparison is exact, case included, and an unknown key is
// no error: it gets the plain grey tile of the last branch.
void disegnaIcona(QPainter& p, const QString& k)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen tratto(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QBrush bianco(QColor(250, 250, 245));
    if (k == QLatin1String("Prodotti")) {
        sfondoIcona(p, QColor(110, 170, 80));
        // a crate of goods
        p.setPen(tratto);
        p.setBrush(QColor(205, 160, 95));
        p.drawRect(QRectF(10, 22, 28, 16));
        p.drawLine(QPointF(10, 30), QPointF(38, 30));
        p.setBrush(QColor(220, 60, 50));
        p.drawEllipse(QRectF(13, 12, 11, 11));
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(QRectF(24, 11, 11, 11));
    } else if (k == QLatin1String("Ricette")) {
        sfondoIcona(p, QColor(200, 120, 60));
        // an open book
        p.setPen(tratto);
        p.setBrush(bianco);
        QPainterPath libro;
        // The outline is symmetric about the spine at x = 24 (8 matches 40, 12 matches 36) and
        // ends where it began, so the brush fills both pages as one closed shape.
        libro.moveTo(24, 14);
        libro.cubicTo(18, 10, 12, 10, 8, 12);
        libro.lineTo(8, 36);
        libro.cubicTo(12, 34, 18, 34, 24, 38);
        libro.cubicTo(30, 34, 36, 34, 40, 36);
        libro.lineTo(40, 12);
        libro.cubicTo(36, 10, 30, 10, 24, 14);
        p.drawPath(libro);
        p.drawLine(QPointF(24, 14), QPointF(24, 38));
        p.setPen(QPen(QColor(120, 120, 120), 1.4));
        // Each line of text drops by one unit towards the spine, on both pages, to follow the
        // curve of the paper.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(11, 18 + i * 5), QPointF(21, 19 + i * 5));
            p.drawLine(QPointF(27, 19 + i * 5), QPointF(37, 18 + i * 5));
        }
    } else if (k == QLatin1String("Menu")) {
        sfondoIcona(p, QColor(90, 120, 190));
        // a menu card with a fork and a knife
        p.setPen(tratto);
        p.setBrush(bianco);
        p.drawRoundedRect(QRectF(14, 8, 22, 32), 3, 3);
        p.drawLine(QPointF(20, 14), QPointF(20, 34));
        p.drawLine(QPointF(17, 14), QPointF(17, 20));
        p.drawLine(QPointF(23, 14), QPointF(23, 20));
        // Qt arc angles are in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 180 and sweeping 180 degrees draws the lower half, which joins the prongs at
        // x = 17 and x = 23.
        p.drawArc(QRectF(17, 16, 6, 6), 180 * 16, 180 * 16);
        p.drawLine(QPointF(30, 14), QPointF(30, 34));
        // From 90 degrees over 180 this is the left half of the ellipse: the blade bulges to x =
        // 27 beside the handle at x = 30.
        p.drawArc(QRectF(27, 13, 6, 12), 90 * 16, 180 * 16);
    } else if (k == QLatin1String("ListaSpesa")) {
        sfondoIcona(p, QColor(70, 160, 160));
        p.setPen(tratto);
        p.setBrush(bianco);
        p.drawRect(QRectF(12, 8, 24, 32));
        for (int i = 0; i < 3; ++i) {
            // Rows sit at 16, 24 and 32. In the first the tick goes from (15, 16) down to (17.5,
            // 18.5) and up to (21, 14), with the item's line to its right.
            const double y = 16 + i * 8;
            p.drawLine(QPointF(15, y), QPointF(17.5, y + 2.5));
            p.drawLine(QPointF(17.5, y + 2.5), QPointF(21, y - 2));
            p.drawLine(QPointF(24, y), QPointF(33, y));
        }
    } else if (k == QLatin1String("Operazioni")) {
        sfondoIcona(p, QColor(150, 110, 180));
        // a calculator
        p.setPen(tratto);
        p.setBrush(bianco);
        p.drawRoundedRect(QRectF(12, 8, 24, 32), 3, 3);
        p.setBrush(QColor(180, 220, 180));
        p.drawRect(QRectF(15, 11, 18, 7));
        p.setBrush(QColor(60, 60, 60));
        p.setPen(Qt::NoPen);
        // Nine keys at steps of 6.2 across and 5.8 down. The last one ends at 31.9 by 36.7, still
        // inside the body, which ends at 36 by 40.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(15.5 + c * 6.2, 21.5 + r * 5.8, 4, 3.6));
    } else if (k == QLatin1String("AnalisiCosti")) {
        sfondoIcona(p, QColor(220, 180, 60));
        // a bar chart
        p.setPen(tratto);
        p.drawLine(QPointF(10, 38), QPointF(38, 38));
        p.drawLine(QPointF(10, 38), QPointF(10, 10));
        const QColor colori[] = {QColor(210, 70, 60), QColor(60, 140, 210), QColor(80, 170, 80)};
        const double altezze[] = {12, 22, 17};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colori[i]);
            // y grows downwards, so the top is the axis minus the height: a bar of 22 starts at 16
            // and stands on the axis at 38.
            p.drawRect(QRectF(14 + i * 8, 38 - altezze[i], 6, altezze[i]));
        }
    } else if (k == QLatin1String("SchedaCoperti")) {
        sfondoIcona(p, QColor(190, 90, 110));
        // a month sheet
        p.setPen(tratto);
        p.setBrush(bianco);
        p.drawRect(QRectF(9, 11, 30, 27));
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(QRectF(9, 11, 30, 6));
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        // Three verticals, 7.5 apart, and two horizontals, 7 apart, divide the sheet below its red
        // header into four columns and three rows.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(9 + i * 7.5, 17), QPointF(9 + i * 7.5, 38));
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(9, 17 + i * 7), QPointF(39, 17 + i * 7));
    } else if (k == QLatin1String("Magazzino")) {
        sfondoIcona(p, QColor(140, 120, 90));
        // stacked boxes
        p.setPen(tratto);
        p.setBrush(QColor(215, 175, 110));
        p.drawRect(QRectF(8, 26, 15, 13));
        p.drawRect(QRectF(25, 26, 15, 13));
        p.drawRect(QRectF(16, 12, 15, 13));
    } else if (k == QLatin1String("Stampe")) {
        sfondoIcona(p, QColor(120, 130, 140));
        // a printer
        p.setPen(tratto);
        p.setBrush(bianco);
        p.drawRect(QRectF(15, 8, 18, 10));
        p.setBrush(QColor(80, 80, 90));
        p.drawRoundedRect(QRectF(8, 18, 32, 14), 3, 3);
        // The printed sheet comes after the body and covers its last four units, from 28 to 32, so
        // it seems to come out of the printer.
        p.setBrush(bianco);
        p.drawRect(QRectF(15, 28, 18, 12));
        p.setPen(QPen(QColor(120, 120, 120), 1.2));
        p.drawLine(QPointF(18, 32), QPointF(30, 32));
        p.drawLine(QPointF(18, 36), QPointF(27, 36));
    } else if (k == QLatin1String("Utilita")) {
        sfondoIcona(p, QColor(90, 150, 200));
        // a ladle
        p.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(QColor(200, 205, 215));
        p.drawEllipse(QRectF(9, 24, 15, 13));
        p.setPen(QPen(QColor(40, 40, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 27), QPointF(38, 9));
    } else if (k == QLatin1String("Ricerca")) {
        sfondoIcona(p, QColor(100, 170, 210));
        // a magnifier
        p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        // The alpha of 200 lets some of the tile's blue show through the lens.
        p.setBrush(QColor(220, 240, 255, 200));
        p.drawEllipse(QRectF(10, 9, 19, 19));
        p.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(27, 27), QPointF(37, 37));
    } else if (k == QLatin1String("Uscita")) {
        sfondoIcona(p, QColor(200, 80, 70));
        // a door with an arrow
        p.setPen(tratto);
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(10, 8, 17, 32));
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QRectF(22, 23, 3, 3));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(28, 24), QPointF(40, 24));
        // Both strokes of the arrowhead end at the tip of the shaft, (40, 24).
        p.drawLine(QPointF(35, 19), QPointF(40, 24));
        p.drawLine(QPointF(35, 29), QPointF(40, 24));
    } else {
        sfondoIcona(p, QColor(160, 160, 160));
    }
}

} // namespace

QIcon IconaToolbar(const QString& chiave)
{
    // Drawn once at its largest size; the smaller ones are stretches of it.
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the tile does not reach the corners, so the image
    // has to be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    disegnaIcona(p, chiave);
    // Painting has to be finished before the image is scaled and turned into pixmaps.
    p.end();
    QIcon icona;
    for (int lato : {48, 32, 24})
        icona.addPixmap(QPixmap::fromImage(
            lato == 48 ? img : img.scaled(lato, lato, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icona;
}

QImage ImmagineSplash(const QSize& dimensione)
{
    // A null or empty size becomes at least 1 x 1, since a painter cannot start on a null image.
    QImage img(dimensione.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = img.width(), h = img.height();
    // Beyond the radius, 0.6 of the longer side, the gradient goes on with its last colour, so the
    // far corners are evenly tan.
    QRadialGradient g(QPointF(w * 0.45, h * 0.4), std::max(w, h) * 0.6);
    g.setColorAt(0, QColor(255, 250, 235));
    g.setColorAt(1, QColor(225, 205, 160));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 120, 70), 2));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
    // A ladle across the picture.
    p.setPen(QPen(QColor(110, 110, 120), std::max(3.0, w / 30), Qt::SolidLine, Qt::RoundCap));
    // The handle starts at 0.62 of the height, about where the bowl has its flat rim, and the bowl
    // is drawn afterwards to cover the joint. Its width is a thirtieth of the picture's, never
    // under 3: 300 gives 10, 60 gives 3.
    p.drawLine(QPointF(w * 0.45, h * 0.62), QPointF(w * 0.85, h * 0.15));
    QLinearGradient metallo(0, h * 0.5, 0, h * 0.9);
    metallo.setColorAt(0, QColor(225, 228, 235));
    metallo.setColorAt(1, QColor(140, 145, 160));
    p.setBrush(metallo);
    p.setPen(QPen(QColor(90, 90, 100), 2));
    // A chord from 180 over 180 degrees is the filled lower half of the ellipse, closed by a
    // straight rim at 0.625 of the height.
    p.drawChord(QRectF(w * 0.15, h * 0.35, w * 0.38, h * 0.55), 180 * 16, 180 * 16);
    return img;
}

} // namespace shell
