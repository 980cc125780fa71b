#pragma once
// The recipe export: chosen recipes of the archive, each with everything
// needed to rebuild it elsewhere (ingredient lines and their products, group
// titles, method, photo, classification, the suggested wine's product, and
// every base recipe it reaches, however deep) into the exchange database of
// the work folder, then the package in the exchange folder.
//
//     EsportazioneRicette e({foto, aggiungi});
//     if (e.CreaArchivioScambio()) {
//         int n = 0;
//         for (...) n += e.EsportaRicetta(id, nome);
//         if (n > 0) e.CreaPacchettoScambio();
//     }
//
// The exchange database's writes run on a workspace of their own
// ("WSExport"), never on the archive's; a recipe and the base recipes it
// reaches are one transaction there. The export computes nothing: values
// travel as the archive stores them.

#include "platform/dao/dao.h"
#include "platform/zip/Zip.h"
#include "services/Globali.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace scambio {

struct OpzioniEsportazione {
    bool foto = false;        // "Esporta anche le fotografie associate"
    bool aggiungi = false;    // "Aggiungi le ricette all'esportazione precedente"
};

class EsportazioneRicette {
public:
    explicit EsportazioneRicette(const OpzioniEsportazione& opzioni, dao::Database archivio = G().DB);
    ~EsportazioneRicette();

    // Creates the exchange database anew in the work folder (or, adding to
    // the previous export, opens the one there). False after a failure it
    // has shown (entry 214).
    bool CreaArchivioScambio();

    // Copies recipe `id` with its dependants and the base recipes it
    // reaches, in one transaction. True when the recipe is in the exchange
    // database afterwards (copied now or already there); false after a
    // failure it has shown (entry 215 before the transaction, 216 with
    // `nome` inside it: nothing of the recipe stays).
    bool EsportaRicetta(qint64 id, const QString& nome);

    // Closes the exchange database and writes the package of every file of
    // the work folder into the exchange folder (a removable-media drive
    // stands for its folder). True on success. Shows nothing: the caller
    // reads EsitoZip().
    bool CreaPacchettoScambio();

    const archiviozip::Esito& EsitoZip() const { return m_esitoZip; }
    // The package written (or to be written); "" when no folder was given.
    QString PercorsoPacchetto() const { return m_percorsoPacchetto; }
    dao::Database DbEsporta() const { return m_dbEsporta; }
    // The recipes the package holds, base recipes included (read as the
    // package is made).
    int RicettePacchetto() const { return m_ricettePacchetto; }
    // The package was not written because no exchange folder is set.
    bool SenzaCartella() const { return m_senzaCartella; }

    // Tests: called before each write inside a recipe's transaction with a
    // count of the writes so far; it may raise to force a failure there.
    std::function<void(int)> PassoScrittura;

private:
    void CopiaRicetta(qint64 id, QStringList& inSospeso);
    // Refuses (raising NomeAmbiguo) a package holding two recipes or two
    // products of one name under the names' rule, naming them all.
    void ControllaNomiPacchetto();
    void CopiaProdotto(const QVariant& idProdotto, QStringList* inSospeso);
    bool ProdottoPresente(const QVariant& idProdotto);
    bool RicettaPresente(qint64 id);
    void Inserisci(const QString& tabella, const dao::Recordset& rs, const QStringList& colonne);
    void Scrittura();
    // Closes the exchange database and remembers it as written by this run.
    void ChiudiScambio();

    OpzioniEsportazione m_opzioni;
    dao::Database m_archivio;
    dao::Workspace m_wsEsporta{QStringLiteral("WSExport")};
    dao::Database m_dbEsporta;
    archiviozip::Esito m_esitoZip;
    QString m_percorsoPacchetto;
    int m_scritture = 0;
    int m_ricettePacchetto = 0;
    bool m_senzaCartella = false;
};

struct RicettaDaEsportare {
    qint64 id = 0;
    QString nome;
};

// The recipes a list offers: with the key "RICETTE" the selected recipe node
// of a keyed tree (none for the root or a course), with "RICERCA" every item
// of a keyed list in list order; the id is the key without its first
// character. Any other key or control gives none.
QList<RicettaDaEsportare> RicetteDellaLista(QWidget* lista, const QString& chiave);

// The summary box of a written package: the recipes exported, the recipes
// the package holds when base recipes came along (or a previous export was
// added to), and the package's file.
QString TestoEsportazioneCompletata(int esportate, int nelPacchetto, const QString& pacchetto);

// One export of the recipes, with the status texts, the hourglass, the
// summary box (217, the count, 218) and the failure boxes. Returns the
// number of recipes exported (0 when none: no package is written).
int EsportaRicetteSelezionate(const QList<RicettaDaEsportare>& ricette, const OpzioniEsportazione& opzioni);
// The same for a list control and the active-window key.
int EsportaRicetteSelezionate(QWidget* lista, const QString& chiave, const OpzioniEsportazione& opzioni);

} // namespace scambio
