#pragma once
// The supplier archive (table Fornitori, keyed by the numeric Codice) as the
// supplier window uses it: the rows of its tree, one supplier for the panel,
// the checks and the writes of a new, modified or copied supplier, and the
// delete. Works on the program's archive (G().DB, G().WS); every write is one
// row in one transaction. Shows nothing: the window reports the outcome.
//
// Products, stock documents and movements refer to a supplier by Codice;
// neither a change nor a delete looks at them.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace reference {

// The panel: the sixteen boxes txt1(0..15) and the region and state combos.
struct SchedaFornitore {
    std::array<QString, 16> txt1;
    QString regione;          // text of cboRegione (a T_REGIONI description)
    QString stato;            // text of cboStato (a T_STATI description)
};

// Box index of each text column, in the order they are written.
struct ColonnaFornitore {
    int indice;
    const char* colonna;
};
const QList<ColonnaFornitore>& ColonneFornitore();

struct NodoFornitore {
    QString chiave;           // "K" + Codice
    QString testo;            // Codice + " - " + Descrizione
};

class ArchivioFornitori {
public:
    // The tree key of a supplier code ("K12"), and the code of a key ("" for
    // a key that is no supplier's).
    static QString ChiaveNodo(qint64 codice);
    static QString CodiceDaChiave(const QString& chiave);
    static QString TestoNodo(const QVariant& codice, const QVariant& descrizione);

    // The rows of the tree, in the query's order (the window passes the
    // suppliers ordered by description).
    // One node a code: a supplier whose code an earlier row of the query
    // already has (another tool wrote it; the file keeps codes unique) is
    // left out, its node's text added to `esclusi`.
    QList<NodoFornitore> CaricaNodi(const QString& sql, QStringList* esclusi = nullptr) const;

    // The supplier with that code as the panel shows it: every box trimmed
    // but the notes, the locality and the hamlet; the descriptions of its
    // region and state (empty when it has none or its code has no row).
    // nullopt when no supplier has the code.
    std::optional<SchedaFornitore> CaricaFornitore(qint64 codice) const;

    bool EsistenzaCodice(qint64 codice) const;
    // The code of a copy: the highest code the archive's numbering holds
    // plus 1 (1 for an empty archive). At its last number
    // dao::NumberingExhausted.
    qint64 ProssimoCodice() const;

    // The code of the lookup row with that description: "0" for an empty
    // description, nullopt when no row has it. LeggiCodice reads Codice,
    // LeggiCodiceRegione Id_Regione.
    std::optional<QString> LeggiCodice(const QString& tabella, const QString& descrizione) const;
    std::optional<QString> LeggiCodiceRegione(const QString& descrizione) const;

    // The description's lookup: for "T_COMUNI" the town's province, for
    // "T_REGIONI" and "T_STATI" the description as stored; "" when no row has
    // it and for any other table.
    QString Verifica(const QString& descrizione, const QString& tabella) const;

    // Maximum length of each box, from the defined sizes of the columns.
    QHash<int, int> LunghezzeCampi() const;

    enum class Esito {
        Salvato,
        CodiceNonValido,      // the code is no whole number of the archive
        CodiceEsistente,      // a new supplier's code is already in use
        RegioneSconosciuta,   // the region text is no T_REGIONI description
        StatoSconosciuto,     // the state text is no T_STATI description
        RecordAssente,        // the supplier to modify or delete is gone
        NomeEsistente,        // another supplier bears the name given
    };
    struct Risultato {
        Esito esito = Esito::Salvato;
        qint64 codice = 0;    // the code written (the new one for a copy)
        QString testoNodo;    // the tree text of the saved row
        QString rifiuto;      // NomeEsistente: the refusal, the others named
    };

    // Saves the panel. "A": a new supplier with the code of box 0; "M": the
    // supplier `codiceCaricato` (its code is never changed); "CC": a copy of
    // the panel under the highest code plus 1, named "Copia di ..." (a name
    // of its own, which the cook changes afterwards). A name typed is stored
    // under the names' rule; one given that another supplier bears is
    // refused (a name left as stored is not asked again). Everything is
    // checked before the transaction starts; a failure of the archive
    // raises dao::DaoError.
    Risultato Salva(const QString& modo, const SchedaFornitore& scheda, qint64 codiceCaricato = 0);

    // Deletes the supplier with that code (Salvato or RecordAssente).
    Esito Elimina(qint64 codice);
};

} // namespace reference
