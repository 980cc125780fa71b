#pragma once
// The number columns of a grid: the cells a figure is typed into follow the
// rule of every number box (CasellaNumero). A grid carries one CelleNumero,
// which owns, for each of its number cells:
//   - the rule (digits, the separators' rule, a sign where the column takes
//     one, a range) and the name a refusal shows (the column's heading, or
//     the cell's own caption where the column has none);
//   - the typing: a cell edited in place is edited in a number box under
//     the cell's rule (no letter, no chord typed, a paste judged as typing);
//     a grid whose window applies the keys itself (a sheet without an
//     in-place editor) runs the same separators' rule (DigitaSeparatore);
//   - a key in a cell's editor that would leave a digit past the cell's
//     length or its decimals, or a separator that would make the figure
//     another, is refused in words naming the cell (1186, 1185, 959, 960),
//     and the cell is given back as it was before the entry (ripristina);
//   - the reading: NumeroDigitato of the cell's text, so that the figure
//     shown, the totals computed and the figure stored are one;
//   - the check before its figures are used or stored: a text that is no
//     figure, or a figure out of range, refused with one box naming the
//     column or the cell (957, 964), the cell made current with the focus
//     in the grid and the text kept.

#include "services/RegolaNumero.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include "platform/widgets/CellGrid.h"

class CelleNumero : public QObject {
    Q_OBJECT
public:
    // The rule of cell (riga, colonna), nullopt for a cell that is no number
    // cell (a caption, a heading, a computed figure).
    using Regola = std::function<std::optional<RegolaNumero>(int riga, int colonna)>;
    // The name a refusal of the cell shows.
    using Nome = std::function<QString(int riga, int colonna)>;

    // Makes the number cells of `griglia` follow their rule (again: the rule
    // replaced).
    static CelleNumero* installa(widgets::CellGrid* griglia, Regola regola, Nome nome);
    // The number cells of a grid, nullptr for a grid that has none.
    static CelleNumero* di(const widgets::CellGrid* griglia);

    widgets::CellGrid* griglia() const { return m_griglia; }
    std::optional<RegolaNumero> regola(int riga, int colonna) const;
    QString nome(int riga, int colonna) const;

    // The state of the cell's text under its rule (Vuota for a cell that is
    // no number cell).
    StatoNumero stato(int riga, int colonna) const;
    // The figure of the cell: nullopt when it is empty, holds no number, is
    // out of range, or is no number cell.
    std::optional<double> valore(int riga, int colonna) const;
    // The refusal of the cell's text; empty when it is empty or valid.
    QString messaggioRifiuto(int riga, int colonna) const;

    // Every number cell, row by row: false at the first one refused, after
    // its box, with the cell made current and the focus in the grid.
    bool controlla();

    // An entry refused while it is typed (a separator a cell of whole
    // figures takes none of) leaves the current cell as it was before that
    // entry began (its editor opened, or its first key since it became
    // current), the figure selected so that the next keys replace it: never
    // the digits typed before the refusal, to which the next ones would be
    // added ("1", refused ".", then "1500" is no 11500). A cell being edited
    // in place gets the text back in its editor, selected; a grid whose
    // window applies the keys itself has it written through `scrivi` (the
    // cell's text by default), and the window asks sostituisci() at the
    // next key.
    void ripristina(const std::function<void(int riga, int colonna, const QString& testo)>& scrivi = {});
    // Whether the key now typed replaces the text of the current cell (the
    // first key after ripristina() on a grid without an editor); asked once.
    bool sostituisci();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CelleNumero(widgets::CellGrid* griglia, Regola regola, Nome nome);
    void editore(QWidget* editor, int riga, int colonna);

    void inizioIngresso();

    QPointer<widgets::CellGrid> m_griglia;
    Regola m_regola;
    Nome m_nome;
    // the cell an entry is being typed in, and its text before it began
    struct Ingresso {
        int riga = -1;
        int colonna = -1;
        QString testo;
    };
    std::optional<Ingresso> m_ingresso;
    bool m_sostituisci = false;
};
