#pragma once
// Small shared helpers for fields, SQL literals, amounts, number display,
// the exchange factor, typed dates and Italian fiscal codes / VAT numbers.

#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Messaggi.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace dao { class Field; class Database; }

// The defined size of a text column of the open archive (its TEXT(n)): what
// a box writing that column may hold. `riserva` when the archive is not
// open or has no such sized text column.
int LunghezzaColonna(const QString& tabella, const QString& colonna, int riserva);

// The field's value as text under the regional settings (numbers with the
// decimal comma, dates dd/mm/yyyy, Yes/No "Vero"/"Falso"); "" for Null and
// for any failure while reading (no current record, ...).
QString ValoreCampo(const dao::Field& campo);
QString ValoreCampo(const QVariant& valore);
QString ValoreCampoTrim(const dao::Field& campo);
QString ValoreCampoTrim(const QVariant& valore);

// The text with every single quote doubled (for a quoted SQL text literal).
QString ApiciSql(const QString& testo);

// Typed text as a literal part of a LIKE pattern: the wildcards *, ? and #
// and the opening bracket match only themselves ("50%*" gives "50%[*]").
// Quotes are left alone: pass the result through ApiciSql for a literal.
QString TestoLike(const QString& testo);

// The text with every `carattere` (compared exactly) replaced by `sostituto`;
// with maiuscolo the text is first turned to upper case.
QString SostituisciCarattere(const QString& testo, QChar carattere,
                             const QString& sostituto, bool maiuscolo = false);

// An SQL number literal from a value typed by the user: "null" when it is not
// a number under the regional settings, otherwise its digits with the comma
// turned into a point and the thousands points and blanks dropped; a minus
// sign is kept ("-1.234,5" gives "-1234.5", "12,50" gives "12.50").
QString NumeroSql(const QVariant& valore);

// A number typed in a box, read in the Italian form, as the archive reads a
// text written into a number column: the decimal comma; points that group
// the digits by three are thousands points ("1.500" is fifteen hundred,
// "1.234,50" one thousand two hundred and thirty-four and a half); a lone
// point that groups nothing is the decimal point a numeric keypad types
// ("2.5" is two and a half, never 25). nullopt for an empty box, a text that
// is no number ("1.2.3", ",", "-", "3,,4", "12.34,5", a word) or one too
// large to hold. Every figure a window both computes with and stores is
// read here, once, so the two never differ.
std::optional<double> NumeroDigitato(const QString& testo);
// True for a box's text that is not empty and no number NumeroDigitato
// reads: the box to be refused by name before anything is stored.
bool NumeroMalformato(const QString& testo);

// a × b as a currency amount (four decimals, half to even); 0 when either is
// Null or no number, or on overflow. Never fails.
Valuta CalcolaImporto(const QVariant& a, const QVariant& b);

// A value for display: "0" for Null, an empty text or a numeric 0; otherwise
// formatted "#,##0" followed by the mask (".00" two decimals) with Italian
// separators, rounding half away from zero. A Valuta 0 is formatted with its
// decimals ("0,00"). A text that reads as a number is formatted as that
// number; any other text comes back unchanged.
QString FormattaNumero(const QVariant& valore, const QString& maschera);
// The mask of a list's row costs: the base currency's mask with one decimal
// more when it has two (".00" gives ".000"), so rows add up to the total the
// currency's mask shows.
QString MascheraCosto(const QString& mascheraBase);
QString FormattaNumero(const Valuta& valore, const QString& maschera);

// Fifteen digits are the most a figure keeps exactly and far more than any
// box takes: a figure beyond them (a 1e300 another tool stored) is shown in
// its compact form, a mantissa and a power of ten ("1E+300", "-2,5E+20"),
// never as hundreds of digits that no box or message holds. Its value stays
// as stored: a box showing it reads it back as that figure.
inline constexpr double kCifraCompatta = 1e15;
// vb::Format(valore, formato), or beyond kCifraCompatta the compact form.
QString FormatoCifra(double valore, const QString& formato);
// A figure the cook typed, written again in a box's `formato` (grouped, with
// its decimals): where that format would round it, written grouped with
// every decimal it holds, so that the box shows the figure it keeps.
QString FormatoSenzaArrotondare(double valore, const QString& formato);
// The compact form of `valore`.
QString CifraCompatta(double valore);
// Whether `testo` is a figure in the compact form.
bool TestoCompatto(const QString& testo);

// The most decimals a currency's amounts are shown with: an amount is kept
// with four.
constexpr int kMassimiDecimaliValuta = 4;

// "" for "0", else "." followed by n zeros. A text that is no whole number
// (an empty DecBase) raises type mismatch (13).
QString MascheraDecimali(const QString& decimali);

// The rate from currency `da` to currency `a` from table "z cambi" (index
// Idx2), 0 when there is none; sets G().CambioLetto. Failures reach the
// caller; a rate that is no number (a text another tool wrote) raises a
// type mismatch (13) that the critical error box shows as message 998,
// naming the table, the two currencies and what the rate holds.
class CambioNonNumerico : public dao::DaoError, public ErroreDetto {
public:
    CambioNonNumerico(const QString& da, const QString& a, const QString& cambio);
};
double LeggiCambio(const QString& da, const QString& a);
double LeggiCambio(dao::Database& db, const QString& da, const QString& a);

// Sets G().FattoreCambio from the settings' DivisaBase / DivisaControvalore
// and G().MascheraBase / MascheraControvalore from DecBase / DecControvalore.
// A failure reaches the caller.
void AggiornaCambioEMaschere();

// A typed day/month/year date ("1/2/24", "1-2-2024", "010224", "01022024"):
// true and `testo` rewritten "DD/MM/YYYY", or false and `testo` unchanged.
// Years with fewer than four digits take the leading digits of the current
// year (annoCorrente, the clock's year when 0).
bool ControllaData(QString& testo, int annoCorrente = 0);

// Empty, a valid 16-character fiscal code or an 11-digit VAT number
// (surrounding blanks ignored; letters must be upper case).
bool ControllaCodiceFiscale(const QString& codice);
bool ControllaCodiceFiscalePersona(const QString& codice);   // 16 characters only
bool ControllaPartitaIva(const QString& codice);             // 11 digits only
