#pragma once
// The menu store: what the menu editor reads and writes of tables Menu,
// Menu_Gruppi and Menu_Ricette and of the menu lookups, without any window.
//
// The editor hands over what its controls hold (SchedaMenu) and the nodes of
// its composition tree (NodoComposizione), and gets back what it must show
// (MenuLetto) or do to its menu tree (EsitoSalvataggio).

#include "menus/ModelloMenu.h"
#include "services/RegolaNumero.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <array>
#include <optional>

namespace menus {

// The à la carte menu type: priced line by line, not per cover.
inline const QString kTipoAllaCarta = QStringLiteral("010");

// The header text boxes txt1(0) to txt1(4) and the columns they show.
constexpr int kCaselle = 5;
extern const std::array<const char*, kCaselle> kColonneCaselle;   // Descrizione, Coperti, Note, Intestazione, PieDiPagina

// ---- the menu tree

struct VoceAlbero {
    QString id;                // Menu.Id_Menu as text
    QString descrizione;
    QString tipo;              // Menu.Id_TipoMenu
    QString descrizioneTipo;   // T_TipoMenu.Descrizione
};
// The menus joined with their type, by type code and then description;
// only those of `tipo` when it is not empty. With every type, the menus
// without one (no type, or a type without a T_TipoMenu row) follow, by
// description, with an empty type and type description.
QList<VoceAlbero> LeggiAlbero(const QString& tipo, dao::Database db = G().DB);

// Key of a type node: "M" and the code as six digits ("010" gives
// "M000010"); of a menu node: "M" and the id.
// The node of the menus without a type ("M------", an empty code's key) and
// its caption.
inline const QString ChiaveSenzaTipo = QStringLiteral("M------");
QString TestoSenzaTipo();
QString ChiaveTipo(const QString& codice);
QString ChiaveMenu(const QString& id);

// ---- lookups

// Coded items (text padded to 100, then the code).
QStringList ElementiFiltroTipi(dao::Database db = G().DB);   // "Tutti" ("*"), then T_TipoMenu by code
QStringList ElementiTipiMenu(dao::Database db = G().DB);     // T_TipoMenu by description
// The pick list's source: courses below "200" ("R" & course, for four of
// them also "P" & a product type from character 105), then the product types
// "080", "120", "130", "140" offered in menus (104 characters of text, then
// "P" & type).
QStringList ElementiPortate(dao::Database db = G().DB);
// The position in that list that a group title selects (upper case, exact
// compare), -1 for a title that selects none.
int PosizionePortata(const QString& titolo);

// The default groups of a new menu: key "G" & T_Gruppi code and title.
struct Gruppo {
    QString chiave;
    QString titolo;
};
QList<Gruppo> LeggiGruppiPredefiniti(dao::Database db = G().DB);

// ---- loading

struct RigaLetta {
    QString idGruppo;          // the group node key it goes under
    QString id;                // Id_Ricetta
    QString descrizione;
    QString tipo;
    QString porzioniCoperti;   // the stored texts, as the model reads them
    QString grammatura;
    QString perc;
    QString importo;
    // Every column the save writes, as the archive holds it (Nulls too).
    QVariantMap colonne;
    QString chiave() const { return ChiaveRiga(tipo, id); }
};

struct MenuLetto {
    QString id;
    std::array<QString, kCaselle> caselle;     // the txt1 texts
    QString tipo;              // Id_TipoMenu
    QString grammatura;        // GrammaturaUsata
    QString doruVaze, iva, prezzoVCop, prezzoVMenu;   // stored texts (regional numbers)
    QString costoCoperto, costoMenu;                  // the costs the prices were saved with
    QList<Gruppo> gruppi;      // by Posizione
    QHash<QString, QVariant> posizioniGruppi;   // each group's Posizione as stored, by key
    QList<RigaLetta> righe;    // by Posizione, those the tree can show
    // Stored lines the composition tree cannot show: a second line of the
    // same recipe or the same product as an earlier one, or a line of a
    // group the menu lacks. A menu with any cannot be saved: the save would
    // drop them.
    QList<RigaLetta> escluse;
};
// The menu of that id; nothing when there is no such menu. A database
// failure reaches the caller.
std::optional<MenuLetto> LeggiMenu(const QString& id, dao::Database db = G().DB);

// The text that names the lines left out (the box shown on opening such a
// menu and on every save refused because of them).
QString TestoRigheEscluse(const QList<RigaLetta>& escluse);

// ---- the required fields

enum class CampoMancante { Nessuno, Descrizione, Tipo, Coperti, Grammatura, CopertiOltre };
// The first missing field of the header, in the order the editor asks for
// them: description, type, covers (not for an à la carte menu: "0", "",
// "0,5" are missing), grammage. Covers the covers box's rule refuses
// (RegolaCoperti: a whole number from 1 to 999) are CopertiOltre, for any
// type: the window names the box and its range.
CampoMancante ControllaDati(const QString& descrizione, bool tipoScelto, const QString& tipo,
                            const QString& coperti, int grammatura);
// The covers of the box's text (as TestoLetto gives it) when the covers
// box's rule takes them; nullopt for an empty text, one that is no figure
// or a figure out of its range: nothing is worked out from such covers.
std::optional<qint32> CopertiAccettati(const QString& testo);
// The label message 002 appends for it ("Descrizione del menu", ...);
// CopertiOltre has the covers box's own refusal and no label.
QString EtichettaCampo(CampoMancante campo);

// ---- saving

// A node of the composition tree, in its index order.
struct NodoComposizione {
    QString chiave;
    QString testo;
    QString tag;               // "G" group, "R" line
    QString chiavePadre;
    int indice = 0;            // from 1, over groups and lines
};

// What the editor holds of the menu to save.
struct SchedaMenu {
    QString modoEdit;          // "~INS~" new, "~UPD~" loaded
    bool copia = false;        // the main window's Copy command runs the save
    QString id;                // the loaded menu (for "~UPD~")
    std::array<QString, kCaselle> caselle;
    bool tipoScelto = false;
    QString tipo;              // code of the chosen type
    QString nomeTipo;          // its text
    int grammatura = 0;        // 1, 2, or 0 none
    QString iva, doruVaze, prezzoVCop, prezzoVMenu;   // the boxes as typed
    double costoCoperto = 0;   // what Calcoli left
    double costoMenu = 0;
    QStringList gruppi;        // lstGruppi
    QVector<NodoComposizione> nodi;
    const RigheMenu* righe = nullptr;
    // The lines as the archive held them when the menu was read (or last
    // saved), by line key (ChiaveRiga), and what the save would have written of them
    // then: a column the save would still write so is written back as it
    // was read, Nulls and the other tool's positions included.
    QHash<QString, QVariantMap> righeLette;
    QHash<QString, QVariantMap> righeCaricate;
    // The groups' positions as stored, by key: kept while they still give
    // the groups in the order of gruppi.
    QHash<QString, QVariant> posizioniGruppi;
    // The captions of a line's final price and food-cost boxes, as a refusal
    // names them (the column's name when empty).
    QString nomeFinale, nomePerc;
};

struct EsitoSalvataggio {
    bool salvato = false;
    QString id;                // the menu's id (new for a new menu or a copy)
    QString descrizione;       // as stored (a copy's name)
    bool nuovo = false;        // a new row (new menu or copy)
    bool tipoCambiato = false; // a stored menu whose type changed
    // Line node texts longer than the column, cut: node key -> the cut text.
    QList<QPair<QString, QString>> testiTagliati;
    // The lines as stored now and as the card gives them (the next save's
    // SchedaMenu::righeLette and righeCaricate), by line key.
    QHash<QString, QVariantMap> righeScritte;
    QHash<QString, QVariantMap> righeCalcolate;
    QHash<QString, QVariant> posizioniGruppi;
};

// The columns the save writes for each line node of the composition, by
// line key, from what the card holds (`testiTagliati` gets the texts cut to
// the column). Raises when a line node has no record.
QHash<QString, QVariantMap> ColonneRighe(const SchedaMenu& scheda, dao::Database db = G().DB,
                                         QList<QPair<QString, QString>>* testiTagliati = nullptr);

// Writes the menu, its groups and lines in one transaction of the
// database's workspace; a failure rolls back everything and shows message 17
// for a duplicate value, else the critical box "#001". A line's price or food
// cost its box would refuse (RegolaFinale, RegolaNumero::DoruVaze), other
// than as it was read, stops the save before anything is written, named with
// its line (1112). The required fields
// are the caller's (ControllaDati) to check first.
EsitoSalvataggio SaveMenu(const SchedaMenu& scheda, dao::Database db = G().DB);

// The stored money figure of a cost: through FormattaNumero and MascheraBase.
double ArrotondaMoneta(double valore);

// The covers of a menu: whole, at least one, three digits at most (the
// menu wizard's rule), so that the covers times any price a box takes stay
// figures the cost grid and the archive hold.
RegolaNumero RegolaCoperti();

// ---- deleting

// Deletes the menu with its groups and lines in one transaction; false,
// after the critical box "#002" and a rollback, when it fails. Quotes that
// name the menu are left as they are.
bool Delete(const QString& id, dao::Database db = G().DB);

} // namespace menus
