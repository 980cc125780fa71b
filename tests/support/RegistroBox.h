#pragma once
// Records the message boxes the program shows instead of opening them, and
// answers them: first from a script of answers, then with a default.

#include "services/Globali.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace supporto {

struct BoxVisto {
    QString testo;
    int stile = 0;
    QString titolo;
};

class RegistroBox {
public:
    // The answer once the script is used up: Yes to the Yes/No(/Cancel)
    // questions and OK to the rest, or OK to every box.
    enum Predefinita { SiAlleDomande, SempreOk };

    explicit RegistroBox(Predefinita predefinita = SiAlleDomande)
        : m_predefinita(predefinita)
    {
        azzera();
    }
    ~RegistroBox() { G().Presentatore = nullptr; }

    // Forgets the boxes and the answers left, and takes the boxes again (after
    // a test that showed real ones).
    void azzera()
    {
        boxes.clear();
        risposte.clear();
        G().Presentatore = [this](const QString& testo, int stile, const QString& titolo) {
            boxes.append({testo, stile, titolo});
            if (!risposte.isEmpty())
                return risposte.takeFirst();
            if (m_predefinita == SiAlleDomande && ((stile & 7) == 3 || (stile & 7) == 4))
                return 6;
            return 1;
        };
    }
    RegistroBox(const RegistroBox&) = delete;
    RegistroBox& operator=(const RegistroBox&) = delete;

    // True when a recorded box holds the text; how many do.
    bool boxCon(const QString& parte) const { return contaBox(parte) > 0; }
    int contaBox(const QString& parte) const
    {
        int n = 0;
        for (const BoxVisto& b : boxes)
            if (b.testo.contains(parte))
                ++n;
        return n;
    }
    QStringList testi() const
    {
        QStringList t;
        for (const BoxVisto& b : boxes)
            t << b.testo;
        return t;
    }

    QList<BoxVisto> boxes;
    QList<int> risposte;        // Windows answers, given in turn

private:
    Predefinita m_predefinita;
};

} // namespace supporto
