#pragma once
// The configuration dialog, the daily copy of the archive, the purge of old
// copies and the photo folders of the first run, plugged into the main
// window's start-up and its File > Configurazione command.

namespace settings {
void Registra();
}
