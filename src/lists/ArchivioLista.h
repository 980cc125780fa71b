#pragma once
// What the list computation reads of the archive: menus with their lines,
// recipes with their ingredients, products with their extension row, the
// product types and subtypes and the units of measure.
//
// Each record is read once per computation and kept: a base recipe met by a
// hundred lines is read once. Precarica reads what a run needs in a few
// queries of many keys each; a record asked for later is read then. The values a step needs are read from
// the field texts the way the list reads them (Letture.h) when the record
// is read; a reading that fails is kept and fails where the walk uses it,
// so a record the walk never uses cannot stop it.

#include "lists/Prezzatura.h"
#include "platform/dao/dao.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <exception>
#include <memory>
#include <optional>

namespace lists {

// A number read from a field, or the failure of that reading, raised where
// the value is used.
class Lettura {
public:
    Lettura() = default;
    static Lettura di(double valore) { Lettura l; l.m_valore = valore; return l; }
    template <class F>
    static Lettura da(F&& leggi)
    {
        Lettura l;
        try {
            l.m_valore = leggi();
        } catch (const dao::DaoError&) {
            // kept whole: a value that is no number keeps the words that
            // name its record and column (costing::NumeroNonLeggibile)
            l.m_errore = std::current_exception();
        }
        return l;
    }
    double valore() const;             // raises the reading's failure
    bool riuscita() const { return !m_errore; }

private:
    double m_valore = 0;
    std::exception_ptr m_errore;
};

// A text read directly from a field: Null fails where it is used.
struct TestoDiretto {
    std::optional<QString> testo;
    QString valore() const;            // raises "Invalid use of Null" (94) for Null
};

struct RigaMenu {
    double id = 0;                     // Id_Ricetta: a recipe id (kind "R") or a product id ("P")
    double porzioni = 0;               // Porzioni_Coperti as a whole number; 0: the menu's covers
    QString grammatura;                // GrammaturaUsata; "" reads "1"
    QString tipo;                      // "R", "P" (exactly); anything else adds nothing
    QString descrizione;
};

struct MenuLista {
    Lettura coperti;                   // Coperti by its leading number (0 not yet made 1); a
                                       // text with none ("tanti") fails, naming the menu
    QString descrizione;
    QVector<RigaMenu> righe;
};

struct Ingrediente {
    QString testoIdProdotto;           // Id_Prodotto as text, for the messages
    Lettura idProdotto;                // Id_Prodotto read directly, whole
    Lettura grammiDiretti;             // Quantita read directly x 1000
    Lettura grammiBase;                // grams queued for a base recipe of a recipe line:
                                       // Quantita x 1000 in whole grams
    Lettura grammiAnnidati;            // the same one level down: Quantita x 1000 by its
                                       // leading number (whole grams under a decimal comma)
};

struct Ricetta {
    QString descrizione;               // Descrizione as text, for the messages
    double porzioni = 0;               // Porzioni as a whole number
    Lettura pesoBanchetto;             // PesoBanchetto, empty 0 (0: none, a banquet portion is a portion)
    Lettura pesoPorzione;              // PesoPorzione; empty or 0: the weight the cost engine serves
    // Without a portion weight of its own, the product of the first row
    // whose weight is not known: the weight served is then not there.
    QString prodottoSenzaPeso;
    // The base recipe's weight as the cost engine reads it
    // (costing::PesoRicettaBase): PesoOttenuto by its leading number when
    // above 0, else QtaImpiegata so read when above 0; none without either.
    std::optional<double> pesoBase;
    QVector<Ingrediente> ingredienti;
};

struct Prodotto {
    qint64 id = 0;
    QString idBase;                    // Id_Base text: the base recipe the product stands for
    std::optional<qint64> ricettaBase; // that id as a whole number, when it is one
    TestoDiretto tipo, sottoTipo, descrizione;
    QString testoDescrizione;          // Descrizione as text ("" for Null), for the messages
    QString unita;                     // Id_UnitaMisura (recipe unit)
    Lettura pesoRiferimento;           // PesoRiferimento, empty 0
    bool senzaQtaPorzione = false;     // its QtaPorzione text is empty
    Lettura qtaPorzione;               // QtaPorzione read directly
    // For the pricing.
    QString unitaAcquisto;             // Id_UnitaMisuraAcq
    std::optional<double> prezzo, qtaContenuta, pesoRiferimentoValore;
    // Issue list: the extension row.
    bool estensione = false;
    QString codiceBarre;

    DatiPrezzo datiPrezzo(Scopo scopo, const QString& tipoProdotto) const;
    // Counted in a recipe unit other than the kilogram without a reference
    // weight (empty or 0): its quantities stay thousandths of that unit, the
    // pieces of the recipe, instead of weighing nothing.
    bool contatoSenzaPeso() const;
    // Whether the list counts the product's recipe units by their weight,
    // in grams: a counted unit with a reference weight always; a litre or a
    // metre only where the list buys it by the kilogram (a litre weighs its
    // reference weight). Otherwise a litre or a metre stays in thousandths
    // of itself: a cook buys and issues the volume the recipes need.
    bool pesatoNellaLista(Scopo scopo) const;
};

class ArchivioLista {
public:
    // Opens the tables it seeks on (Prodotti_Ext only for the issue list).
    ArchivioLista(dao::Database db, bool conEstensione);
    ~ArchivioLista();
    ArchivioLista(const ArchivioLista&) = delete;
    ArchivioLista& operator=(const ArchivioLista&) = delete;

    // Reads at once, level by level, what the walk over these menus needs:
    // the menus and their lines, the recipes, their ingredients' products,
    // the base recipes those stand for, and so on down. The walk then reads
    // nothing more (a record it asks for that was not read is read then).
    void Precarica(const QVector<qint64>& menu);

    // Null when the archive has no such record.
    const MenuLista* menu(qint64 id);
    const Ricetta* ricetta(qint64 id);
    const Prodotto* prodotto(qint64 id);
    // The description of a type or subtype; nullopt when there is none.
    std::optional<QString> descrizioneTipo(const QString& tipo);
    std::optional<QString> descrizioneSottoTipo(const QString& tipo, const QString& sottoTipo);
    const UnitaMisura* unita(const QString& codice);

    // Records read from the archive so far (each once).
    int letture() const { return m_letture; }

private:
    void caricaMenu(const QVector<qint64>& ids);
    void caricaRicette(const QVector<qint64>& ids);
    void caricaProdotti(const QVector<qint64>& ids);

    struct Tabelle;
    std::unique_ptr<Tabelle> m_t;
    QHash<qint64, std::shared_ptr<MenuLista>> m_menu;           // null: not found
    QHash<qint64, std::shared_ptr<Ricetta>> m_ricette;
    QHash<qint64, std::shared_ptr<Prodotto>> m_prodotti;
    QHash<QString, std::optional<QString>> m_tipi;
    QHash<QString, std::optional<QString>> m_sottoTipi;          // type + "\n" + subtype
    QHash<QString, std::optional<UnitaMisura>> m_unita;
    int m_letture = 0;
};

} // namespace lists
