#pragma once
// The settings file Pradimor.ini of the program folder, and the archive that
// its folders and password point at.

#include "services/Globali.h"
#include "services/Messaggi.h"
#include "platform/dao/dao.h"

#include <QList>
#include <QString>

#include <functional>

// The settings file's full path. The program (ImpostazioniPerUtente(true),
// set by main() for every way of starting it) keeps it in the user's
// configuration folder, $XDG_CONFIG_HOME/Mestolix/ (~/.config/Mestolix/ when
// unset), made from the program folder's default at the first start.
// Without that call (tools, tests) it is the program folder followed by
// "Pradimor.ini" when the program may write there, the user's otherwise.
QString FileIni();

// Whether the settings file is always the user's (the program) or may be the
// program folder's own (tools, tests; the default).
void ImpostazioniPerUtente(bool perUtente);

// The user's configuration folder of the program, ending with "/".
QString CartellaConfigurazioneUtente();

// Where the settings file lives for a program folder: the program folder's
// own file when `programmaScrivibile`, otherwise the user's.
QString SceltaFileIni(const QString& cartellaProgramma, bool programmaScrivibile);

// Replaces the test of whether a folder may be written (tests; an empty
// function restores the real one).
void ImpostaProvaScrittura(std::function<bool(const QString& cartella)> prova);

// When the settings file is the user's and does not exist yet, makes it as a
// copy of the program folder's default (first start of an installed
// program). True when the settings file exists afterwards.
bool PreparaFileIni();

// Sets G().PercorsoProgramma to the folder of the executable (ending with "/").
// Tests set G().PercorsoProgramma themselves instead.
void InizializzaPercorsoProgramma();

// One value of a settings file; the default when the key is absent. A failure
// shows the critical box "#028" and gives "".
QString LeggiIni(const QString& sezione, const QString& chiave,
                 const QString& predefinito, const QString& file);

// Writes one value; an empty value is written as one blank (it reads back as
// ""). False when the file cannot be written: message 610 names the file,
// once until a write goes through again; a file grown too large to be
// written again is said once with what to do, not again at later starts
// while it stays as it was. A value that cannot stand on one
// line is not written, and like any unexpected failure shows the critical
// box "#027" and gives false.
bool ScriviIni(const QString& sezione, const QString& chiave,
               const QString& valore, const QString& file);

// One key of a settings file and the value to write.
struct VoceIni {
    QString sezione;
    QString chiave;
    QString valore;
};
// A settings file that cannot take a write: it cannot be written (read-only,
// a full disk), or it has grown to the largest file the program writes and
// is read but never written again (`troppoGrande`). A dao::DaoError 75
// that the critical error box shows as message 610 naming the file (with,
// for a file grown too large, what to do).
class FileIniNonScrivibile : public dao::DaoError, public ErroreDetto {
public:
    FileIniNonScrivibile(const QString& file, bool troppoGrande);
    QString file() const { return m_file; }
    bool troppoGrande() const { return m_troppoGrande; }

private:
    QString m_file;
    bool m_troppoGrande;
};
// What message 610 adds for it: the file, and what to do with one grown
// too large.
QString TestoFileIniNonScrivibile(const QString& file, bool troppoGrande);

// Writes every value at once: the file holds either all of them or none
// (it is replaced whole, never left half written). A file that cannot be
// written raises FileIniNonScrivibile; a
// value that cannot stand on one line (a line break, a control character)
// raises dao::DaoError 5 with message 980 and its key, before anything is
// written.
void ScriviIniChiavi(const QList<VoceIni>& voci, const QString& file);

// Reads every key of the settings file into G().Impostazioni, with the
// conversions of each field. A missing file or key gives the defaults. A value
// that cannot be converted shows the critical box "#031" and stops the reading
// (the keys after it keep their previous values).
void LeggiConfigurazione();

// A folder of the settings is a whole path, from the root ("/srv/cucina/",
// a network "//server/foto/"); the import/export folder may also be a
// removable-media drive (A:\ or B:\, SupportoRimovibile.h). Anything
// else ("-0,5", "Foto/", "./x", "../x", another system's C:\Foto) would
// resolve against whatever folder the program was started from: the
// configuration refuses it, and LeggiConfigurazione reads a stored one as
// no folder (the settings file keeps it for the cook to mend).
enum class TipoCartella { Normale, ImportaEsporta };
bool CartellaIntera(const QString& cartella, TipoCartella tipo = TipoCartella::Normale);
// The text stored under PERCORSI/`chiave` when it names a folder that is
// not whole (CartellaIntera), as stored; empty otherwise.
QString CartellaNonIntera(const QString& chiave, const QString& file = FileIni());
// Every folder setting stored as a folder that is not whole, one line each,
// named by its configuration label in the current language ("Folder for
// recipe import and export: -0,5"): what the start says it does not use.
QStringList CartelleNonIntere(const QString& file = FileIni());

