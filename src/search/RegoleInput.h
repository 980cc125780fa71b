#pragma once
// The key rules of the search window's filter boxes, without a window: what
// a typed character does to a box's text.

#include <QChar>
#include <QString>

namespace search {

struct EsitoTasto {
    bool accettato = true;      // the character (possibly changed) goes in
    QChar carattere;            // what goes in
    bool svuota = false;        // the box is emptied first
};

// Amount boxes: digits; "," or "." as the one decimal comma; at most two
// decimals (once two stand nothing more goes in anywhere); a fully selected
// text is emptied whether the character goes in or not. Backspace passes.
EsitoTasto RegolaImporto(const QString& testo, int lunghezzaSelezione, QChar c);
// Digits and Backspace only.
EsitoTasto RegolaCifre(QChar c);
// A full stop becomes a comma, a second comma is refused, the rest passes.
EsitoTasto RegolaSeparatore(const QString& testo, QChar c);

// An amount box left with a number in it shows it "###,##0.00"; any other
// text stays as it is.
QString FormatoImporto(const QString& testo);

} // namespace search
