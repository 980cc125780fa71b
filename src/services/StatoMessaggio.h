#pragma once
// A message in the free status panel "Stato" that follows a change of
// language while it is shown: the count a search leaves there reads in the
// language the cook switched to, not in the one it was written in.

#include <QString>

#include <functional>

// Writes message `numero` followed by `coda` (a count, as it stands) in the
// status panel, as ScriviStato writes a text, and keeps what it wrote.
void ScriviStatoMessaggio(int numero, const QString& coda = QString(), bool mantieni = false);

// Writes the text `componi` composes in the status panel, as ScriviStato
// writes a text, and keeps how it was composed: after a change of language
// it is composed again, in the new language (a null text from `componi`, its
// source gone, leaves the panel as it stands). `componi` holds no pointer
// that may dangle (a window's through a QPointer).
void ScriviStatoComposto(std::function<QString()> componi, bool mantieni = false);

// A word a window keeps in the status panel about what it shows (a row that
// stops its cost, a product its cost would leave out), written as
// ScriviStatoComposto writes it, kept, and marked as `fonte`'s (any address
// the window owns, one a kind of word). Once what it names no longer holds
// (the row deleted, the record saved, another record shown), the window
// calls RitiraStato(fonte): the panel no longer names it.
void ScriviStatoDi(const void* fonte, std::function<QString()> componi);
// Empties the status panel when the last word written there is `fonte`'s
// (ScriviStatoDi); any other text stays.
void RitiraStato(const void* fonte);

// A word about a box said where the cook is, without taking the keyboard:
// message `numero` in the status panel, as ScriviStatoMessaggio writes it,
// with a beep when `suono`. For a key refused as it is typed, and for a
// notice about a box the cook has just left: a modal box would open inside
// the typing meant for the next box and take its keys (a blank pressing
// its OK, the rest of a name landing alone), the status panel takes none.
void AvvisoNelloStato(int numero, bool suono = true);

// The text of the status panel after a change of language: when the panel
// still shows `mostrato` as ScriviStatoMessaggio or ScriviStatoComposto last
// wrote it, the same text composed in the current language; any other text
// as it stands.
QString StatoNellaLingua(const QString& mostrato);
