#pragma once
// The explosion of menus into product quantities: every line of every
// chosen menu, each menu for its stored covers, through its recipe, the
// recipe's ingredients and the base recipes nested in them (a queue, first
// in first out, any depth) down to products, adding up one total a product.
//
// Quantities are grams (thousandths of a counted product's unit without a
// reference weight; of a litre or a metre, unless the list buys it by the
// kilogram: Prodotto::pesatoNellaLista). For a
// recipe line of P portions from a recipe of N portions:
//   à la carte (weighing "1")   g / N x P
//   banquet (any other)         Int(Wb / Wp x g / N x P + 0.999), Wb and Wp
//                               the banquet and portion weights; without a
//                               banquet weight a banquet portion is a
//                               portion (Wb / Wp is 1)
// an ingredient of a base recipe first takes its share of the grams the
// recipe needs of the base product, Qb / Wo x g (Wo the base recipe's
// yield), and is then scaled the same way, not rounded; a product line
// counts QtaPorzione x P.
//
// The totals are kept in memory; the closing phase prices them and writes
// the work table once, so a stopped run leaves nothing half written.
//
// A stop (a record the walk needs is missing, a recipe whose batch cannot
// be shared out) ends the walk with a pending code whose message the
// closing phase shows; a failure (a missing value) raises dao::DaoError.
// Nothing divides by a figure that is not there: a recipe without portions,
// or a banquet weight without a portion weight, stops naming the recipe.
//
// A product whose card lacks what the list groups and prices it by (its
// type, its subtype, its name, the unit the list counts it in) is left out
// and named with what it lacks: older data and other kitchens' rows must
// not empty the list of every other product.

#include "lists/ArchivioLista.h"
#include "lists/Prezzatura.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lists {

// The words that stop a list at a recipe whose portion weight is below zero.
constexpr int MsgPorzioneNegativa = 1135;

// Why a walk stopped: the codes 1 to 9 and 11 of the list messages (51 to
// 59 and 61), 10 for an empty list (60), Ciclo for a circle of base
// recipes (650), SenzaPeso for a base recipe that weighs nothing, whose
// rows cannot be shared out over its weight (1107, naming it), and for a
// menu's recipe whose batch cannot be shared out over the menu's portions,
// naming it: SenzaPorzioni without portions (1123), BanchettoSenzaPorzione
// with a banquet weight and no portion weight to compare it with (1124),
// PorzioneNegativa with a portion weight below zero, a figure the recipe's
// card refuses (MsgPorzioneNegativa).
// PorzioneNulla with a banquet weight and a weight of its own that its
// portions share out into less than the card keeps, 0 (MsgPorzioneNulla,
// naming its portions too). PesoPorzioneIgnoto with a banquet weight and
// no portion weight of its own, the weight worked out from its rows not
// there for a row whose weight is not known (MsgPesoPorzioneIgnoto, naming
// that row's product too): counted as nothing, it would make every other
// row of the recipe many times too large.
struct Sospensione {
    static constexpr int Ciclo = 12;
    static constexpr int SenzaPeso = 13;
    static constexpr int SenzaPorzioni = 14;
    static constexpr int BanchettoSenzaPorzione = 15;
    static constexpr int PorzioneNegativa = 16;
    static constexpr int PorzioneNulla = 17;
    static constexpr int PesoPorzioneIgnoto = 18;
    int codice = 0;
    QString testo;
    double porzioni = 0;   // PorzioneNulla: the recipe's portions
    QString prodotto;      // PesoPorzioneIgnoto: the product whose weight is not known
};
// The words of a PorzioneNulla stop: the recipe and its portions.
constexpr int MsgPorzioneNulla = 1149;
// The words of a PesoPorzioneIgnoto stop: the recipe and the product.
constexpr int MsgPesoPorzioneIgnoto = 1209;

// One product of the list.
struct RigaProdotto {
    qint64 idProdotto = 0;
    QString idMenu;                    // the menu in which the product first occurred
    QString tipo, sottoTipo;           // Id_Tipo, Id_SottoTipo
    std::optional<QString> descrizioneT, descrizioneST;   // nullopt: no such type or subtype
    QString descrizioneP;
    QString codiceBarre;               // issue list
    double quantita = 0;               // the total, grams
    const Prodotto* prodotto = nullptr;
};

class Esplosione {
public:
    // scarico: the issue list (every product needs its extension row, which
    // gives the barcode). The pricing of scopo is tried on every product
    // where it is first met, so a product that cannot be priced fails there.
    Esplosione(ArchivioLista& archivio, bool scarico, Scopo scopo, const QString& mascheraBase);

    // Expands the menus of the chosen-menu list (MenuDellElenco) in order.
    // False on a stop (sospensione()). *idMenu takes the id of each menu as
    // it is expanded ("12").
    bool Esegui(const QStringList& menu, QString* idMenu = nullptr);

    const QVector<RigaProdotto>& righe() const { return m_righe; }
    double totaleCoperti() const { return m_coperti; }
    const Sospensione& sospensione() const { return m_sospensione; }
    // The products left out, each "name (what it lacks)", in the order met.
    const QStringList& incompleti() const { return m_testiIncompleti; }

private:
    struct Voce;                       // an entry of the base-recipe queue
    struct Linea;                      // what the line being expanded passes down

    bool menu(qint64 id, const QString& idMenu);
    bool lineaRicetta(const RigaMenu& riga, Linea& l);
    bool quotaRicetta(const Ricetta& r, const RigaMenu& riga, Linea& l);
    bool lineaProdotto(const RigaMenu& riga, Linea& l);
    bool coda(Linea& l);
    bool ferma(int codice, const QString& testo);
    bool estensione(const Prodotto& p);
    void accumula(const Prodotto& p, char genere, double g, const Linea& l);
    bool completo(const Prodotto& p);

    ArchivioLista& m_archivio;
    bool m_scarico;
    Scopo m_scopo;
    QString m_mascheraBase;
    QString m_idMenu;
    double m_coperti = 0;
    QVector<RigaProdotto> m_righe;
    QHash<qint64, int> m_indice;       // product id -> row
    Sospensione m_sospensione;
    QHash<qint64, bool> m_incompleti;  // product id -> already named
    QStringList m_testiIncompleti;
};

} // namespace lists
