#pragma once
// The rule of the wizards' number boxes, one for what is typed and what is
// pasted (Ctrl+V, the context menu, a drop): the whole text the edit would
// leave must hold only the characters the box takes and no more than its
// length, or the edit is refused whole and the box keeps what it had. A
// paste of "1e3" or "-5" into the portions never becomes 1000 or 5, and a
// paste longer than the box is not cut to a smaller number. The saves check
// their values with the same rule, so nothing reaches the archive that the
// box would not hold.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace wizards {

enum class Cifre {
    Intere,      // digits only (portions, covers, VAT rate)
    Virgola,     // digits and at most one decimal comma (food-cost percentage)
    Decimali     // digits, commas and points (weights and quantities)
};

// The lengths of the boxes.
constexpr int LunghezzaPorzioni = 3;    // portions and covers
constexpr int LunghezzaNumero = 10;     // weights, quantities, VAT rate, food cost

// True when a box of that rule and length could hold `testo` (an empty text
// included).
bool TestoAmmesso(const QString& testo, Cifre regola, int lunghezza);

class RegolaCifre : public QValidator {
public:
    RegolaCifre(Cifre regola, int lunghezza, QObject* parent = nullptr);
    State validate(QString& testo, int& posizione) const override;

private:
    Cifre m_regola;
    int m_lunghezza;
};

// Puts the rule on the box. The length is the rule's: the box's own
// maximum would cut a longer paste to a different number before the rule
// saw it.
void ApplicaRegola(QLineEdit* casella, Cifre regola, int lunghezza);

} // namespace wizards
