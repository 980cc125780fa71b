#pragma once
// The print side of the main window's print dispatch: the report destination
// for one print command, and which print names the dispatch knows.

#include <QString>
#include <QStringList>
#include <functional>

// The print menu items the toolbar's print button can run (its Tag).
const QStringList& NomiStampa();

// What the dispatch needs of the main window: whether a print item is
// enabled, and running its command.
struct VociStampa {
    std::function<bool(const QString& voce)> abilitata;
    std::function<void(const QString& voce)> esegui;
};

// Sets the report destination (0 preview window, 1 printer); an empty name
// stops there; a print name whose item is enabled runs its command (nothing
// when it is disabled); any other name shows message entry 213. The
// destination is the preview window again afterwards.
void StampeMain(const QString& nome, int destinazione, const VociStampa& voci);
