#include "exchange/Esportazione.h"

#include "exchange/Importazione.h"
#include "exchange/PacchettoScambio.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "recipes/ArchivioRicette.h"
#include "services/ChiaveRecord.h"
#include "services/Clessidra.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/MessaggiZip.h"
#include "services/NomiArchivio.h"
#include "services/SupportoRimovibile.h"
#include "services/Riprova.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace scambio {

namespace {

constexpr int kAnnullato = -1;   // the user gave up choosing the media folder


// The exchange database is a work file rebuilt by the next export: its
// commits need not wait for the disk (a crash loses only the export in hand).
void Provvisorio(dao::Database& db)
{
    sqlite3_exec(db.handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
}

QString Segnaposti(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
}

QString Elenco(const QString& tabella, const QStringList& colonne)
{
    QStringList q;
    for (const QString& c : colonne)
        q << tabella + QLatin1Char('.') + c;
    return q.join(QStringLiteral(", "));
}

bool Vuoto(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

EsportazioneRicette::EsportazioneRicette(const OpzioniEsportazione& opzioni, dao::Database archivio)
    : m_opzioni(opzioni)
    , m_archivio(archivio)
{
}

EsportazioneRicette::~EsportazioneRicette()
{
    ChiudiScambio();
    m_wsEsporta.Close();
}

void EsportazioneRicette::ChiudiScambio()
{
    if (!m_dbEsporta.isOpen())
        return;
    const QString percorso = m_dbEsporta.Name();
    m_dbEsporta.Close();
    RicordaDatabaseScritto(percorso);
}

bool EsportazioneRicette::CreaArchivioScambio()
{
    Clessidra clessidra;
    MostraStato(QStringLiteral("194"), true);
    bool ok = true;
    try {
        if (m_dbEsporta.isOpen())
            m_dbEsporta.Close();
        QDir().mkpath(CartellaLavoro());
        const QString percorso = PercorsoDatabaseScambio();
        if (m_opzioni.aggiungi) {
            // The tables found there are used as they are. Nothing there (no
            // export yet, or a refused package emptied the work folder): the
            // user is told in words what to do instead.
            if (!QFileInfo::exists(percorso) && !QFileInfo(percorso).isSymLink()) {
                MostraStato(QString(), false);
                MostraBoxSemplice(TestoMessaggio(214) + QStringLiteral("\r\n") + TestoMessaggio(946));
                return false;
            }
            // Opened for writing only when this program wrote it in this
            // run, and never with a journal beside it: the engine would
            // roll a stranger's journal back, deleting what it names.
            if (!DatabaseScrittoQui(percorso) || HaGiornale(percorso)) {
                MostraStato(QString(), false);
                MostraBoxSemplice(TestoMessaggio(214) + QStringLiteral("\r\n") + TestoMessaggio(932));
                return false;
            }
            m_dbEsporta = m_wsEsporta.OpenDatabase(percorso, PasswordScambio());
            Provvisorio(m_dbEsporta);
        } else {
            // A journal left beside the old file is no journal of the new one.
            for (const QString& f : QStringList{percorso} + FileDiGiornale(percorso))
                if ((QFileInfo::exists(f) || QFileInfo(f).isSymLink()) && !QFile::remove(f))
                    throw dao::DaoError(75, QStringLiteral("Path/File access error"));
            m_dbEsporta = m_wsEsporta.CreateDatabase(percorso, PasswordScambio());
            Provvisorio(m_dbEsporta);
            CreaTabelleScambio(m_dbEsporta, m_archivio, percorso);
        }
    } catch (const std::exception& e) {
        const ErroreLetto err = LeggiErrore(e);
        if (m_dbEsporta.isOpen())
            m_dbEsporta.Close();
        MostraBoxSemplice(TestoMessaggio(214) + QStringLiteral("\r\n") + QString::number(err.numero)
                    + QStringLiteral("\r\n") + DescrizioneErrore(err.numero, err.descrizione));
        ok = false;
    }
    MostraStato(QString(), false);
    return ok;
}

void EsportazioneRicette::Scrittura()
{
    ++m_scritture;
    if (PassoScrittura)
        PassoScrittura(m_scritture);
}

void EsportazioneRicette::Inserisci(const QString& tabella, const dao::Recordset& rs, const QStringList& colonne)
{
    Scrittura();
    QVariantList valori;
    valori.reserve(colonne.size());
    for (const QString& c : colonne)
        valori << rs.Fields(c).Value();
    m_dbEsporta.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabella, colonne.join(QStringLiteral(", ")), Segnaposti(int(colonne.size()))),
                        valori, dao::dbFailOnError);
}

bool EsportazioneRicette::RicettaPresente(qint64 id)
{
    dao::Recordset rs = m_dbEsporta.OpenRecordset(QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Id_Ricetta = ?"),
                                                  {id}, dao::dbOpenSnapshot);
    return !rs.Eof();
}

bool EsportazioneRicette::ProdottoPresente(const QVariant& idProdotto)
{
    dao::Recordset rs = m_dbEsporta.OpenRecordset(
        QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"), {idProdotto}, dao::dbOpenSnapshot);
    return !rs.Eof();
}

// A product with its stock row when it has one; a product without it
// travels too, so the line that names it is rebuilt on import. A product
// standing for a base recipe queues that recipe.
void EsportazioneRicette::CopiaProdotto(const QVariant& idProdotto, QStringList* inSospeso)
{
    if (idProdotto.isNull() || ProdottoPresente(idProdotto))
        return;
    const TabellaScambio& prodotti = Tabella(QStringLiteral("Prodotti"));
    dao::Recordset p = m_archivio.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Prodotti WHERE Id_Prodotto = ?").arg(Elenco(QStringLiteral("Prodotti"), prodotti.colonne)),
        {idProdotto}, dao::dbOpenSnapshot);
    if (p.Eof())
        return;
    Inserisci(QStringLiteral("Prodotti"), p, prodotti.colonne);
    const TabellaScambio& ext = Tabella(QStringLiteral("Prodotti_Ext"));
    dao::Recordset x = m_archivio.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?").arg(Elenco(QStringLiteral("Prodotti_Ext"), ext.colonne)),
        {idProdotto}, dao::dbOpenSnapshot);
    if (!x.Eof())
        Inserisci(QStringLiteral("Prodotti_Ext"), x, ext.colonne);
    const QVariant base = p.Fields(QStringLiteral("Id_Base")).Value();
    if (inSospeso && !Vuoto(base))
        inSospeso->append(base.toString());
}

