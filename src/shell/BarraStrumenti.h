#pragma once
// The main toolbar as designed: thirteen buttons, seven of them with a
// drop-down list. Buttons and entries run the menu items' commands; their
// captions (the buttons' tooltips too) follow the program's language through
// rows of Lingue of their own (CaptionLingua), the designed Italian text
// standing where a row is missing.

#include <QList>
#include <QString>

namespace shell {

struct PulsanteToolbar {
    QString chiave;        // the key the code tests, also the object name
    QString testo;         // designed text
    QString immagine;      // image-list key
    bool tendina = false;  // has a drop-down list
    QString voce;          // menu item whose command a click runs; empty: none
};

struct VoceTendina {
    QString pulsante;      // key of the button that holds the list
    QString testo;         // designed text; "-" is a separator
    QString chiave;        // entry key (empty for separators)
    QString voce;          // menu item whose command the entry runs; empty: none
    QString formAttivo;    // written into the active-window key before the command
    bool separatore() const { return testo == QLatin1String("-"); }
};

const QList<PulsanteToolbar>& PulsantiToolbar();
const QList<VoceTendina>& VociTendina();

// The Lingue key of a button's caption ("Main.Toolbar1.Prodotti.C") and of a
// drop-down entry's ("Main.Toolbar1.Utilita.CopiaSuFloppy.C": the same entry
// key stands in two lists with two texts).
QString ChiaveLingua(const PulsanteToolbar& p);
QString ChiaveLingua(const VoceTendina& v);
// The caption in the current language.
QString TestoLingua(const PulsanteToolbar& p);
QString TestoLingua(const VoceTendina& v);

} // namespace shell
