#pragma once
// The address book (table Rubrica, keyed by the AutoNumber Id_Rubrica) as its
// window uses it: the name tree, one contact for the panel, the checks of a
// contact (a surname; a VAT number and a fiscal code that pass their check
// characters), the save of a new, changed or copied contact and the delete.
// One row a save, on the program's archive (G().DB). Shows nothing: the
// window reports the outcome. No other table holds contact ids.

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace reference {

// The sixteen boxes txt1(0..15); the tag of each names its column.
using SchedaContatto = std::array<QString, 16>;
const std::array<const char*, 16>& TagRubrica();

struct NodoContatto {
    QString chiave;           // "I" + Id_Rubrica
    QString testo;            // Cognome and Nome, trimmed, joined by a blank
    QString tag;              // Id_Rubrica
};

class ArchivioRubrica {
public:
    static QString ChiaveNodo(const QString& id) { return QStringLiteral("I") + id; }

    // The contacts ordered by surname.
    QList<NodoContatto> CaricaNodi() const;

    // The contact with that id, each box from the column its tag names (Null
    // shows as empty); nullopt when no row has the id.
    std::optional<SchedaContatto> Carica(const QString& id) const;

    // Maximum length of each box from its column's type: numbers and dates
    // 10, texts their defined size, 0 (no limit) for memos and the rest.
    QHash<int, int> LunghezzeCampi() const;

    // The checks, stopping at the first failure: the message code to show
    // ("" when the contact passes) and the box that gets the focus.
    struct Verifica {
        QString messaggio;
        int campo = -1;
        bool ok() const { return messaggio.isEmpty(); }
    };
    static Verifica VerificaNominativo(const SchedaContatto& scheda);

    enum class Esito { Salvato, NonValido, RecordAssente };
    struct Risultato {
        Esito esito = Esito::Salvato;
        Verifica verifica;    // why NonValido
        QString id;           // the row written
        QString testoNodo;    // the tree text after the save
    };
    // Saves the panel: a new contact (idModifica empty), a change of the
    // contact idModifica, or with copia a new contact named "Copia di " and
    // the surname (numbered when such names exist). A failure of the archive
    // raises dao::DaoError; nothing is written then.
    Risultato Salva(const SchedaContatto& scheda, const QString& idModifica, bool copia);

    // Deletes the contact: false when no row has the id.
    bool Elimina(const QString& id);
};

} // namespace reference
