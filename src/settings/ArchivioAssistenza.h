#pragma once
// The archive for technical assistance: the closed archive file and a copy
// of the settings file packed into "Trev_Eml.zip" in the archive folder,
// and its hand-over to the desktop's mail client.

#include <QString>

namespace settings {

// "Trev_Eml.zip" in the archive folder.
QString PercorsoArchivioAssistenza();

// The settings file's text without section DATABASE (the archive and package
// passwords never leave the machine), as the settings reader parses it
// (decoded as it decodes it; written back as UTF-8). Lines as they are
// otherwise.
QByteArray IniSenzaPassword(const QByteArray& ini);

// Writes the assistance archive afresh (an older one is removed first, so a
// failed write leaves none): the archive file and the settings file
// without its DATABASE section. Message 138 when written; a zip failure
// shows its own message. Returns true.
bool CreaZipPosta();

// Opens a new mail in the desktop's mail client, to the assistance address
// (settings key ASSISTENZA/Indirizzo; when empty the user fills it in), with
// the archive attached. No archive: message 473. No mail client: message
// 474 with the archive's path; another failure: 475 with it. The archive
// stays in the archive folder, where the client reads it when the user
// sends; the next run of the command replaces it.
void InviaArchivioPosta();

// How long the mail hand-over is waited for, in milliseconds (tests).
int& AttesaPosta();

} // namespace settings
