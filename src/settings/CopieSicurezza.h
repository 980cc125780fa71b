#pragma once
// The user's own backups of the archive file and the recipe images, beside
// the daily copies: the zip package "Trev_Bck.zip" in the removable-media
// folder (one file, no spanning), a second backup folder
// (PERCORSI/AltroBackup) that receives the archive and an "Immagini"
// subfolder, and the restores that take them back.
//
// Every copy is a byte copy of the encrypted archive file, written under a
// temporary name ("<name>.copia-in-corso") and renamed into place only when
// whole, so a failed copy leaves the previous one intact; the copy to the
// second folder writes all its files so before it replaces any. A restore
// never overwrites the archive with an unchecked file, and there is never a
// moment without a whole archive at its path: the backup is first put in a
// staging folder on the archive's disk and checked there (it opens with the
// archive key, holds every table and column of the archive's catalogue,
// passes the full integrity check); the safety copy in BackUp is a copy of
// the archive written to the disk, and then the checked file replaces the
// archive in one rename. A mark beside the archive lasts as long as the
// restore, so the next start finds a restore cut short (RipristinoInterrotto).
// Images are copied in after the archive is in place.
//
// The main window's commands close the archive before calling these and
// open it again afterwards.

#include "services/Manutenzione.h"
#include "services/SupportoRimovibile.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace settings {

// A file operation that failed: a number as the old platform numbered file
// errors (53 file not found, 57 device error, 61 disk full, 75 path or file
// access error) and a description naming the file.
class ErroreFile : public std::runtime_error {
public:
    ErroreFile(int numero, const QString& descrizione);
    int numero() const { return m_numero; }
    QString descrizione() const { return m_descrizione; }

private:
    int m_numero;
    QString m_descrizione;
};

// Copies a file byte for byte: written beside the destination under a
// temporary name, flushed to the disk, then renamed over the destination.
// A failure removes the temporary file, leaves the destination as it was
// and raises ErroreFile.
void CopiaFile(const QString& origine, const QString& destinazione);

// The moments of a restore at which it can be stopped (tests force a
// failure, or end the process, at each one).
enum class PassoSostituzione {
    Controllato,        // the staged backup passed its checks
    SicurezzaScritta,   // the safety copy of the archive written beside the previous one
    CompagniRimossi,    // the journal files of the old archive gone from beside it
    NuovoAlPosto,       // the backup renamed over the archive
    NuovoAperto,        // the archive in place opened and checked
    SicurezzaAlPosto,   // the new safety copy took the previous one's name
    ImmagineCopiata,    // one image of the backup copied into the images folder
    AvvioSicurezzaAlPosto,  // the start after a restore cut short gave the safety copy its name
    CopiaSostituita,    // one file of a copy to the second folder put in place
};

// Test hooks: called at each moment of a restore, and after each block a
// copy has written (with the destination and the bytes written so far). A
// hook that raises stops the operation there, as a real failure would.
std::function<void(PassoSostituzione)>& InterruzioneSostituzione();
std::function<void(const QString& destinazione, qint64 scritti)>& InterruzioneCopia();

// The safety copy a restore leaves in the BackUp folder: the archive as it
// was before the last restore (one copy, replaced by the next restore). Its
// name is no daily copy's, so the purge of old copies leaves it alone.
QString NomeCopiaPrimaDelRipristino();
QString PercorsoCopiaPrimaDelRipristino();

// The staging folder of the restores, on the archive's disk.
QString CartellaPreparazione();

// Why a staged backup was refused, in the user's language, naming `origine`
// (the backup as the user knows it; the file itself when empty); "" when
// sound. The file is outside input: a plain file, opened read-only and
// never with a journal beside it.
QString ControllaCopia(const QString& file, const QString& origine = QString(),
                       ModoControllo modo = ModoControllo::Completo);

// Puts the checked file `preparato` (on the archive's disk) in place of the
// archive: the archive is copied to the safety copy, the file renamed over
// it and opened as the program will open it. Returns "" when done;
// otherwise the reason, in the user's language, and the archive is the one
// before the call (the staged file may be gone).
QString SostituisciArchivio(const QString& preparato, const QString& origine = QString());

// The mark a running restore keeps beside the archive.
QString PercorsoMarcaRipristino();

// At the start, before the archive is checked: finds a restore that did not
// end (its mark, a plain file, left behind), puts the files in order and
// returns what the user must be told, in one text: which archive is in
// place (told by the files: the archive equals the safety copy, or the file
// the restore checked) and where the other file is (or that no copy of the
// earlier archive is left), and whether none or only some of the images
// were copied ("" when no restore was cut short). Where the BackUp folder
// lies on another disk the safety copy comes back by a copy. Only paths of
// the program's own files are shown. After a restore the staging folder
// goes (a link in its place is removed, not followed) and so do the files
// it left under their temporary names, plain files in folders that are no
// links; without a mark nothing is removed. When the files cannot be put in
// order the text says why and where they are, and the mark stays for the
// next start.
QString RipristinoInterrotto();
// The same, showing the text in a box.
void AvvisaRipristinoInterrotto();


// Copies the closed archive and the images to the second backup folder:
// all of them are written under temporary names first (the leftovers of a
// copy cut short are removed), then put in place. A mark in the folder lasts
// as long as the copy: the next copy warns (940) that the last one did not
// end, and a restore refuses a folder left half replaced. When the images
// folder is the archive folder only its pictures are images, on every
// route. Message 32 when done
// (true); message 93 with the failure's details when nothing was replaced,
// or 906 naming the files already replaced when putting them in place
// failed (false).
bool CopiaAltroBackup();

// Restores the archive and the images from the second backup folder. The
// backup's archive is looked at where it lies before it is copied (a plain
// file, room for it on the archive's disk, its catalogue read read-only,
// or its first bytes only when a journal lies beside it, which is never
// taken); only the pictures of its images that are plain files come in.
// Message 95 when done (true); message 96 with the reason when the backup is
// refused or the archive cannot be put in place (false: the archive is as
// it was and no image changed).
bool RipristinaAltroBackup();

// The package of the backup on removable media.
QString NomePacchettoBackup();

// Backs the closed archive up into "Trev_Bck.zip" in the removable-media
// folder; risposta 6 (Yes) adds every file of the images folder. The
// archive is read from its own path; nothing is copied into the images
// folder or deleted from it. Message 32 when written; a zip failure shows
// its own message and the older package stays whole. Returns true.
bool SalvaSuDischetto(int risposta);

// Restores from "Trev_Bck.zip" in the removable-media folder: the package is
// checked and only its archive and its pictures are extracted into the
// staging folder (a journal, a lock or any other member is never written),
// its archive checked and
// put in place as a restore from the second folder is, and only then do
// its images replace those of the same name in the images folder (others
// stay). Message 43 when the archive was restored; a refused package or
// archive shows message 96 with the reason, and nothing changes. Returns
// true.
bool RipristinaDaDischetto();

} // namespace settings
