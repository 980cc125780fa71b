#pragma once
// What the stock-document and adjustment windows show alike: quantities with
// three decimals, a box (and a combo's edit line) in a background colour,
// the grey of a box that takes no input, and the number kept behind a
// figure cell of the line list.

#include "platform/widgets/KeyedList.h"
#include "services/Input.h"
#include "services/Formato.h"
#include "warehouse/Documenti.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <optional>

inline QString formatoQuantita(double v) { return vb::Format(v, QStringLiteral("###,##0.000")); }
inline QString formatoImporto(double v) { return vb::Format(v, QStringLiteral("###,##0.00")); }

// The grey of a box closed to input.
inline const QColor GrigioBloccato(192, 192, 192);

inline void sfondo(QWidget* w, const QColor& colore)
{
    ColoreSfondo(w, colore);
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        ColoreSfondo(cb->lineEdit(), colore);
}

// The number behind a quantity or an amount cell, kept with the cell so a
// line is never read back from its text; an empty value is an unknown one.
inline constexpr int RuoloValoreCella = Qt::UserRole + 40;

// The number of a figure cell: the one kept with it, or else its text read
// as a quantity (three decimals) or an amount.
inline std::optional<double> ValoreCella(const widgets::ListItem& item, int colonna, bool quantita)
{
    const QVariant v = item.item()->data(colonna, RuoloValoreCella);
    if (v.isValid())
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    return quantita ? LeggiQuantita(item.SubItem(colonna)) : LeggiImporto(item.SubItem(colonna));
}

// Writes a figure cell: its text and the number behind it (none for an
// unknown figure, which shows blank).
inline void ScriviCella(widgets::ListItem& item, int colonna, std::optional<double> valore,
                        QString (*formato)(double))
{
    item.setSubItem(colonna, valore ? formato(*valore) : QString());
    item.item()->setData(colonna, RuoloValoreCella, valore ? QVariant(*valore) : QVariant());
}
