/*
 * Judges the whole text an edit would leave, character by character, and gives a line edit a
 * validator built on that same test.
 */
#include "wizards/RegolaCifre.h"

#include <QLineEdit>

namespace wizards {

bool TestoAmmesso(const QString& testo, Cifre regola, int lunghezza)
{
    if (testo.size() > lunghezza)
        return false;
    int virgole = 0;
    for (const QChar c : testo) {
        if (c >= u'0' && c <= u'9')
            continue;
        if (regola == Cifre::Decimali && (c == u',' || c == u'.'))
            continue;
        // The counter lets "1,5" through and stops "1,5,2" at its second comma.
        if (regola == Cifre::Virgola && c == u',' && ++virgole == 1)
            continue;
        return false;
    }
    return true;
}

RegolaCifre::RegolaCifre(Cifre regola, int lunghezza, QObject* parent)
    : QValidator(parent)
    , m_regola(regola)
    , m_lunghezza(lunghezza)
{
}

QValidator::State RegolaCifre::validate(QString& testo, int&) const
{
    // Never Intermediate, so a refused edit doesn't enter the box.
    return TestoAmmesso(testo, m_regola, m_lunghezza) ? Acceptable : Invalid;
}

void ApplicaRegola(QLineEdit* casella, Cifre regola, int lunghezza)
{
    casella->setMaxLength(32767);
    casella->setValidator(new RegolaCifre(regola, lunghezza, casella));
}

} // namespace wizards
