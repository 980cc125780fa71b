#pragma once
// The quotes (table Preventivi, keyed by the AutoNumber Id_Preventivo) as the
// quote window uses them: the tree of quotes, one quote for the card with
// what is known of its menu, the checks before a save, the save of a new,
// changed or copied quote and the delete. On the program's archive (G().DB);
// shows nothing: the window reports the outcome.
//
// A quote stores its own values and the id and description of its menu; the
// menu's lines and every amount are computed again from the menu when the
// quote is shown.

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace quotes {

// The ten fields txt1(0..9); the tag of each names its column.
constexpr int kCampi = 10;
using CampiScheda = std::array<QString, kCampi>;
const std::array<const char*, kCampi>& ColonnePreventivo();

// What the menu panel shows in front of the stored description of a menu
// that no longer exists.
extern const QString kMenuEliminato;

// The menu description a save stores from the panel's caption: trimmed and
// without the deleted-menu marker (repeated ones too, as older saves left
// them).
QString DescrizioneMenuDaPannello(const QString& pannello);

struct SchedaPreventivo {
    CampiScheda campi;
    bool accettato = false;
    QString idMenu;           // the caption of lblMenu
    QString pannelloMenu;     // the caption of pnlMenu
};

struct NodoPreventivo {
    QString chiave;           // "M" + Id_Preventivo
    QString testo;            // Descrizione
    QString tag;              // Id_Preventivo
};

struct PreventivoCaricato {
    SchedaPreventivo scheda;
    bool menuTrovato = false;
    QString chiaveTipoMenu;   // "M" + Id_TipoMenu as "000000" (menu found)
    QString coperti;          // Menu.Coperti as text (menu found)
};

class ArchivioPreventivi {
public:
    static QString ChiaveNodo(const QString& id) { return QStringLiteral("M") + id.trimmed(); }
    // "M" and the menu type code as six digits ("020" gives "M000020").
    static QString ChiaveTipoMenu(const QString& codice);

    // The quotes by description.
    QList<NodoPreventivo> CaricaNodi() const;

    // The quote with that id: its fields as text (dates "DD/MM/YYYY", Null as
    // empty), the accepted flag and its menu; when the menu still exists the
    // panel shows its present description, else the marker before the stored
    // one. nullopt when no row has the id.
    std::optional<PreventivoCaricato> Carica(const QString& id) const;

    // Maximum length of each field: numbers and dates 10, texts their
    // defined size, 0 (no limit) for the rest.
    std::array<int, kCampi> LunghezzeCampi() const;

    // The checks before a save, stopping at the first failure: the message
    // code and the control that gets the focus (a field index, or -1 the
    // menu button). A date that passes is rewritten "DD/MM/YYYY".
    struct Verifica {
        QString messaggio;
        int campo = -1;
        bool ok() const { return messaggio.isEmpty(); }
    };
    static Verifica ControllaDati(SchedaPreventivo& scheda);
    // The first figure box (VAT rate to final price) whose text the save
    // could not store as a number (a lone ",", a pasted word), -1 when
    // every one can: read as the save writes it, after an amount's format.
    static int CampoNonNumerico(const SchedaPreventivo& scheda);

    // The date field typed as six or eight digits, with or without slashes:
    // true and the text rewritten "DD/MM/YYYY" (empty stays empty), or false.
    static bool ControllaDataPreventivo(QString& testo);

    enum class Esito { Salvato, RecordAssente };
    struct Risultato {
        Esito esito = Esito::Salvato;
        QString id;           // the row written
        QString descrizione;  // the description stored (the tree text)
    };
    // Writes the card: a new quote (idModifica empty), a change of the quote
    // idModifica, or with copia a new quote named "Copia di " and the
    // description (numbered when such names exist). Numbers of an empty field
    // are stored as Null; amounts go through the base currency's mask. A
    // failure of the archive raises; nothing is written then.
    Risultato Salva(const SchedaPreventivo& scheda, const QString& idModifica, bool copia);

    // Deletes the quote in one transaction: false when no row has the id. A
    // failure is rolled back and raised.
    bool Elimina(const QString& id);
};

} // namespace quotes
