#pragma once
// Coded message boxes, the status line and the shared critical error box.

#include <QString>
#include <exception>

// Windows message-box answers, and VB's True for the answer argument.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbYes = 6;
constexpr int vbNo = 7;
constexpr int vbTrue = -1;

// Loads G().TestiMessaggi from table Messaggi (index PrimaryKey), in the column
// of the current language. When the table cannot be opened the texts in memory
// stay; a failure while reading shows the critical box without location code.
// Each text is held to kMassimoMessaggio characters.
void CaricaMessaggi();

// The most characters one message text holds once read. The program's own
// messages are under 500 characters; the table is a file a user or another
// tool can change, and a text of any length would be kept in memory and
// laid out at that length by every box, status line and splash that shows
// it (a start of nearly a minute for one text of megabytes). A longer text
// is held to this many characters as it is read, without a word: it is no
// error of the cook's.
inline constexpr int kMassimoMessaggio = 4000;

// `testo` held to `massimo` characters, never cut between the two halves of
// a character outside the basic plane.
QString TestoEntro(QString testo, qsizetype massimo);

// Entry n of the message texts, or "" when there is none. Entries the failure
// and start-up boxes need (120, 121, 122, 222, 605 to 612) fall back on
// built-in texts in the current language when the table holds no text (or
// only its neutral placeholder) for them.
QString TestoMessaggio(int n);

// The message code of a text: the number at the start of its first three
// characters ("002Nome" and "2" give 2; "Testo" gives 0).
int CodiceMessaggio(const QString& testo);

// The box text and Windows style a coded text gives (no box is shown).
struct BoxMessaggio {
    QString testo;
    int stile = 48;
};
BoxMessaggio ComponiMessaggio(const QString& testo);

// Every message box of the program: a modal box over the active window in
// the Windows style `stile` (buttons: stile & 7, icon: stile & 0x70, default
// button: stile & 0x300), with the button texts of the current language, or
// G().Presentatore when a test has set one. An empty title is the
// application title. Returns the Windows answer (vbOK, vbCancel, vbYes,
// vbNo). In a run without windows no box is shown and the default button's
// answer comes back. Coded texts go through Messaggio below; this is for the
// boxes whose text the caller composes.
int MostraBox(const QString& testo, int stile, const QString& titolo = QString());
// How many boxes MostraBox has started so far (counted as each opens): a
// check waiting for its turn knows from it whether a box spoke meanwhile.
quint64 BoxMostrati();
// A plain box: the OK button alone, no icon, the application's title.
void MostraBoxSemplice(const QString& testo);

// Shows the coded message box of `testo`. When risposta is vbTrue (-1) the
// button pressed is returned; otherwise risposta is returned unchanged. A
// failure shows the critical box "#029" and returns risposta.
int Messaggio(const QString& testo, int risposta = 0);
// The same, storing the button pressed into *risposta when it is vbTrue.
int Messaggio(const QString& testo, int* risposta);
// C++'s true (1) is not VB's True (-1): true asks for the button pressed,
// false does not (and gives 0).
int Messaggio(const QString& testo, bool chiedi);

// The status panel "Messaggi": code 0 clears it, codes 172..600 show that
// entry, any other code entry 147 followed by the whole text. busy shows the
// hourglass pointer, !busy restores the normal one. Never fails.
void MostraStato(const QString& testo, bool occupato);
// The text MostraStato would show (without the leading blank).
QString TestoStato(const QString& testo);

// The free status panel "Stato"; without mantieni it is cleared about five
// seconds later.
void ScriviStato(const QString& testo, bool mantieni = false);

// "ON" (exactly) switches the clock and status timers on, anything else off.
void AttivaTimer(const QString& stato);

// What a user reads of an engine failure: the archive in use by another
// session (3260), a full disk (3026) and a read-only archive or folder
// (3027) in the current language (entries 611, 612, 609), and every other
// failure the data layer raises in words of the message table; the table,
// column, field or file the layer's description names comes after the
// words. A number that is no engine failure keeps its description.
QString DescrizioneErrore(int numero, const QString& descrizione);

// A failure that already carries the box a cook reads, in the program's
// words (what failed, the file or table concerned, what to do): added to
// an exception type beside its own base (dao::DaoError, ...), so that the
// callers that catch that type go on catching it. The critical error box
// shows this box instead of a location code and an error number, whatever
// procedure caught it.
class ErroreDetto {
public:
    explicit ErroreDetto(const QString& testo, int stile = 48) : m_testo(testo), m_stile(stile) {}
    virtual ~ErroreDetto() = default;
    QString testoBox() const { return m_testo; }
    int stileBox() const { return m_stile; }

private:
    QString m_testo;
    int m_stile;
};

// A value read from the archive or a file, as a box shows it: on one line
// (line breaks and control characters become blanks), short (40
// characters, then "...") and, when it holds right-to-left letters or
// direction controls, isolated (U+2068 ... U+2069) so that it cannot turn
// the rest of the sentence around.
QString ValoreMostrato(const QString& valore);

namespace dao { class NumberingExhausted; }
// The refusal of a new row whose table has no number left (message 1031):
// the table and the archive named.
QString TestoNumerazioneFinita(const dao::NumberingExhausted& e);
// Shows the box of a failure that carries its own words (an ErroreDetto, a
// table without numbers left) and gives true; false, showing nothing, for
// any other failure. For the saves that word the other failures their own
// way.
bool MostraErroreDetto(const std::exception& e);

// The critical error box every procedure shows when it catches a failure:
// the location code ("#028"), entry 222 followed by the error number, the
// description (DescrizioneErrore). An empty location code leaves its line out.
void ErroreCritico(const QString& luogo, int numero, const QString& descrizione);
// The same from a caught exception: an ErroreDetto shows its own box, a
// table without numbers left its refusal (TestoNumerazioneFinita);
// dao::DaoError gives its Jet number; a keyed control's failure its number
// and any other exception the number 5, both in the user's words (their
// what() goes to the log).
void ErroreCritico(const QString& luogo, const std::exception& e);

// The same for a failure that carries nothing to read: number 5, in the
// user's words.
void ErroreCriticoSconosciuto(const QString& luogo);

// The number and description of a caught failure, as ErroreCritico reads
// them, for the boxes that word the failure their own way.
struct ErroreLetto {
    int numero = 0;
    QString descrizione;
};
ErroreLetto LeggiErrore(const std::exception& e);
// The text of that box (for tests and logs).
QString TestoErroreCritico(const QString& luogo, int numero, const QString& descrizione);

// Runs f; a failure it raises ends in the critical box with `luogo` and the
// result is false. For slots: `Protetto("#012", [&]{ ... });`
template <class F>
bool Protetto(const QString& luogo, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ErroreCritico(luogo, e);
    } catch (...) {
        ErroreCriticoSconosciuto(luogo);
    }
    return false;
}
