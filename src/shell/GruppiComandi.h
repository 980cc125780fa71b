#pragma once
// The command groups that Main::ConfiguraTasti_Menu switches: an odd code
// enables a group of menu items and toolbar drop-down entries, the next even
// code disables the same group (5 and 6 mix the Copy and Delete items).

#include <QList>
#include <QString>

namespace shell {

struct MembroGruppo {
    // A menu item (voce set) or an entry of a toolbar button's drop-down menu
    // (pulsante and voceToolbar set).
    QString voce;
    QString pulsante;
    QString voceToolbar;
    bool abilitata = false;   // the Enabled state the code gives it

    bool inToolbar() const { return !pulsante.isEmpty(); }
};

// The members the code switches, in the order they are switched; empty for a
// code that names no group (0, negatives, above 34, 19, 20, 29, 30).
QList<MembroGruppo> GruppoComandi(int codice);

} // namespace shell
