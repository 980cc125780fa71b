#pragma once
// The desktop around the program: opening a document with the program the
// desktop associates with it, mail with an attachment, starting a configured
// program and telling whether it still runs, the clipboard, and focus moves in
// place of sent keystrokes.
//
// Programs are always started with an argument list (never through a shell
// command line), so no file name or text can change what is run.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace shell {

// Outcome of opening a document, numbered as the desktop's open operation of
// the old platform numbered its failures (a value above 32 is success).
namespace esito {
constexpr int Riuscito = 33;
constexpr int MemoriaEsaurita = 0;       // the opener could not be started
constexpr int FileNonTrovato = 2;
constexpr int CartellaNonTrovata = 3;
constexpr int FormatoNonValido = 11;     // not a document and not a program
constexpr int NessunaAssociazione = 31;  // no program on the desktop opens the file's type
constexpr int ApritoreAssente = 27;      // xdg-open, which hands files to the desktop, is not installed
constexpr int AperturaFallita = 29;      // the desktop tried and failed to open the file
}

// Opens `file`: a program file is started with `parametri` (split as a command
// line would split them, quotes honoured) in `cartella`; any other file is
// handed to xdg-open, whose answer is awaited for up to `attesaMs` (the event
// loop keeps running) so that a failure it reports is told; an xdg-open
// still running then has handed the file on and counts as success. Returns
// one of the esito values. Never waits for the opened program itself.
int apriFile(const QString& file, const QString& parametri = QString(),
             const QString& cartella = QString(), int attesaMs = 3000);

// Starts the mail client with a new message holding the attachment
// (xdg-email --attach). False when the mail client could not be started.
bool inviaPosta(const QString& destinatario, const QString& oggetto,
                const QString& testo, const QString& allegato);

// How handing a mail to the mail client ended.
enum class EsitoPosta {
    Avviata,          // xdg-email ended well, or still runs (the client is open)
    NessunProgramma,  // no xdg-email, or no mail client on the desktop (its status 3)
    Fallita,          // any other failure
};
// The same hand-over, waiting up to attesaMs (the event loop keeps running)
// for xdg-email to end, so that its exit status can be read. One still
// running after the wait is left running and counts as started.
EsitoPosta inviaPostaAttesa(const QString& destinatario, const QString& oggetto,
                            const QString& testo, const QString& allegato, int attesaMs = 5000);

// A program started by us, which we can ask about and end. At most one per
// name: starting a name that still runs starts nothing.
// Returns false when the program could not be started.
bool avviaProgramma(const QString& nome, const QString& programma,
                    const QStringList& argomenti = {});
bool programmaInEsecuzione(const QString& nome);
// Asks the program to end (then kills it after `attesaMs`); nothing when it is
// not running.
void chiudiProgramma(const QString& nome, int attesaMs = 3000);
// The first of `candidati` found on PATH (or an absolute path that exists and
// is executable); "" when none.
QString trovaProgramma(const QStringList& candidati);

// Clipboard text ("" when the clipboard holds no text) and its presence.
bool appuntiHaTesto();
QString testoAppunti();
void impostaTestoAppunti(const QString& testo);

// Replaces the whole text of a text box (QLineEdit, QTextEdit,
// QPlainTextEdit; not the edit line of a combo box) with the clipboard text.
// False, and nothing changed, when the widget is no writable text box or the
// clipboard holds no text. The text goes in as typed over the whole text, so
// a box's validator judges it; a text the box refuses changes nothing. A
// box takes no more than its limit: a one-line box its maxLength; in a
// multi-line box the paste is an edit of the user's, undoable, which a box
// bound to a limit holds to it as it holds a paste by Ctrl+V.
bool incollaInCasella(QWidget* casella);

// Moves the focus as Tab (avanti) or Shift+Tab would from `da` (or from the
// widget that has the focus when `da` is null).
void spostaFuoco(QWidget* da = nullptr, bool avanti = true);

} // namespace shell
