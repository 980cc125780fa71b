#pragma once
// The colours the windows draw their texts on, and the rule that keeps each
// text readable on its background in every state: a contrast of at least
// 4.5 to 1, measured on the relative luminance of the two colours (the
// usual yardstick for text a tired eye has to read).
//
// The named colours below are the ones more than one window uses; every pair
// of text and background colour a window draws is listed in TabellaColori,
// so that one check covers them all.

#include <QColor>
#include <QList>

class QWidget;

inline constexpr double kContrastoMinimo = 4.5;

// Relative luminance of a colour, 0 (black) to 1 (white).
double Luminanza(const QColor& c);
// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double Contrasto(const QColor& a, const QColor& b);

// Backgrounds of boxes and panels.
inline const QColor ColoreSfondoGrigio(192, 192, 192);   // locked boxes, idle panels
inline const QColor ColoreSfondoCalcolato(224, 224, 224); // figures the program computes
// The text of a disabled control: plainly greyer than black, still readable
// on white, on the window's own grey and on the grey of a locked box.
inline const QColor ColoreTestoDisabilitato(72, 72, 72);
// A disabled push or tool button (services/Stile): a flat face, without
// the raised light gradient of an enabled one, inside a dashed border; a
// checked one (the page a row of page buttons shows) on a darker face. Its
// caption is in ColoreTestoDisabilitato.
inline const QColor ColoreFacciaDisabilitata(224, 224, 224);
inline const QColor ColoreFacciaDisabilitataScelta(200, 200, 200);
inline const QColor ColoreBordoDisabilitato(150, 150, 150);

// Figures in a warning red, or greyed when they do not apply, on the
// window's ground or on the computed grey.
inline const QColor ColoreTestoAvviso(192, 0, 0);
inline const QColor ColoreTestoSpento(96, 96, 96);
// The word an empty box shows until the cook types in it (a required
// field): grey beside typed text, readable on a box's white and yellow.
inline const QColor ColoreSuggerimento(96, 96, 96);
// A required box the program refused as empty turns red; the same word
// stays in it, in black.
inline const QColor ColoreCampoRifiutato(255, 0, 0);
inline const QColor ColoreSuggerimentoSuRosso(0, 0, 0);

// The cost analysis: the window's ground, and the colour of each of its
// four sections (prime, production, overall and technical cost): their
// captions and totals on white, on the computed grey and on the grid's
// grey, and their heading bars, in white letters (the last bar, bright
// green, in black ones).
inline const QColor ColoreFondoAnalisi(0, 112, 112);
inline const QColor ColoriSezioneAnalisi[4] = {QColor(0, 0, 255), QColor(128, 0, 128), QColor(150, 0, 0),
                                               QColor(0, 85, 0)};
inline const QColor ColoreBandaVerdeAnalisi(0, 255, 0);

// The text colours of a widget (labels, boxes, buttons, lists and their
// headings) in its disabled state take ColoreTestoDisabilitato, so that a
// disabled caption or box stays readable. The working windows do it on
// themselves; their controls inherit it unless they set those roles.
void TestoDisabilitatoLeggibile(QWidget* w);

// One pair of colours a window draws a text with.
struct CoppiaColori {
    const char* uso;   // where it is drawn
    QColor testo;
    QColor sfondo;
};

// Every pair of text and background colour the windows draw.
QList<CoppiaColori> TabellaColori();
