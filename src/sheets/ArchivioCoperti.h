#pragma once
// The store of the monthly covers sheet: table SchedaCoperti, one row for
// every day of a month (Giorno 1-31), its totals record (32) and its
// averages record (33). A save replaces the whole month in one transaction.

#include "sheets/FigureCoperti.h"

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace sheets {

// The 16 value columns in grid-column order (Lunch ... TotaleI).
const QStringList& ColonneCoperti();

// The caption panel over each pair of columns, by its number in the window
// (pnl1_8 over Lunch and its takings, ... pnl1_7 over the day's totals).
inline constexpr int kPannelliCoppie[kColonneValori / 2] = {8, 1, 2, 3, 5, 4, 6, 7};

// Value column `colonna` (0-15, the order of ColonneCoperti) as the sheet
// names it to the cook, in the current language: the caption over its pair
// and the heading of its figure ("Lunch - Incasso").
QString NomeColonnaCoperti(int colonna);

constexpr int kGiornoTotali = 32;
constexpr int kGiornoMedie = 33;

// A stored month as the grid shows it.
struct MeseCoperti {
    // Grid row d (1 to the days of the month) is giorni[d - 1]: 16 texts
    // formatted "###,###" (an empty text for Null).
    QVector<QStringList> giorni;
    bool trovato = false;          // the month has rows
    bool haMedie = false;          // its averages record was read
    QString giorniContati;         // the averages record: Lunch as text
    QString media1;                // BLunch, "###,###,##0.00"
    QString media2;                // BLunch_I, "###,###,##0"
};

// What a save writes: the day rows (16 texts each, as shown), the totals row
// and the three label texts.
struct DatiMeseCoperti {
    QVector<QStringList> giorni;
    QStringList totali;
    QString giorniContati;
    QString media1;
    QString media2;
};

class ArchivioCoperti {
public:
    explicit ArchivioCoperti(dao::Database db) : m_db(db), m_ws(db.workspace()) {}

    // Reads month `mese` (1-12) of `anno`; the rows of days past
    // `giorniMese` are not shown. Failures reach the caller.
    MeseCoperti CaricaMese(int anno, int mese, int giorniMese);

    // Replaces the month: the delete and every row in one transaction (a
    // busy archive is waited out). On any failure nothing of the stored
    // month changes and the failure reaches the caller.
    void SalvaMese(int anno, int mese, const DatiMeseCoperti& dati);

    // How many rows the month holds (tests, checks).
    int RigheMese(int anno, int mese);

private:
    dao::Database m_db;
    dao::Workspace m_ws;
};

} // namespace sheets
