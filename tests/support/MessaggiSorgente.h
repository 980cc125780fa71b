#pragma once
// The message texts as the program ships them (data/messaggi.tsv), for a
// test that reads a box in the words the cook reads, in either language.

#include <QFile>
#include <QString>
#include <QStringList>

namespace supporto {

// The texts of data/messaggi.tsv in one language column (1 Italian, 2
// English), each at its number.
inline QStringList TestiSorgente(int colonna)
{
    QFile f(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/messaggi.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList testi{QString()};
    for (QString riga : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        riga.remove(QLatin1Char('\r'));
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        testi << riga.split(QLatin1Char('\t')).value(colonna);
    }
    return testi;
}

} // namespace supporto
