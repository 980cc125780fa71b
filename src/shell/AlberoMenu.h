#pragma once
// The main window's menu bar as designed: every item with its control name,
// its Italian caption, its shortcut and its state at design time. The main
// window builds its QMenuBar from this table, and the command groups, the
// print dispatcher and the working windows address items by these names.

#include <QList>
#include <QString>

namespace shell {

struct VoceMenu {
    int livello = 0;          // 0 top-level menu, 1 item or submenu, 2 submenu item
    QString nome;             // control name, e.g. "Menu_06_01"
    QString caption;          // designed caption; "-" makes a separator
    QString scorciatoia;      // "Ctrl+N", or empty
    bool visibile = true;     // design state
    bool abilitata = true;    // design state
    bool separatore() const { return caption == QLatin1String("-"); }
};

// Every item in menu order.
const QList<VoceMenu>& AlberoMenu();

// The item of that name (nullptr when there is none).
const VoceMenu* TrovaVoce(const QString& nome);

// Top-level menus and submenu headers run no command of their own.
bool IntestazioneMenu(const QString& nome);

} // namespace shell
