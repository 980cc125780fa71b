#pragma once
// A folder setting of "A:\" or "B:\" (the diskette drives the settings have
// always allowed) stands for a removable-media folder: settings key
// PERCORSI/SupportoRimovibile, asked for with a folder dialog the first time
// it is needed and kept. A package goes there as one file; nothing spans
// several media.
//
//     const QString cartella = CartellaEffettiva(G().Impostazioni.ImportaEsporta);
//     if (cartella.isEmpty()) return;     // the user gave up

#include <QString>

#include <functional>

class QWidget;

// True for "A:\", "B:\" (either slash, either case, the trailing slash
// optional).
bool CartellaSupportoRimovibile(const QString& cartella);

// The folder to use for a folder setting: the setting itself unless it is a
// removable-media drive; then the removable-media folder (asked for when
// none is set). When that folder is missing (the media is not inserted),
// entries 164 and 51 ask to insert it (OK) or give up (Cancel); OK asks for
// the folder again, starting from the stored one. Ends with "/"; "" when the
// user gave up.
QString CartellaEffettiva(const QString& cartella, QWidget* genitore = nullptr);

// The removable-media folder alone, with the same questions.
QString CartellaSupportoRimovibileScelta(QWidget* genitore = nullptr);

// The stored removable-media folder ("" when none is set), unchecked.
QString CartellaSupportoRimovibileSalvata();

// The folder dialog (title, starting folder) -> the chosen folder, "" when
// cancelled. Tests replace it; an empty function restores QFileDialog.
using SceltaCartella = std::function<QString(const QString& titolo, const QString& iniziale)>;
void ImpostaSceltaCartella(SceltaCartella scelta);

// The second backup folder of the settings (PERCORSI/AltroBackup), ending
// with "/". When it is not set or cannot be reached, shows message 101
// saying so and returns "": the backup commands ask it before any question
// that would name the folder.
QString CartellaAltroBackup();
