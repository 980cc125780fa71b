#pragma once
// Every subsystem registers its windows, dialogs, commands and hooks with
// the main window here, before start-up (see shell/Comandi.h). A subsystem
// adds one call to RegistraSottosistemi.

void RegistraSottosistemi();
