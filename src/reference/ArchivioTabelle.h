#pragma once
// The five management lookup tables (document types, payment terms, regions,
// persons responsible, countries): their rows for the list and the add,
// change and delete of one row, each in a transaction of its own. A row
// listed is changed or deleted by its own identity (the number the archive
// gives each row of a table), never by its code, which another tool may
// have given two rows; nothing that refers to a code is looked at when it
// changes or goes.
//
// Regions are kept by the text code Id_Regione (the code padded to three
// digits, which suppliers and recipes store) and by its number Codice; a
// write sets both, so a new region is usable everywhere at once.

#include <QList>
#include <QString>

namespace reference {

struct TabellaGestione {
    QString voce;             // the item of the table list ("DOCUMENTI")
    QString tabella;          // "T_DOCUMENTI"
    bool regioni = false;     // T_REGIONI: listed by Id_Regione
};
// The tables in the order of the list.
const QList<TabellaGestione>& TabelleGestione();

// The largest code a table takes: 999 for a region (its Id_Regione holds
// three digits), the largest the archive keeps for the others.
qint64 CodiceMassimo(const TabellaGestione& t);

struct RigaGestione {
    QString codice;           // the text of the list row
    QString descrizione;
    qint64 riga = 0;          // the row's own identity in its table (0: none)
};

class ArchivioTabelle {
public:
    // The rows of a table: by Codice (regions: by Id_Regione, which the list
    // shows as their code).
    QList<RigaGestione> CaricaRighe(const TabellaGestione& t) const;

    enum class Esito {
        Fatto,
        CodiceNonValido,      // not a whole number
        CodiceOltreIlMassimo, // a whole number past CodiceMassimo of the table
        CodiceEsistente,      // another row has the code
        NessunaRiga,          // no row was picked to change or delete
        RecordAssente,        // the picked row is gone
    };

    // Adds a row ("A"; `riga` gets its identity) or changes the picked row
    // ("M", the row whose identity is `riga`, which may get the new code
    // `codice`: refused when another row has that code; its own code
    // passes, also when another tool gave it to a second row). An empty
    // description is stored as Null. A failure of the archive raises
    // dao::DaoError; nothing is written then.
    Esito Salva(const TabellaGestione& t, const QString& modo, const QString& codice,
                const QString& descrizione, qint64& riga);
    // Deletes the picked row (by its identity), and no other.
    Esito Elimina(const TabellaGestione& t, qint64 riga);

    // True when a row other than the picked one has the code (for "A" any row).
    bool EsistenzaCodice(const TabellaGestione& t, const QString& modo, qint64 codice,
                         const QString& codiceCorrente) const;
};

} // namespace reference
