#pragma once
// Table Appunti of the notes pad, in the order of its index Id_Appunti:
// keyed look-ups and single steps from the current note, no list loaded. Every
// failure of the engine reaches the caller as dao::DaoError.

#include "platform/dao/dao.h"

#include <QString>
#include <optional>

namespace settings {

struct Appunto {
    qint64 codice = 0;
    QString testo;
};

class ArchivioAppunti {
public:
    // Opens the table-type recordset on the index Id_Appunti.
    void Apri(dao::Database db);
    void Chiudi();
    bool Aperto() const { return m_aperto; }

    int Conta();
    // The note with the lowest code; none on an empty table.
    std::optional<Appunto> Primo();
    // The nearest note whose code compares with `codice` by "<", "<=", "=",
    // ">=" or ">".
    std::optional<Appunto> Cerca(const QString& confronto, qint64 codice);
    // Whether a note with a lower (higher) code than `codice` exists.
    bool EsistePrima(qint64 codice);
    bool EsisteDopo(qint64 codice);

    // Stores the text on the note of that code, or on a new note when no
    // note has it; returns the note's code. A failure leaves no half-stored
    // row behind.
    qint64 Salva(std::optional<qint64> codice, const QString& testo);
    // Deletes the note of that code (nothing when there is none).
    void Elimina(qint64 codice);

private:
    dao::Database m_db;
    dao::Recordset m_rs;
    bool m_aperto = false;
};

} // namespace settings
