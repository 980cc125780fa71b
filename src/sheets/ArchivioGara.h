#pragma once
// The store of the competition recipe cards: table SchedaGara, one row a
// card, its code CodScheda given by the insert, every other column the text
// of one box of the card as typed.

#include "platform/dao/dao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace sheets {

// The card's 31 columns, in the order of the boxes txt1(0) ... (the box of
// index i writes column ColonneGara()[i]; index 0 is the title).
const QStringList& ColonneGara();

struct VoceGara {
    qint64 codice = 0;     // 0 when the stored number is no whole number
    QString titolo;
    QString chiave;        // the number as stored, for the list to pick by
};

// A card's texts by column name.
using TestiGara = QHash<QString, QString>;

class ArchivioGara {
public:
    explicit ArchivioGara(dao::Database db) : m_db(db) {}

    // Every stored card in code order, empty titles included (the list the
    // window opens with).
    QList<VoceGara> ElencoSchede();

    // The list rebuilt from a typed text (trimmed): a single character gives
    // the titles that begin with it, more the titles that contain it, an
    // empty text every card; only cards with a title. The text is a bound
    // value: its quotes and wildcards match themselves.
    QList<VoceGara> CercaSchede(const QString& testo);

    // The texts of one card; every column empty when the code is not stored.
    TestiGara CaricaScheda(qint64 codice);

    // True when a card other than `tranne` holds this title, both trimmed
    // ("Risotto " and "Risotto" are one title) and compared without regard
    // to case, as the archive compares texts.
    bool TitoloEsistente(const QString& titolo, qint64 tranne = 0);

    // Stores a new card; its code is the one the insert gave.
    qint64 Inserisci(const TestiGara& testi);
    // Rewrites a stored card; false when no row has that code.
    bool Aggiorna(qint64 codice, const TestiGara& testi);
    // Deletes a card; false when no row has that code (nothing deleted).
    bool Elimina(qint64 codice);

private:
    dao::Database m_db;
};

} // namespace sheets
