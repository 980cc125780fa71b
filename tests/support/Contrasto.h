#pragma once
// The contrast of a text as the window draws it: the widget (or a part of
// it) grabbed, the colour that covers most of the part taken as the ground,
// the pixel that stands out most from it as the text's colour (the core of
// a stroke, where antialiasing has not mixed it with the ground). Qt only.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cmath>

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

} // namespace supporto
