#pragma once
// Names come from the archive, from packages other kitchens made, from the
// settings file and from what the user types: a recipe called
// `<img src="/dev/zero">` must be shown as those 21 characters, never read
// as markup (a QLabel, a tooltip or a message box left to guess would
// load the file it names, draw `<b>` bold, follow a link).

class QWidget;

// The application-wide rule: every label (the program's own, the message
// boxes', the input dialogs', the tooltips') is drawn as plain text from
// the moment it is polished, which comes before it is measured or shown.
// Installed once when the application object is made; calling it again
// does nothing.
void RegolaTestoSemplice();

// A label the program itself fills with markup of its own (never with
// text from outside) carries this property set to true before it is shown,
// and keeps the format it was given.
inline constexpr const char kDidascaliaRicca[] = "didascaliaRicca";