// The languages the archive holds texts for (the language columns of its
// caption table), known once the archive has been opened: a language the
// settings file names that is none of them reads as "Italiano", as an
// absent one does. Until they are known every language is taken.
void ImpostaLingueDisponibili(const QStringList& lingue);
bool LinguaDisponibile(const QString& lingua);

// Writes the placement of a window into its section (Top, Left, Height,
// Width, Max, BarraDivisore, Selection as the section has them) and into
// G().Impostazioni.
void ScriviPosizioneFinestra(const QString& sezione, const PosizioneFinestra& p);

// True when the settings file exists (made from the program folder's default
// first when it is the user's, PreparaFileIni); otherwise shows message 901
// (from the built-in texts when the message table is not loaded yet) and
// returns false. A damaged file (binary junk, no text) is moved aside under
// a name of its own, the defaults take its place and message 671 names the
// kept copy; when it cannot be moved, message 610 and false. Start-up calls
// it before anything reads the settings or opens the archive.
bool ControllaFileIni();

// Whether the file holds something other than settings text: control
// characters but tabs and line ends, or bytes that are no UTF-8. A missing
// file is not damaged.
bool FileIniDanneggiato(const QString& file);
// Moves a damaged settings file aside (`<file>.danneggiato-<date-time>`) and
// writes the defaults in its place: the program folder's default file when
// it is another, sound one, else the defaults built into the program.
// Returns the kept copy's path, "" when the file could not be moved.
QString SostituisciFileIniDanneggiato(const QString& file);
// The language a damaged settings file names (key PREFERENZE/Lingua), where
// the file can still be read for it; "" otherwise.
QString LinguaFileDanneggiato(const QString& file);
// The defaults built into the program (the supplied Pradimor.ini).
QString TestoIniPredefinito();

// The archive's database password: settings key DATABASE/Password, default
// the system's historical password. Never log or show it.
QString PasswordArchivio();

// The archive file: PercorsoArchivi followed by "VorkanaFC.mdb".
QString PercorsoDatabase();

// Starts deriving the archive's key in the background (see dao::PrepareKey),
// for the openings of the archive that follow.
void PreparaChiaveArchivio();
// The same for the archive the user's own settings file names as it stands,
// before the program has read its settings (a file the start then changes
// leaves only a key nobody asks for). Sets and reads no state of the program:
// it may run on another thread while the program starts.
void PreparaChiaveArchivioPerUtente();

// Opens G().DB in the workspace G().WS on the archive file with the archive
// password (an open G().DB is closed first). Raises dao::DaoError when the
// file cannot be opened.
void ApriArchivio();

// Closes G().DB (nothing happens when it is not open).
void ChiudiArchivio();

// ---- the base currency the archive's amounts are in

// The archive records its base currency in its support row (_AppoggioCambi
// val_base and dec_base): a currency change converts the amounts and
// records the new currency in one transaction, and writes the settings keys
// only after its commit.
struct ValutaArchivio {
    QString codice;      // empty when the archive records none
    QString decimali;    // "" when not recorded
};
ValutaArchivio LeggiValutaArchivio(dao::Database db);
// Records the currency on every support row, adding the row when there is
// none. Runs in the caller's transaction, if any.
void RegistraValutaArchivio(dao::Database db, const QString& codice, int decimali);

// Start-up: when the settings name another base currency than the archive
// records (DivisaAttuale, DivisaBase or DecBase), the archive wins: the keys
// are written with its currency and G().Impostazioni corrected. True when
// something was corrected. A settings file that cannot be written leaves
// the file as it is and corrects the settings in memory. A code that is no
// currency (it holds a line break) is said and left out: the settings
// stand. Decimals outside 0 to kMassimiDecimaliValuta are said and
// clamped, in the settings and in the support row.
bool AllineaValutaImpostazioni(dao::Database db);
