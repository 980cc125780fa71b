#pragma once
// The settings file Pradimor.ini of the program folder, and the archive that
// its folders and password point at.

#include "services/Globali.h"

#include <QString>

// The settings file's full path: the program folder followed by "Pradimor.ini".
QString FileIni();

// Sets G().PercorsoProgramma to the folder of the executable (ending with "/").
// Tests set G().PercorsoProgramma themselves instead.
void InizializzaPercorsoProgramma();

// One value of a settings file; the default when the key is absent. A failure
// shows the critical box "#028" and gives "".
QString LeggiIni(const QString& sezione, const QString& chiave,
                 const QString& predefinito, const QString& file);

// Writes one value; an empty value is written as one blank (it reads back as
// ""). A failure shows the critical box "#027".
void ScriviIni(const QString& sezione, const QString& chiave,
               const QString& valore, const QString& file);

// Reads every key of the settings file into G().Impostazioni, with the
// conversions of each field. A missing file or key gives the defaults. A value
// that cannot be converted shows the critical box "#031" and stops the reading
// (the keys after it keep their previous values).
void LeggiConfigurazione();

// Writes the placement of a window into its section (Top, Left, Height,
// Width, Max, BarraDivisore, Selection as the section has them) and into
// G().Impostazioni.
void ScriviPosizioneFinestra(const QString& sezione, const PosizioneFinestra& p);

// True when the settings file exists; otherwise shows message 901 (from the
// built-in texts when the message table is not loaded yet) and returns false.
// Start-up calls it before anything reads the settings or opens the archive.
bool ControllaFileIni();

// The archive's database password: settings key DATABASE/Password, default
// the system's historical password. Never log or show it.
QString PasswordArchivio();

// The archive file: PercorsoArchivi followed by "VorkanaFC.mdb".
QString PercorsoDatabase();

// Opens G().DB in the workspace G().WS on the archive file with the archive
// password (an open G().DB is closed first). Raises dao::DaoError when the
// file cannot be opened.
void ApriArchivio();

// Closes G().DB (nothing happens when it is not open).
void ChiudiArchivio();
