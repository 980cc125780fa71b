#pragma once
// The ingredient list of a recipe: product rows and group-title rows in the
// order of the recipe. One model holds them; the window's list view
// (ListView1) and its parallel code list (lstCodici) are views of it, kept in
// step by VistaIngredienti, so whoever loads, edits, moves or saves rows works
// on the model and never on the two controls one by one.
//
// Rows are numbered from 1 (row i of the list view, entry i - 1 of the code
// list).

#include "costing/UnitaRiga.h"

#include <QObject>
#include <optional>
#include <QString>
#include <QVariant>
#include <QVector>

class QListWidget;
namespace widgets { class KeyedList; }

struct RigaIngrediente {
    QString tag;            // "P" product row, "T" group title
    QString chiave;         // "0002I57" (counter, "I", product id) or "T004"
    QString codice;         // code-list entry: "I57", or the title's key
    QString testo;          // the product's description or the title
    QString quantita;       // column 2: the quantity as shown
    QString sigla;          // column 3: the unit symbol as shown
    QString unita;          // the product's recipe unit code ("010", "040" pieces, ...)
    QString sigla1, sigla2; // that unit's two symbols (T_UnitaMisura)
    // The quantity the row holds, in the product's recipe unit, as the save
    // stores it: the figure every reader takes (the text only shows it).
    // Empty for a row built from its text alone (see QuantitaRiga).
    std::optional<double> valore;
    QString percentuale;    // column 4: share of the gross weight, two decimals
    QString costo;          // column 5: the row cost as shown

    // What the row showed when it was read from the archive, with the stored
    // values behind it: while a text is unchanged the save writes back the
    // stored value, so loading and saving a recipe changes no quantity by the
    // rounding of the display.
    bool letta = false;     // the row comes from the archive
    QString quantitaMostrata;
    QVariant quantitaLetta;
    QString percentualeMostrata;
    QVariant percentualeLetta;
    // The archive held no figure for the row's quantity (empty, or a text
    // that is no number, which another tool or an older version may leave):
    // the row shows none and the recipe has no cost until one is typed.
    bool quantitaIgnota = false;

    bool prodotto() const { return tag == QLatin1String("P"); }
    bool titolo() const { return tag == QLatin1String("T"); }
    // A product row read without a quantity and still as read: it weighs
    // and costs nothing the recipe's cost could count.
    bool senzaQuantita() const { return prodotto() && quantitaIgnota && quantita == quantitaMostrata; }
    // The product id of a product row: the code from its second character.
    QString idProdotto() const { return codice.mid(1); }
    // The row's unit (costing::UnitaRiga: how it is shown and stored).
    costing::UnitaRiga unitaRiga() const { return {unita, sigla1, sigla2}; }
    // A row counted in whole pieces (unit "040").
    bool pezzi() const { return unitaRiga().pezzi(); }
    // Sets the row's quantity (in the recipe unit) and the text and symbol
    // that show it in unit mode `um`.
    void impostaValore(double quantita, int um);
    // Only the unit symbol, as unit mode `um` shows it.
    void impostaSigla(int um);
};

class RigheIngredienti : public QObject {
    Q_OBJECT
public:
    explicit RigheIngredienti(QObject* parent = nullptr) : QObject(parent) {}

    int conta() const { return int(m_righe.size()); }
    // Row i, from 1. An index out of range raises widgets::ControlError
    // InvalidIndex, as the list view does.
    const RigaIngrediente& riga(int indice) const;
    const QVector<RigaIngrediente>& righe() const { return m_righe; }
    // The row of that key, 0 when none.
    int indiceDi(const QString& chiave) const;
    bool haProdotti() const;

    // Changes. A key already in the list raises widgets::ControlError
    // KeyNotUnique; an index out of range InvalidIndex.
    void svuota();
    void imposta(const QVector<RigaIngrediente>& righe);
    void aggiungi(const RigaIngrediente& riga);                 // at the end
    void inserisci(int indice, const RigaIngrediente& riga);    // before row `indice`; conta()+1 appends
    void sostituisci(int indice, const RigaIngrediente& riga);
    void rimuovi(int indice);
    void sposta(int da, int a);                                 // the row ends at index `a`
    // One column of a row (a percentage or cost written by the calculation).
    void impostaPercentuale(int indice, const QString& testo);
    void impostaCosto(int indice, const QString& testo);
    // The row's quantity (in the recipe unit), shown in unit mode `um`;
    // with `testo` shown so instead (the rescale's plain digits).
    void impostaQuantita(int indice, double quantita, int um, const QString& testo = QString());

    // The occurrence counter for a new row of that product ("0001" for the
    // first): one more than the counter of the last row of the product in
    // list order, and the next free one when rows moved so that this counter
    // is taken already.
    QString ProssimaChiave(const QString& idProdotto) const;
    // The key of a new group title at `posizione`: "T" and the position as
    // three digits ("T004"), or, when the list holds that key already (a
    // title loaded with the recipe keeps its saved position), the first
    // free "T004.2", "T004.3", ... as the loading gives them.
    QString ChiaveTitolo(int posizione) const;

signals:
    void azzerate();                 // every row changed (cleared or replaced)
    void inserita(int indice);
    void rimossa(int indice);
    void modificata(int indice);

private:
    void controllaIndice(int indice, int massimo) const;
    void controllaChiave(const QString& chiave, int tranne = 0) const;
    QVector<RigaIngrediente> m_righe;
};

// Keeps the list view and the code list showing the model: every change of
// the model is carried into both controls at the same place.
class VistaIngredienti : public QObject {
    Q_OBJECT
public:
    VistaIngredienti(RigheIngredienti* righe, widgets::KeyedList* lista, QListWidget* codici,
                     QObject* parent = nullptr);

    // Rebuilds both controls from the model.
    void ridisegna();

private:
    void inserita(int indice);
    void rimossa(int indice);
    void modificata(int indice);

    RigheIngredienti* m_righe;
    widgets::KeyedList* m_lista;
    QListWidget* m_codici;
};
