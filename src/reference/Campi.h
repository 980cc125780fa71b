#pragma once
// The boxes of the reference windows' panels, whatever their kind: one-line
// boxes, the multi-line notes box and the editable combos.

#include <QColor>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace reference {

inline const QColor kBiancoCampo(255, 255, 255);
inline const QColor kGrigioCampo(192, 192, 192);

QString TestoCampo(const QWidget* campo);
void ImpostaTestoCampo(QWidget* campo, const QString& testo);
// White and editable, or grey and locked.
void ApriCampo(QWidget* campo, bool aperto);
// The background colour of a box.
void ColoraCampo(QWidget* campo, const QColor& colore);
QColor ColoreCampo(const QWidget* campo);
// 0: no limit. Only one-line boxes have one (a notes box keeps none).
void LunghezzaCampo(QWidget* campo, int lunghezza);
// Calls `fatto` on every change of the box's text, for as long as
// `contesto` lives.
void SeguiCampo(QWidget* campo, QObject* contesto, const std::function<void()>& fatto);

} // namespace reference