void EsportazioneRicette::CopiaRicetta(qint64 id, QStringList& inSospeso)
{
    // a. the recipe
    const TabellaScambio& ricette = Tabella(QStringLiteral("Ricette"));
    dao::Recordset r = m_archivio.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?").arg(Elenco(QStringLiteral("Ricette"), ricette.colonne)),
        {id}, dao::dbOpenSnapshot);
    if (r.Eof())
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
    Inserisci(QStringLiteral("Ricette"), r, ricette.colonne);

    // b. the lines whose product exists, with their products
    const TabellaScambio& ingredienti = Tabella(QStringLiteral("Ingredienti"));
    dao::Recordset righe = m_archivio.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Ingredienti, Prodotti WHERE Ingredienti.Id_Ricetta = ? "
                       "AND Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto ORDER BY Ingredienti.Id_Ingrediente")
            .arg(Elenco(QStringLiteral("Ingredienti"), ingredienti.colonne)),
        {id}, dao::dbOpenSnapshot);
    for (; !righe.Eof(); righe.MoveNext()) {
        Inserisci(QStringLiteral("Ingredienti"), righe, ingredienti.colonne);
        CopiaProdotto(righe.Fields(QStringLiteral("Id_Prodotto")).Value(), &inSospeso);
    }

    // The suggested wine's product travels, so the import can name it.
    const QVariant vino = r.Fields(QStringLiteral("VinoConsigliato")).Value();
    if (!vino.isNull() && vino.toLongLong() != 0)
        CopiaProdotto(vino, &inSospeso);

    auto primaRiga = [&](const QString& tabella) {
        const TabellaScambio& t = Tabella(tabella);
        return m_archivio.OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE Id_Ricetta = ? ORDER BY %3")
                .arg(Elenco(tabella, t.colonne), tabella, t.chiave),
            {id}, dao::dbOpenSnapshot);
    };

    // c. the method; a recipe without one (older or imported data) travels
    // without it, as the import takes it.
    dao::Recordset metodo = primaRiga(QStringLiteral("Esecuzioni"));
    if (!metodo.Eof())
        Inserisci(QStringLiteral("Esecuzioni"), metodo, Tabella(QStringLiteral("Esecuzioni")).colonne);

    // d. the photo row, and the file when asked for; none without a row
    dao::Recordset foto = primaRiga(QStringLiteral("Fotografie"));
    if (!foto.Eof() && m_opzioni.foto) {
        Inserisci(QStringLiteral("Fotografie"), foto, Tabella(QStringLiteral("Fotografie")).colonne);
        const QString cartella = ValoreCampo(foto.Fields(QStringLiteral("PathFile")));
        const QString nome = ValoreCampo(foto.Fields(QStringLiteral("NomeFile")));
        // Only a photo of the images folder travels: a row naming another
        // folder, a folder but no file, or a name that is no photo file
        // copies nothing.
        if (!cartella.trimmed().isEmpty()) {
            const QString sorgente = FotoNellaCartellaImmagini(cartella, nome);
            if (!sorgente.isEmpty()) {
                const QString copia = CartellaLavoro() + nome;
                if (QFileInfo::exists(copia) || QFileInfo(copia).isSymLink()) {
                    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
                    QFile::remove(copia);
                }
                if (!QFile::copy(sorgente, copia))
                    throw dao::DaoError(75, QStringLiteral("Path/File access error: %1").arg(nome));
            }
        }
    } else if (!foto.Eof()) {
        Scrittura();
        m_dbEsporta.Execute(QStringLiteral("INSERT INTO Fotografie (Id_Fotografia, Id_Ricetta) VALUES (?, ?)"),
                            {foto.Fields(QStringLiteral("Id_Fotografia")).Value(), id}, dao::dbFailOnError);
    }

    // e. the classification, which the recipe cannot do without
    dao::Recordset classe = primaRiga(QStringLiteral("Classificazioni"));
    if (classe.Eof())
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
    Inserisci(QStringLiteral("Classificazioni"), classe, Tabella(QStringLiteral("Classificazioni")).colonne);

    // f. a base recipe's own product
    if (ValoreCampo(classe.Fields(QStringLiteral("Id_Portata"))) == QLatin1String("200")) {
        dao::Recordset p = m_archivio.OpenRecordset(
            QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ? ORDER BY Id_Prodotto"),
            {QString::number(id)}, dao::dbOpenSnapshot);
        if (!p.Eof())
            CopiaProdotto(p.Fields(0).Value(), nullptr);
    }

    // g. the group titles
    const TabellaScambio& titoli = Tabella(QStringLiteral("Ingredienti_T"));
    dao::Recordset t = m_archivio.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Id_Titolo")
            .arg(Elenco(QStringLiteral("Ingredienti_T"), titoli.colonne)),
        {id}, dao::dbOpenSnapshot);
    for (; !t.Eof(); t.MoveNext())
        Inserisci(QStringLiteral("Ingredienti_T"), t, titoli.colonne);
}

