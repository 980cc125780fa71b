#pragma once
// The stored cost analyses: table AnalisiCosti keeps one row per editable
// cell of an analysis (71 rows under one number, Progr, each repeating the
// description and the turnover), table [x rptAnalisiCosti] the 94 rows the
// printed analysis reads.
//
// A save writes the cells, the description and turnover and the report rows
// in one transaction: an analysis is stored whole or not at all, and a new
// one takes its number (the highest plus one) inside that transaction. The
// caller gets the number the save gave, never a number found again by the
// description. A failure reaches the caller after the rollback.

#include "analysis/FoglioAnalisi.h"

#include "platform/dao/dao.h"

#include <QString>
#include <QVector>

namespace analysis {

struct CellaSalvata {
    int riga = 0;
    int colonna = 0;
    QString valore;
};

struct AnalisiSalvata {
    bool trovata = false;        // the number has rows
    qint64 progr = 0;
    QString descrizione;         // of the first row
    QString fatturato;           // of the last row, as the box shows it ("" for 0)
    QVector<CellaSalvata> celle;
};

struct VoceAnalisi {
    qint64 progr = 0;            // 0 when the stored number is no whole number
    QString chiave;              // the number as stored, for the list to pick by
    QString descrizione;
};

class ArchivioAnalisi {
public:
    ArchivioAnalisi(dao::Workspace& ws, dao::Database db) : m_ws(ws), m_db(std::move(db)) {}

    // The rows of one analysis.
    AnalisiSalvata Leggi(qint64 progr);

    // The analyses by number, one entry each, whose description matches the
    // text of the list box: a single character finds the descriptions that
    // begin with it, any other text those that contain it, the empty text
    // every analysis. Letter case is ignored; the typed text is matched as
    // it stands (wildcards and quotes included).
    QVector<VoceAnalisi> Elenco(const QString& testo = QString());

    // Whether a stored analysis has this description (blanks around it and
    // letter case ignored).
    bool DescrizioneEsistente(const QString& descrizione);

    // Stores the sheet: progr > 0 an existing analysis (rows missing are
    // added), otherwise a new one. Returns the number stored.
    qint64 Salva(qint64 progr, const FoglioAnalisi& foglio, const QString& descrizione,
                 const QString& fatturato, const QVector<RigaReport>& righeReport);

    // Rewrites the report rows of an analysis.
    void SalvaReport(qint64 progr, const QVector<RigaReport>& righeReport);

    // Deletes an analysis and its report rows.
    void Elimina(qint64 progr);

    // The next free number (the highest plus one, 1 for an empty table).
    qint64 NuovoProgr();

private:
    void scriviCelle(qint64 progr, const FoglioAnalisi& foglio);
    void scriviReport(qint64 progr, const QVector<RigaReport>& righe);

    dao::Workspace& m_ws;
    dao::Database m_db;
};

// Puts a stored analysis on the sheet: the zero sheet first (so a cell
// without a stored row never keeps another analysis's text), then each
// stored cell in its reading form. Stored rows outside the editable cells
// are passed over.
void MettiNelFoglio(FoglioAnalisi& foglio, const AnalisiSalvata& analisi);

} // namespace analysis
