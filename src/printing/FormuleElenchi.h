#pragma once
// The record-selection formulas and templates of the two list print dialogs
// (SelStampe: recipe, menu and quote lists; StampeProd: the three product
// lists), as plain functions the dialogs call and the tests drive.
//
// Every condition ends with "AND " and the last four characters are cut at
// the end, so the blanks a condition keeps before its AND stay in the
// formula; no filter set gives the empty formula (every record).

#include <QString>

#include <optional>

namespace elenchi {

// The filters of the list print dialog; an empty code is a combo with no
// selected row, an empty date a date box left empty. Dates are the text of
// a box that passed the date check (dd/mm/yyyy).
struct FiltriSelStampe {
    // "RIC"
    QString categoria, portata, stagione, regione;
    int base = 0;                 // 0 none, 1 Cucina, 2 Pasticceria
    // "MENU"
    QString tipoMenu;
    // "PREV"
    QString tipoMenuPrev;
    QString dataDa, dataA;
    bool accettato = false;
};

// The formula for the family `tipoStampa` ("RIC", "MENU", "PREV"); only the
// filters of that family count. Any other family gives no filter.
QString FormulaSelStampe(const QString& tipoStampa, const FiltriSelStampe& f);

// The filters of the product list print dialog.
struct FiltriProdotti {
    QString tipo, sottotipo;
    QString scadenza;             // mode "M" only, dd/mm/yyyy
    bool sottoscorta = false;     // mode "M" only
};

// The formula for the mode "A", "G" or "M"; another mode takes the type
// and subtype filters only (and prints nothing, see ElencoStampeProd).
QString FormulaStampeProd(const QString& modo, const FiltriProdotti& f);

// A list to print: the template (archive folder) and the window title.
struct Elenco {
    QString modello;
    QString titolo;
};

// By SottoTipoStampa ("RICOMP", "RICSINT", "MENU", "PREV"); none for any
// other value.
std::optional<Elenco> ElencoSelStampe(const QString& sottoTipo);
// By the mode of the product list dialog ("A", "G", "M"); none otherwise.
std::optional<Elenco> ElencoStampeProd(const QString& modo);

// The message entry of a product list mode's caption (404 to 406), 0 for
// another mode; the menu item of the mode ("Menu_03_01_01" ...), "" else.
int EntrataTitoloProd(const QString& modo);
QString VoceProd(const QString& modo);

// "Date (yyyy,mm,dd)" of a checked date box text: day characters 1-2,
// month 4-5, year 7 to the end.
QString DataFormula(const QString& testo);

} // namespace elenchi
