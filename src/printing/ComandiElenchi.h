#pragma once
// The seven commands of the Stampe menu that open the list print dialogs:
// the three product lists (StampeProd in its mode) and the recipe, menu and
// quote lists (SelStampe with its family, list, caption, frame and focus).

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class SelStampe;
class StampeProd;

// Shows the product list dialog (loaded on first use, at the top left of the
// main window's area) in mode "A", "G" or "M" and brings it to the front.
// Without a main window nothing happens; the dialog, or null.
StampeProd* ApriStampeProd(const QString& modo);

// Sets G().TipoStampa and SottoTipoStampa and shows the list dialog (loaded
// on first use, top left) for that list; the dialog, or null.
SelStampe* ApriSelStampe(const QString& sottoTipo);

// Item name and command of each of the seven, for the registration.
QList<QPair<QString, std::function<void()>>> ComandiElenchi();
