#pragma once
// The argument AggiornaFinestre gives the CaricaLista procedure of the menu
// and search windows: after a save elsewhere (the settings, a product) their
// lists are read again quietly, without telling a count in the status line
// that the user did not ask for.

#include <QString>

namespace proc {
inline const QString Silenziosa = QStringLiteral("Silenziosa");
}
