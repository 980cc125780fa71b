#pragma once
// The open menu as the menu editor holds it in memory until it is saved:
// the line records (RigheMenu), the list of line keys that guards against a
// line added twice (lstCodici) and the group keys in display order
// (lstGruppi). The composition tree of the window holds the groups and lines
// as nodes; this model holds what the nodes do not: the figures of each line.
//
// A line is known by its kind and its number: recipe 4 and product 4 are
// two lines of one menu. Every line node of the tree has the line's key
// (ChiaveRiga), exactly one record here with that key and one entry of that
// key in lstCodici.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace menus {

// The key of a menu line: "R" & id for a recipe, "P" & id for a product
// (any kind but "R" is a product line, as the costing reads it). The
// composition tree, lstCodici and the line records all use it, and so does
// whatever else holds a menu's lines side by side.
QString ChiaveRiga(const QString& tipo, const QString& id);
// The id of a line key (the number after the kind letter).
QString IdChiaveRiga(const QString& chiave);

// One line of the open menu.
struct RigaMenu {
    QString Codice;            // recipe id (Tipo "R") or product id ("P"), as text
    QString Descrizione;
    qint32 Porzioni = 0;       // portions of the line (banquet menus)
    qint16 Grammatura = 0;     // 1 à la carte serving, 2 banquet serving, 0 none
    qint32 CopertiSpesa = 0;   // covers of the line for the shopping list (à la carte menus)
    double Perc = 0;           // food-cost percentage of an à la carte line
    double Finale = 0;         // final selling price of an à la carte line
    QString Tipo;              // "R" recipe, "P" product
    QString Chiave() const { return ChiaveRiga(Tipo, Codice); }
};

// The values a new record takes (MostraRiga mode 1), as texts: a value left
// out takes the menu's default.
struct NuovaRiga {
    QString descrizione;
    QString tipo;
    std::optional<QString> porzioni;       // read up to the first non-digit, rounded half to even
    std::optional<QString> grammatura;     // "1" or "2"
    std::optional<QString> copertiSpesa;   // as porzioni
    std::optional<QString> perc;           // regional number; "" counts 0
    std::optional<QString> finale;         // regional number; one that is no number leaves 0
};

// What the line detail panel holds (MostraRiga modes 2 and 3).
struct PannelloRiga {
    QString porzioni;          // txtP
    int grammatura = 0;        // optGramR: 1, 2, or 0 for neither
    QString copertiSpesa;      // txtCp
    QString perc;              // txtPerc
    QString finale;            // txtFinale
};

// What the header of the menu gives the defaults: the covers box as typed
// and the menu's grammage option (1, 2, or 0 when neither is chosen).
struct DefaultRiga {
    QString coperti;
    int grammaturaMenu = 0;
};

class RigheMenu {
public:
    RigheMenu() { Azzera(); }

    // Back to the single placeholder element 0.
    void Azzera();

    // Elements 0 (the placeholder, never a line) to UBound.
    int UBound() const { return int(m_righe.size()) - 1; }
    const RigaMenu& operator[](int i) const { return m_righe[i]; }
    RigaMenu& operator[](int i) { return m_righe[i]; }

    // Every operation below finds its line by the line's key (ChiaveRiga).
    // The element holding that line (1 to UBound), -1 for none.
    int Trova(const QString& chiave) const;
    const RigaMenu* Riga(const QString& chiave) const;
    RigaMenu* Riga(const QString& chiave);

    // MostraRiga mode 1: a new record at the end, for the id `codice` of
    // the kind valori.tipo.
    void Aggiungi(const QString& codice, const NuovaRiga& valori, const DefaultRiga& menu);
    // MostraRiga mode 3: the detail panel's boxes back into the line. Each
    // text is a regional number (an empty box counts 0, portions and covers
    // rounded half to even); a text that is no number leaves its field as it
    // was. False when the line is not there.
    bool Memorizza(const QString& chiave, const PannelloRiga& pannello);
    // MostraRiga mode 4: a new description; false when the line is not there.
    bool Rinomina(const QString& chiave, const QString& descrizione);
    // MostraRiga mode 5: the last record takes the removed one's place (the
    // records keep no order); false when the line is not there.
    bool Rimuovi(const QString& chiave);

    // One field of the line as text: "PORZ", "GRAM", "C_P" whole numbers,
    // "PERC" and "FINA" regional numbers, "TIPO" as it is; "" for a line or
    // a field name that is not there.
    QString GetInfo(const QString& chiave, const QString& campo) const;

private:
    QVector<RigaMenu> m_righe;
};

// The open menu: its line records and the two hidden lists.
class ModelloMenu {
public:
    RigheMenu righe;
    QStringList lstCodici;     // the key of every line (ChiaveRiga)
    QStringList lstGruppi;     // group keys in display order

    // Empties the model for a menu being prepared or loaded.
    void Azzera();

    // lstCodici: mode 1 true when an entry equals the code; mode 2 removes
    // every equal entry and answers false; any other mode false.
    bool EsisteCodice(const QString& codice, int modo);

    // lstGruppi: mode 1 inserts the key at `posizione` when that is not 0
    // and not past the list's count, else appends it; mode 2 sets
    // `posizione` to the key's index (the count when absent); mode 5 removes
    // the entry at `posizione`.
    void AggiornaListaGruppi(const QString& chiave, int modo, int& posizione);
};

// The code of a group the user adds: 10 more than the largest number found
// in any node key of the composition tree (groups and lines, first character
// left out), at least three digits ("010" for an empty tree).
QString NuovoCodiceGruppo(const QStringList& chiaviNodi);

// Whether lines may be added: a type chosen, the covers box not empty (a
// blank counts as filled) and a grammage option chosen.
bool ControlloInsRicette(bool tipoScelto, const QString& coperti, int grammatura);

} // namespace menus
