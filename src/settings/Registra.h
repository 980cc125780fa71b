#pragma once
// The configuration dialog, the daily copy of the archive, the purge of old
// copies and the photo folders of the first run, plugged into the main
// window's start-up and its File > Configurazione command; the backups to
// removable media and to the second folder with their restores, the
// assistance archive and its mail, plugged into the maintenance commands;
// the notes pad behind Utilità > Appunti.

namespace settings {
void Registra();
}
