#pragma once
// Files and folders, opening documents with the desktop, the calculator, and
// the pause that keeps the windows painted.

#include <QString>

class QWidget;

// True when the path names an existing file (hidden ones included; not a
// folder). The file name may hold the wildcards * and ? ("*.*" is any file):
// then true when at least one file of the folder matches. Never changes the
// file and never shows a message.
bool EsisteFile(const QString& percorso);

// The file or folder a path names as it lies on disk, letter case ignored
// in every part of it (a path stored on a system that ignores case finds its
// file here); backslashes count as separators. "" when nothing matches.
// A folder keeps a trailing "/" when the path has one.
QString CercaPercorso(const QString& percorso);

// True when the path names an existing folder. Otherwise (missing, or a file)
// shows message 101 with the path and returns false.
bool EsisteCartella(const QString& percorso);

// The whole text of a text file, each line followed by CR LF (the last one
// too). Lines end at CR, CR LF or LF. The bytes are read as their byte-order
// mark says (UTF-16 in either order, UTF-8); without one, as UTF-16 when
// their NUL bytes show it soundly, else as UTF-8, or as the Western Windows
// code page when they are not valid UTF-8. A file whose bytes are not what
// its mark declares, or whose text still holds a NUL or another control
// character but the tab and the line ends, is not taken: box 1089 names it
// and the result is "". A missing file and
// an empty file give "" without a message; anything that is no plain file
// (a folder, a pipe, a device) or a name holding "*" or "?" gives "" after
// box 1069 names it; a read failure shows the error box "#033"
// and gives "". A file larger than kMassimoFileTesto is not read: box 962
// names it and the result is "".
QString LeggiFileTesto(const QString& percorso);
// The largest text file LeggiFileTesto reads: far more than any method text
// (message 962 states it, in MB).
inline constexpr qint64 kMassimoFileTesto = 8 * 1024 * 1024;
// The characters a long text of a record takes (a recipe's method and notes,
// a product's notes): what a recipe package carries to another kitchen.
inline constexpr int kMassimoTestoMemo = 65535;

// Opens a document with the program the desktop associates with it (or
// starts a program file with its parameters). On a failure shows the box
// titled "RunFile: Errore di esecuzione" (its title and texts are caption
// rows FileShell.*, in the current language) and, after letting the event loop
// run once, closes the owner window (when one is given).
void RunFile(QWidget* proprietario, const QString& file, const QString& parametri,
             const QString& cartella, int modoVisualizzazione = 1);
// The text of that box for an outcome of shell::apriFile ("" when the outcome
// shows nothing: success, or a value without a text).
QString TestoErroreRunFile(int esito, const QString& file, const QString& parametri,
                           const QString& cartella);

// The calculator: the program named by the settings key
// PREFERENZE/Calcolatrice, with any arguments after it ("xcalc -rpn");
// without the key, the first desktop calculator found on the machine.
// AvviaCalcolatrice starts it, or leaves the running one alone; false when no
// calculator program could be started.
bool AvviaCalcolatrice();
// True while the calculator the program started is running. The title is the
// window title callers know it by; only the program we started is found.
bool CalcolatriceAperta(const QString& titolo = QStringLiteral("Calcolatrice"));
// Closes the calculator the program started (at exit).
void ChiudiCalcolatrice();

// Waits that many seconds from the call while the event loop keeps running
// (at least one round of events, also for 0): the events already waiting
// are handled inside the pause, not added to it. Measured on a monotonic
// clock, so a pause across midnight or a change of the clock ends on time.
void Attendi(double secondi);
// Seconds spent in the timed part of Attendi since the program began, so a
// measurement of the program's own work can count the designed pauses apart.
double SecondiInAttesa();
