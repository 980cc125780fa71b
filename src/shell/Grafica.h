#pragma once
// Pictures the main window and the splash draw for themselves: the toolbar
// icons (48 x 48) and the splash picture. The background picture and the
// gradients come from services/Grafica.h.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace shell {

// The icon of an image-list key ("Prodotti", "Ricette", ... "Uscita").
QIcon IconaToolbar(const QString& chiave);

// The splash picture.
QImage ImmagineSplash(const QSize& dimensione);

} // namespace shell
