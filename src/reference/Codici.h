#pragma once
// Codes typed by the user into the reference windows: a supplier code or a
// lookup-table code is a whole number of the archive's Long columns. What
// comes from the keyboard or the clipboard is read here and travels into
// statements bound, never as text.

#include "services/ChiaveRecord.h"

#include <QString>
#include <QValidator>
#include <optional>

namespace reference {

// The largest code the archive keeps (its Long columns).
constexpr qint64 kCodiceMassimo = UltimaChiave;

// The number of a code: digits only (blanks around allowed), at most
// kCodiceMassimo; leading zeros are dropped ("007" is 7). nullopt for an
// empty text, a sign, a letter, a decimal or a number too large.
std::optional<qint64> LeggiCodiceIntero(const QString& testo);

// A text of digits only (blanks around allowed) whose number is past
// `limite` (at most kCodiceMassimo): a whole number the code cannot take,
// as against a text that is no whole number at all.
bool CodiceOltreIlMassimo(const QString& testo, qint64 limite = kCodiceMassimo);

// What a code box may hold while it is typed in: digits only, at most
// `massimo` of them, their number within `limite` and kCodiceMassimo (the
// empty text too).
bool TestoCodiceAmmesso(const QString& testo, int massimo = 10, qint64 limite = kCodiceMassimo);

// The validator of a code box: an edit giving anything TestoCodiceAmmesso
// refuses (typed or pasted, whole) is undone by the box, which keeps what it
// held and tells it by its inputRejected. The box needs no length limit of
// its own, which would cut a paste short into another number.
class ValidatoreCodice : public QValidator {
public:
    explicit ValidatoreCodice(QObject* parent, int cifre = 10, qint64 limite = kCodiceMassimo)
        : QValidator(parent), m_cifre(cifre), m_limite(limite)
    {
    }
    void Imposta(int cifre, qint64 limite)
    {
        m_cifre = cifre;
        m_limite = limite;
    }
    // The code a record put into the box, which another tool may have
    // stored past the range: taken as it stands, so that the box holds it
    // as a valid text and an edit giving a code past the range is undone
    // (a box holding a text its validator refuses takes any edit). Empty:
    // none.
    void Ammetti(const QString& caricato) { m_caricato = caricato; }
    int Cifre() const { return m_cifre; }
    qint64 Limite() const { return m_limite; }
    State validate(QString& testo, int&) const override
    {
        if (!m_caricato.isEmpty() && testo == m_caricato)
            return Acceptable;
        return TestoCodiceAmmesso(testo, m_cifre, m_limite) ? Acceptable : Invalid;
    }

private:
    int m_cifre;
    qint64 m_limite;
    QString m_caricato;
};

} // namespace reference
