/*
 * Measures how readable a text is on its ground and lists the pairs to measure. Contrasto weighs
 * two colours through Luminanza, which takes each channel through Lineare first. TabellaColori
 * only gathers the pairs and computes no contrast, so a colour used in a new place needs its own
 * row there. TestoDisabilitatoLeggibile stands apart: it changes a widget's palette.
 */
#include "services/Colori.h"

#include "services/Input.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double Lineare(int canale)
{
    // The sRGB curve undone: dark channels, up to 10 of 255, lie on its straight part (10 gives
    // 0.0392 / 12.92, about 0.003), the others on the power part.
    const double c = canale / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminanza(const QColor& c)
{
    const QColor r = c.toRgb();
    // The three weights add up to 1, so white gives exactly 1.
    return 0.2126 * Lineare(r.red()) + 0.7152 * Lineare(r.green()) + 0.0722 * Lineare(r.blue());
}

double Contrasto(const QColor& a, const QColor& b)
{
    const double la = Luminanza(a), lb = Luminanza(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestoDisabilitatoLeggibile(QWidget* w)
{
    if (!w)
        return;
    // A copy: the widget changes only when it is set back, and its active and inactive colours
    // stay as they were.
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, ColoreTestoDisabilitato);
    w->setPalette(p);
}

QList<CoppiaColori> TabellaColori()
{
    const QColor nero(0, 0, 0), bianco(255, 255, 255);
    // Read from the application's default palette at each call, so the pairs on the window's
    // ground follow the palette in force.
    const QColor finestra = QPalette().color(QPalette::Active, QPalette::Window);
    QList<CoppiaColori> t{
        {"an editable box", nero, ColoreBianco},
        {"the focused box", nero, ColoreFuoco},
        {"a locked box", nero, ColoreSfondoGrigio},
        {"option buttons and check boxes", nero, ColoreCiano},
        {"push buttons", nero, ColoreGrigioChiaro},
        {"a computed figure", nero, ColoreSfondoCalcolato},
        {"a disabled control on white", ColoreTestoDisabilitato, ColoreBianco},
        {"a disabled control on the window", ColoreTestoDisabilitato, finestra},
        {"a disabled control on a locked box", ColoreTestoDisabilitato, ColoreSfondoGrigio},
        {"a disabled control on a computed figure", ColoreTestoDisabilitato, ColoreSfondoCalcolato},
        {"a disabled option on cyan", ColoreTestoDisabilitato, ColoreCiano},
        {"a disabled button", ColoreTestoDisabilitato, ColoreFacciaDisabilitata},
        {"a disabled button, checked", ColoreTestoDisabilitato, ColoreFacciaDisabilitataScelta},
        {"text on the window", nero, finestra},
        {"white text", bianco, nero},
        {"a figure over its limit", ColoreTestoAvviso, finestra},
        {"a figure over its limit, computed", ColoreTestoAvviso, ColoreSfondoCalcolato},
        {"a figure that does not apply", ColoreTestoSpento, finestra},
        {"a figure that does not apply, computed", ColoreTestoSpento, ColoreSfondoCalcolato},
        {"a figure in blue", QColor(0, 0, 255), finestra},
        {"an empty box's hint", ColoreSuggerimento, ColoreBianco},
        {"an empty box's hint, focused", ColoreSuggerimento, ColoreFuoco},
        {"a refused box", nero, ColoreCampoRifiutato},
        {"a refused box's hint", ColoreSuggerimentoSuRosso, ColoreCampoRifiutato},
        {"cost analysis: captions on its ground", bianco, ColoreFondoAnalisi},
        {"cost analysis: the food cost caption", ColoreCiano, ColoreFondoAnalisi},
        {"cost analysis: the beverage cost caption", ColoreFuoco, ColoreFondoAnalisi},
        {"cost analysis: the food cost figure", nero, ColoreCiano},
        {"cost analysis: the beverage cost figure", nero, QColor(255, 255, 192)},
        {"cost analysis: the last heading bar", nero, ColoreBandaVerdeAnalisi},
    };
    for (int i = 0; i < 4; ++i) {
        t.append({"cost analysis: a section's caption", ColoriSezioneAnalisi[i], ColoreBianco});
        t.append({"cost analysis: a section's figure", ColoriSezioneAnalisi[i], ColoreSfondoCalcolato});
        t.append({"cost analysis: a section's total in the grid", ColoriSezioneAnalisi[i], ColoreSfondoGrigio});
        // The fourth section's bar is left out: it is the bright green one, listed above with
        // black text.
        if (i < 3)
            t.append({"cost analysis: a section's heading bar", bianco, ColoriSezioneAnalisi[i]});
    }
    return t;
}