bool EsportazioneRicette::EsportaRicetta(qint64 id, const QString& nome)
{
    try {
        if (!m_dbEsporta.isOpen())
            throw dao::DaoError(dao::err::NotOpen, QStringLiteral("Object invalid or no longer set."));
        if (RicettaPresente(id))
            return true;
    } catch (const std::exception& e) {
        const ErroreLetto err = LeggiErrore(e);
        MostraBoxSemplice(TestoMessaggio(215) + QStringLiteral("\r\n") + QString::number(err.numero)
                    + QStringLiteral("\r\n") + DescrizioneErrore(err.numero, err.descrizione));
        return false;
    }

    TransazioneRiprovata transazione(m_wsEsporta, 0);
    try {
        transazione.inizia();
        QStringList inSospeso;
        QSet<qint64> copiate;
        qint64 corrente = id;
        for (;;) {
            // A recipe the recipe window refuses to open (numbered beyond
            // the archive's numbering, or naming such a product) travels by
            // no route: asked for, or brought along as a base.
            if (ChiaveFuoriNumerazione(QString::number(corrente)))
                throw ChiaveRifiutata(TestoMessaggio(958), QString::number(corrente));
            if (const QString prodotto = ProdottoFuoriNumerazione(m_archivio, corrente); !prodotto.isEmpty())
                throw ChiaveRifiutata(TestoMessaggio(1032), prodotto);
            CopiaRicetta(corrente, inSospeso);
            copiate.insert(corrente);
            // h. the next base recipe not in the package yet
            std::optional<qint64> prossima;
            while (!inSospeso.isEmpty() && !prossima) {
                // the base recipe's number read whole, as the archive has it
                const QString testo = inSospeso.takeFirst();
                const std::optional<qint64> numero = NumeroChiave(testo);
                if (!numero)
                    throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("Type mismatch"));
                const qint64 base = *numero;
                if (!copiate.contains(base) && !RicettaPresente(base))
                    prossima = base;
            }
            if (!prossima)
                break;
            corrente = *prossima;
        }
        ControllaNomiPacchetto();
        transazione.conferma();
        return true;
    } catch (const std::exception& e) {
        transazione.annulla();
        if (const auto* detta = dynamic_cast<const ErroreDetto*>(&e)) {
            MostraBoxSemplice(TestoMessaggio(216) + nome.toUpper() + TestoMessaggio(822) + QStringLiteral("\r\n")
                              + detta->testoBox());
            return false;
        }
        const ErroreLetto err = LeggiErrore(e);
        MostraBoxSemplice(TestoMessaggio(216) + nome.toUpper() + TestoMessaggio(822) + QStringLiteral("\r\n")
                    + QString::number(err.numero) + QStringLiteral("\r\n")
                    + DescrizioneErrore(err.numero, err.descrizione));
        return false;
    }
}

