#pragma once
// The recipe wizard's save without its window: the name check, the checks
// that keep the editor from refusing what the wizard stored, and the save of
// a new recipe in one transaction through the recipe store's own steps.

#include "recipes/RigheIngredienti.h"

#include <QString>

namespace wizards {

// What the wizard's pages hold: the texts as typed, the figures as their
// number boxes read them (TestoLetto).
struct DatiWizard {
    QString descrizione;        // txtDescr
    QString porzioni;           // txtNumPorz
    QString pesoBanchetto;      // txt1(5)
    QString pesoOttenuto;       // txt1(9)
    QString qtaImpiegata;       // the total quantity shown (grams)
    QString categoria, portata, stagione;   // the codes chosen, "" for none
    int base = 0;               // 1 kitchen, 2 pastry, 0 none
    QString esecuzione;         // txtE
    QString percorsoFoto;       // lblPath: the folder the photo was picked from
    QString fileFoto;           // lblFile: its file name, "" for no photo
    QString chef;               // the user's name

    bool ricettaBase() const;   // course "200"
};

// True when no stored recipe has that name (letter case aside).
bool VerificaNomeRicetta(const QString& nome);

// A refusal of the wizard's values: the coded message to show (or the
// refusal in words of a figure's box), the page and the control that take
// the user there.
struct RifiutoWizard {
    bool ok = true;
    QString messaggio;          // "10", "002Numero di porzioni", ...
    QString testo;              // a figure its box refuses: the box's refusal (957, 964), shown as it stands
    int pagina = -1;
    QString controllo;          // object name of the control
};

// The labels of the boxes as the window shows them, named by message 002.
struct EtichetteWizard {
    QString descrizione, porzioni, categoria, portata, stagione, base, banchetto, ottenuto;
};

// The checks before anything is written, in order: a name (message 002),
// not used by another recipe (message 10); for a served recipe portions
// that the portions box holds, neither empty nor 0 (message 002, as the
// recipe window refuses to save them); a category, course and season, and for a
// base recipe its kind; weight boxes that are empty or hold a figure their
// boxes take; at least one ingredient line (message 8: titles alone are no
// recipe). A missing value gives message 002 with the box's label; a figure
// its box would refuse (the boxes' rules, RegoleCaselle.h), the box's own
// refusal with the label (957, 964) in `testo`.
RifiutoWizard ControllaWizard(const DatiWizard& d, const RigheIngredienti& righe, const EtichetteWizard& e);

struct EsitoWizard {
    bool salvata = false;
    qint64 id = 0;              // the new recipe
    QString fotoCopiata;        // the photo copied into the photo folder, to remove when the save is undone
};

// Writes the new recipe in one transaction on G().WS (a level of its own in
// the caller's, which may still undo it whole): its header (costs 0,
// no portion weight, the chef; no portions nor banquet weight for a base
// recipe), its
// classification, then the store's own steps for the ingredient lines, group
// titles, method and photo (copied into the photo folder), and for a base
// recipe the product that stands for it with its stock row. Values are
// bound. A failure rolls everything back, removes a photo it copied, shows
// the box "#054" (or, for a failure that carries its own words, such as a
// row's quantity its rule refuses, those words) and gives salvata false.
EsitoWizard SalvaWizard(const DatiWizard& d, const RigheIngredienti& righe);

} // namespace wizards
