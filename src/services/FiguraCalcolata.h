#pragma once
// A figure a save works out rather than reads from a box (a recipe's cost
// carried by a product's new price, a markup worked out from a typed price,
// a base product's price from its recipe) is held, where it is written, to
// the rule of the box that shows it: beyond that rule the whole save is
// refused, naming the figure with its record and the figure it is worked out
// from, the one the cook corrects. One rule with the box (RegolaNumero), not
// a second copy of its limits.

#include "services/RegolaNumero.h"
#include "services/Messaggi.h"

#include <QString>

#include <functional>
#include <stdexcept>

// The figure, its value and the box's range, without what the refused save
// says of itself: the reason a piece of work given up alone is told by.
constexpr int MsgFiguraFuoriCasellaMotivo = 1133;
// What a refusal calls a figure that is no number at all (a division by
// nothing, a sum past any figure), where it would write the figure.
constexpr int MsgCifraNonCalcolabile = 1148;

class FiguraFuoriCasella : public std::runtime_error, public ErroreDetto {
public:
    // `figura` names the figure and its record («Costo al Kg» of the recipe
    // «Pasta frolla»), `origine` the figure it is worked out from, `campo`
    // the control that shows that origin where a window knows it.
    FiguraFuoriCasella(const QString& figura, const QString& origine, double valore, const RegolaNumero& regola,
                       const QString& campo = QString());
    // The same figure carried beyond its box by the recipe's own data (its
    // rows as the archive holds them), whatever the cook just typed: the
    // words name the figure with its record and the recipe `ricetta` to
    // correct, and no box of the window that refused the save. `messaggio`
    // the entry whose words say so (figure, value, least, largest, recipe).
    static FiguraFuoriCasella DallaRicetta(const QString& figura, const QString& ricetta, double valore,
                                           const RegolaNumero& regola, int messaggio = 1127);
    const QString& campo() const { return m_campo; }
    // What is beyond which box, without the words of the save refused
    // (MsgFiguraFuoriCasellaMotivo): for a caller that keeps its own work
    // and gives up only the piece the figure stopped.
    const QString& motivo() const { return m_motivo; }

private:
    FiguraFuoriCasella(const QString& testo, const QString& motivo, const QString& campo);
    QString m_campo;
    QString m_motivo;
};

// Whether `valore` is a figure `regola` takes: a finite number within its
// range.
bool FiguraAmmessa(double valore, const RegolaNumero& regola);

// Throws FiguraFuoriCasella when `valore` is no figure `regola` takes; the
// names are composed only then.
void ControllaFigura(double valore, const RegolaNumero& regola, const std::function<QString()>& figura,
                     const std::function<QString()>& origine, const QString& campo = QString());

// A caption as a refusal names a box: no "&", no trailing ":", no blanks
// around it.
QString NomeDidascalia(const QString& didascalia);