void EsportazioneRicette::ControllaNomiPacchetto()
{
    // Two records of one name in the package would be one record wherever
    // it is imported (this program's own import refuses such a package):
    // the recipe that brings the second one is not exported, in words
    // naming every such name.
    QStringList rifiuti;
    for (const auto& [tabella, messaggio] : {std::pair{QStringLiteral("Ricette"), MsgEsportaRicetteOmonime},
                                             std::pair{QStringLiteral("Prodotti"), MsgEsportaProdottiOmonimi}}) {
        QStringList nomi;
        dao::Recordset rs = m_dbEsporta.OpenRecordset(QStringLiteral("SELECT Descrizione FROM %1").arg(tabella),
                                                      dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            nomi << ValoreCampo(rs.Fields(0));
        rs.Close();
        if (const auto ripetuti = NomiRipetuti(nomi); !ripetuti.isEmpty())
            rifiuti << TestoMessaggio(messaggio).arg(ElencoOmonimi(ripetuti));
    }
    if (!rifiuti.isEmpty())
        throw NomeAmbiguo(rifiuti.join(QLatin1Char('\n')));
}

bool EsportazioneRicette::CreaPacchettoScambio()
{
    m_ricettePacchetto = 0;
    if (m_dbEsporta.isOpen()) {
        // What the package holds: the recipes asked for, the base recipes
        // they brought along and, when adding, the previous export's.
        try {
            dao::Recordset rs = m_dbEsporta.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ricette"), dao::dbOpenSnapshot);
            m_ricettePacchetto = rs.Fields(0).Value().toInt();
            rs.Close();
        } catch (const std::exception&) {
        }
    }
    ChiudiScambio();
    m_percorsoPacchetto.clear();
    m_esitoZip = {};
    m_senzaCartella = false;
    const QString impostata = G().Impostazioni.ImportaEsporta;
    if (impostata.trimmed().isEmpty()) {
        m_senzaCartella = true;
        m_esitoZip = {archiviozip::ArchivioNonScrivibile, TestoMessaggio(832)};
    } else {
        const QString cartella = CartellaEffettiva(impostata);
        if (cartella.isEmpty()) {
            m_esitoZip = {kAnnullato, {}};
        } else {
            m_percorsoPacchetto = cartella + FilePacchetto;
            m_esitoZip = archiviozip::ScriviPacchetto(m_percorsoPacchetto,
                                                      archiviozip::FileDellaCartella(CartellaLavoro()));
        }
    }
    MostraStato(QString(), false);
    if (!m_esitoZip.ok())
        return false;
    ScriviStato(QString());
    return true;
}

QString TestoEsportazioneCompletata(int esportate, int nelPacchetto, const QString& pacchetto)
{
    // One recipe reads in the singular.
    QString testo = TestoMessaggio(217) + QStringLiteral("\r\n") + QString::number(esportate) + QLatin1Char(' ')
                    + TestoMessaggio(esportate == 1 ? 908 : 218);
    if (nelPacchetto > esportate)
        testo += QStringLiteral("\r\n") + TestoMessaggio(972) + QLatin1Char(' ') + QString::number(nelPacchetto);
    return testo + QStringLiteral("\r\n") + TestoMessaggio(973) + QLatin1Char(' ')
           + QDir::toNativeSeparators(pacchetto);
}

QList<RicettaDaEsportare> RicetteDellaLista(QWidget* lista, const QString& chiave)
{
    QList<RicettaDaEsportare> out;
    auto aggiungi = [&](const QString& k, const QString& testo) {
        if (k.size() < 2)
            return;
        // A recipe's key is "R" and its id; a course or group node's key
        // ("R000200", "R000200RB000001") is no recipe. A number beyond the
        // archive's numbering is named, not exported.
        const std::optional<qint64> id = NumeroChiave(k.mid(1));
        if (id && QString::number(*id) == k.mid(1) && ChiaveApribile(k.mid(1), 958))
            out.push_back({*id, testo});
    };
    if (chiave == QLatin1String("RICETTE")) {
        if (auto* albero = qobject_cast<widgets::KeyedTree*>(lista)) {
            const widgets::TreeNode n = albero->SelectedItem();
            if (n && n.Key().startsWith(QLatin1Char('R')))
                aggiungi(n.Key(), n.Text());
        }
    } else if (chiave == QLatin1String("RICERCA")) {
        if (auto* elenco = qobject_cast<widgets::KeyedList*>(lista))
            for (const widgets::ListItem& i : elenco->Items())
                aggiungi(i.Key(), i.Text());
    }
    return out;
}

int EsportaRicetteSelezionate(const QList<RicettaDaEsportare>& ricette, const OpzioniEsportazione& opzioni)
{
    int n = 0;
    EsportazioneRicette esportazione(opzioni);
    bool pacchetto = false;
    {
        Clessidra clessidra;
        MostraStato(QStringLiteral("194"), true);
        if (!esportazione.CreaArchivioScambio())
            return 0;
        MostraStato(QStringLiteral("195"), true);
        for (const RicettaDaEsportare& r : ricette)
            if (esportazione.EsportaRicetta(r.id, r.nome))
                ++n;
        MostraStato(QStringLiteral("196"), true);
        if (n > 0)
            pacchetto = esportazione.CreaPacchettoScambio();
    }
    MostraStato(QString(), false);
    if (n > 0) {
        const archiviozip::Esito& e = esportazione.EsitoZip();
        if (pacchetto)
            MostraBoxSemplice(TestoEsportazioneCompletata(n, esportazione.RicettePacchetto(),
                                                          esportazione.PercorsoPacchetto()));
        else if (esportazione.SenzaCartella())
            // The one cause: no folder to write into.
            MostraBoxSemplice(TestoMessaggio(219) + QStringLiteral("\r\n") + TestoMessaggio(832));
        else if (e.codice == archiviozip::ArchivioNonScrivibile)
            MostraBoxSemplice(TestoMessaggio(219) + QStringLiteral("\r\n") + TestoEsitoZip(e));
        else if (e.codice > 0)
            MostraEsitoZip(e, OperazioneZip::Scrittura);
    }
    MostraStato(QString(), false);
    return n;
}

int EsportaRicetteSelezionate(QWidget* lista, const QString& chiave, const OpzioniEsportazione& opzioni)
{
    return EsportaRicetteSelezionate(RicetteDellaLista(lista, chiave), opzioni);
}

} // namespace scambio
