#pragma once
// The world of the cost-analysis tests: the program and archive folders of
// the printing tests (templates in place, an archive from the schema
// catalogue, message boxes recorded and answered), the archive open as the
// program opens it, and the real message texts in Italian, so the sheet's
// captions read as the user reads them.

#include "printing/AmbienteStampe.h"

#include "analysis/ArchivioAnalisi.h"

#include <QFile>
#include <QTextStream>

class CucinaAnalisi : public AmbienteStampe {
public:
    explicit CucinaAnalisi(const QString& righe = QString())
    {
        if (!righe.isEmpty())
            esegui(righe);
        ApriArchivio();
        caricaMessaggi();
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        G().DatiCaricati = true;
        G().FormAttivo.clear();
    }

    analysis::ArchivioAnalisi archivioAnalisi() { return analysis::ArchivioAnalisi(G().WS, G().DB); }

    // The value of a one-value query on the open archive.
    static QVariant valore(const QString& sql)
    {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    static int conta(const QString& sql) { return valore(sql).toInt(); }

    // The message texts of one language (1 Italian, 2 English).
    static void caricaMessaggi(int colonna = 1)
    {
        QFile f(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/messaggi.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("data/messaggi.tsv not readable");
        QStringList testi{QString()};
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString riga = in.readLine();
            if (riga.startsWith(QLatin1Char('#')) || riga.isEmpty())
                continue;
            testi << riga.section(QLatin1Char('\t'), colonna, colonna);
        }
        G().TestiMessaggi = testi;
    }
};
