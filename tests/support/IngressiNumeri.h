#pragma once
// The inputs the number-box and number-cell walks type into every number
// box and cell they find, each with the figure a box of decimals, of whole
// numbers and one that takes a sign reads from it (none: refused by name;
// kRidata: refused by name as it is typed, the box given back as it was
// before the entry).

#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace supporto {

// How an input goes in: typed as text, the keypad's point, or a chord.
enum class Modo { Testo, Tastierino, AltX };

// The figure of an input a box refuses as it is typed: the whole entry goes,
// nothing of the keys before the refusal stays.
inline constexpr double kRidata = std::numeric_limits<double>::quiet_NaN();

struct Ingresso {
    const char* nome;
    QString testo;
    Modo modo;
    std::optional<double> decimali, interi, segno;
};

inline const QList<Ingresso>& Ingressi()
{
    const auto niente = std::optional<double>();
    static const QList<Ingresso> t = {
        // a separator a box of whole numbers refuses takes the whole entry
        // with it, and the keys typed on at once behind it: 12,5 is never
        // 125, nor 12
        {"12,5", QStringLiteral("12,5"), Modo::Testo, 12.5, kRidata, 12.5},
        {"12.5 with the keypad point", QStringLiteral("12.5"), Modo::Tastierino, 12.5, kRidata, 12.5},
        // so does a second separator: nothing of 1,5 stays
        {"1,5,0", QStringLiteral("1,5,0"), Modo::Testo, kRidata, kRidata, kRidata},
        {"1.25", QStringLiteral("1.25"), Modo::Testo, 1.25, kRidata, 1.25},
        {"1.2.3", QStringLiteral("1.2.3"), Modo::Testo, kRidata, kRidata, kRidata},
        {"a lone comma", QStringLiteral(","), Modo::Testo, niente, niente, niente},
        {"-3", QStringLiteral("-3"), Modo::Testo, 3, 3, -3},
        {"1e3", QStringLiteral("1e3"), Modo::Testo, 13, 13, 13},
        {"30 digits", QString(30, QLatin1Char('9')), Modo::Testo, niente, niente, niente},
        {"Alt+X", QString(), Modo::AltX, niente, niente, niente},
    };
    return t;
}

// The inputs each press of a window's buttons is tried with: one plain
// figure, and every text no box reads a figure from (the rows a press must
// refuse by the box's name rather than store or show).
inline QList<Ingresso> IngressiPerPulsanti()
{
    QList<Ingresso> r{Ingressi().constFirst()};
    for (const Ingresso& i : Ingressi())
        if (i.modo != Modo::AltX && !i.decimali && !i.interi && !i.segno)
            r << i;
    return r;
}

} // namespace supporto
