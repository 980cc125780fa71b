#pragma once
// What the stock-document and adjustment windows show alike: quantities with
// three decimals, and a box (and a combo's edit line) in a background colour.

#include "services/Input.h"
#include "services/Formato.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

inline QString formatoQuantita(double v) { return vb::Format(v, QStringLiteral("###,##0.000")); }

inline void sfondo(QWidget* w, const QColor& colore)
{
    ColoreSfondo(w, colore);
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        ColoreSfondo(cb->lineEdit(), colore);
}
