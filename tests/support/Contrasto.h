#pragma once
// The contrast of a text as the window draws it: the widget (or a part of
// it) grabbed, the colour that covers most of the part taken as the ground,
// the pixel that stands out most from it as the text's colour (the core of
// a stroke, where antialiasing has not mixed it with the ground). And how
// far apart two drawings of a button are: the mean colour of their faces,
// their borders pixel by pixel. Qt only.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace supporto {

inline double LuminanzaDisegnata(const QColor& c)
{
    auto lineare = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
}

inline double RapportoContrasto(const QColor& a, const QColor& b)
{
    const double la = LuminanzaDisegnata(a), lb = LuminanzaDisegnata(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TestoDisegnato {
    QColor sfondo, testo;
    double contrasto = 0;   // 0: nothing drawn on the ground
};

// The ground and the text of `parte` (the whole widget when empty).
inline TestoDisegnato LeggiDisegno(QWidget* w, QRect parte = {})
{
    if (parte.isEmpty())
        parte = w->rect();
    const QImage img = w->grab(parte).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> conta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++conta[img.pixel(x, y)];
    QRgb sfondo = 0;
    int piu = -1;
    for (auto it = conta.cbegin(); it != conta.cend(); ++it)
        if (it.value() > piu) {
            piu = it.value();
            sfondo = it.key();
        }
    TestoDisegnato t{QColor(sfondo), QColor(sfondo), 0};
    for (auto it = conta.cbegin(); it != conta.cend(); ++it) {
        const double c = RapportoContrasto(QColor(it.key()), t.sfondo);
        if (it.key() != sfondo && c > t.contrasto) {
            t.contrasto = c;
            t.testo = QColor(it.key());
        }
    }
    return t;
}

// A widget as drawn, one colour a pixel.
inline QImage Disegnato(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How far apart two colours are, 0 to 255: the mean of the channels'
// differences.
inline double DistanzaColori(const QColor& a, const QColor& b)
{
    return (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())) / 3.0;
}

// The mean colour of a button's face, grabbed: a strip inside its border,
// left of a centred caption, from the top of the face to its bottom.
inline QColor MediaFaccia(const QImage& pulsante)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 3; y < pulsante.height() - 3; ++y)
        for (int x = 3; x < 8; ++x) {
            const QColor c = pulsante.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(qRound(r / n), qRound(g / n), qRound(b / n)) : QColor();
}

// How far apart the borders of two grabbed buttons of one size are: the
// mean distance, pixel by pixel, along the outer ring (corners left out);
// -1 when the sizes differ.
inline double DifferenzaBordo(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    double somma = 0;
    int n = 0;
    const auto confronta = [&](int x, int y) {
        somma += DistanzaColori(a.pixelColor(x, y), b.pixelColor(x, y));
        ++n;
    };
    for (int x = 3; x < a.width() - 3; ++x) {
        confronta(x, 0);
        confronta(x, a.height() - 1);
    }
    for (int y = 3; y < a.height() - 3; ++y) {
        confronta(0, y);
        confronta(a.width() - 1, y);
    }
    return n ? somma / n : 0;
}

// Thresholds of a cue a cook sees at a glance: the faces of a button on and
// off, and their borders.
inline constexpr double kFacceDiverse = 10;
inline constexpr double kBordiDiversi = 20;

// Empty when a button drawn on and the same drawn off differ at a glance,
// in their faces and in their borders; otherwise what is too alike.
inline QString TroppoSimili(const QImage& acceso, const QImage& spento)
{
    const QColor faccia = MediaFaccia(acceso), facciaSpento = MediaFaccia(spento);
    if (DistanzaColori(faccia, facciaSpento) < kFacceDiverse)
        return QStringLiteral("faces %1 on and %2 off").arg(faccia.name(), facciaSpento.name());
    const double bordo = DifferenzaBordo(acceso, spento);
    if (bordo < kBordiDiversi)
        return QStringLiteral("borders %1 apart on average").arg(bordo);
    return {};
}

} // namespace supporto
