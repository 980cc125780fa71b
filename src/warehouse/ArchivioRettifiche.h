#pragma once
// The store of the inventory adjustments: a counted stock per product, kept
// under a number, a date and a responsible person. Saving one sets each
// product's stock to the count and books the difference as a movement (a
// receipt when the stock goes up or stays, an issue when it goes down, which
// also uses the product's receipt lots). A stored adjustment is never changed
// or deleted. No window: the adjustment window hands an adjustment over and
// shows what comes back; tests drive it directly.
//
// The stock never drifts from the movements: each line books the count
// minus the stock stored when the save runs (read inside its transaction),
// so two lines of one product chain and a stock changed after the line was
// typed still reconciles; the line records that stock as the one it found.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace dao { class Database; class Workspace; }

struct RigaRettifica {
    QString descrizione;               // product, as shown
    QString codiceBarre;
    double giacenza = 0;               // the stock the line showed when typed
    QString unita;
    double nuovaGiacenza = 0;          // counted, purchase units, three decimals
    qint64 idProdotto = 0;
};

struct Rettifica {
    qint64 id = 0;                     // Id_Rettifica once stored
    QString numero;                    // as typed
    QString data;                      // dd/mm/yyyy as typed
    QString responsabile;              // description of T_RESPONSABILE
    QList<RigaRettifica> righe;
};

// A stored adjustment as the list of stored ones shows it.
struct VoceRettifica {
    qint64 id = 0;
    QString numero;
    QDate data;
    QString responsabile;              // "" when the person was deleted
};

enum class CampoRettifica { Nessuno, Numero, Data, Responsabile, Prodotto, Riga };

struct EsitoRettifica {
    enum Tipo { Riuscito, Rifiutato, Fallito };
    Tipo tipo = Riuscito;
    CampoRettifica campo = CampoRettifica::Nessuno;
    int riga = -1;                     // the line concerned, from 0
    int messaggio = 0;                 // the code shown
    explicit operator bool() const { return tipo == Riuscito; }
};

class ArchivioRettifiche {
public:
    ArchivioRettifiche();              // on the program's archive
    ArchivioRettifiche(dao::Database& db, dao::Workspace& ws);

    // Stores the adjustment as a new one. Every check runs first (header,
    // lines, responsible stored, each line's product and count, the number
    // not stored yet), each refusal shown; then one transaction: header,
    // lines, stock, movements and lots, retried while the archive is busy
    // and rolled back whole on any failure (the error box shown). On success
    // r.id holds the new id; otherwise r is as it was.
    EsitoRettifica SalvaDati(Rettifica& r);

    // The number is stored already (the archive compares without regard to
    // case): message 131 shown, true.
    bool CampiUnivoci(const QString& numero);

    // Every stored adjustment, also those whose responsible was deleted.
    QList<VoceRettifica> Elenco();
    // The header and the lines of a stored adjustment, in the order they
    // were written; a line whose product lost its stock row or its unit
    // still shows. Nothing when the id is not stored.
    std::optional<VoceRettifica> Carica(qint64 id, QList<RigaRettifica>* righe);

private:
    dao::Database& m_db;
    dao::Workspace& m_ws;
};
