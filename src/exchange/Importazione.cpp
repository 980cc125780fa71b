#include "exchange/Importazione.h"

#include "exchange/ControlloPacchetto.h"
#include "exchange/PacchettoScambio.h"

#include "costing/Costi.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/QuantitaRiga.h"
#include "services/AttesaServita.h"
#include "services/ChiaveRecord.h"
#include "services/Clessidra.h"
#include "services/FileShell.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <optional>

namespace scambio {

namespace {

constexpr int kLunghezzaDescrizione = 100;
constexpr int kPrefissoDatato = 91;
// A file beside the package's database that is none of its own (a journal).
constexpr int kGiornale = 929;
constexpr int kPacchettoDanneggiato = 930;


QString Segnaposti(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
}

bool Vuoto(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A figure the cost engine prices and weighs rows by, as this archive keeps
// it: an ingredient's quantity, a product's price. The program's own windows
// never store one empty (an emptied quantity box stores 0, a product is
// saved with its price), and the recalculations refuse a recipe holding an
// empty one; a package's empty figure is stored as those windows store it.
QVariant FiguraDiCosto(const QVariant& v)
{
    return Vuoto(v) ? QVariant(0.0) : v;
}

// Two stored values are the same value (numbers by value, texts exactly).
bool Uguali(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    auto numero = [](const QVariant& v) {
        const int t = v.metaType().id();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double
               || t == QMetaType::Bool || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (numero(a) && numero(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

std::optional<QVariantList> PrimaRiga(dao::Database& db, const QString& sql, const QVariantList& valori)
{
    dao::Recordset rs = db.OpenRecordset(sql, valori, dao::dbOpenSnapshot);
    if (rs.Eof())
        return std::nullopt;
    QVariantList riga;
    for (int i = 0; i < rs.FieldCount(); ++i)
        riga << rs.Fields(i).Value();
    return riga;
}

// A product whose units the package would change under figures stored in
// them, or whose package rows would be read in another unit: refused, the
// product named.
struct UnitaRifiutata : std::runtime_error, ErroreDetto {
    explicit UnitaRifiutata(const QString& t)
        : std::runtime_error("unit of a product in use")
        , ErroreDetto(t + QLatin1Char('\n') + TestoMessaggio(MsgUnitaPacchetto))
    {
    }
};

// Names several records bear (in this archive, or inside the package):
// refused, every such name named with how many bear it.
struct NomeCondiviso : std::runtime_error, ErroreDetto {
    explicit NomeCondiviso(const QString& testo)
        : std::runtime_error("name borne by several records")
        , ErroreDetto(testo)
    {
    }
};

} // namespace

QString ElencoOmonimi(const QList<std::pair<QString, int>>& nomi)
{
    QStringList voci;
    for (const auto& [nome, quanti] : nomi)
        voci << TestoMessaggio(MsgNomeVolte).arg(ValoreMostrato(nome)).arg(quanti);
    return voci.join(QStringLiteral(", "));
}

namespace {

// A package whose base recipes would hold themselves: refused, with the
// text naming them.
struct PacchettoInCircolo : std::exception {
    explicit PacchettoInCircolo(QString t) : testo(std::move(t)) {}
    const char* what() const noexcept override { return "circle of base recipes"; }
    QString testo;
};

QList<QVariantList> Righe(dao::Database& db, const QString& sql, const QVariantList& valori)
{
    QList<QVariantList> out;
    dao::Recordset rs = db.OpenRecordset(sql, valori, dao::dbOpenSnapshot);
    const int n = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList riga;
        riga.reserve(n);
        for (int i = 0; i < n; ++i)
            riga << rs.Fields(i).Value();
        out << riga;
    }
    return out;
}

} // namespace

archiviozip::Esito DecomprimiPacchetto(const QString& file, const QString& codice)
{
    QDir().mkpath(CartellaLavoro());
    const Clessidra clessidra;
    archiviozip::OpzioniEstrazione o;
    if (!codice.isEmpty())
        o.password = PasswordPacchetto();
    // A package holds its database and photos, nothing else: no member is
    // unpacked when one of them is anything else.
    // On a thread of its own: a large package takes seconds to unpack, and
    // the frame stays drawn meanwhile.
    const QString cartella = CartellaLavoro();
    const archiviozip::Esito e = EseguiServendoSchermo([&file, &o, &cartella] {
        QList<archiviozip::VocePacchetto> voci;
        archiviozip::Esito esito = archiviozip::ControllaPacchetto(file, o, &voci);
        for (const archiviozip::VocePacchetto& v : voci)
            if (esito.ok() && !VoceAmmessa(v.nome))
                esito = {VoceEstranea, v.nome};
        if (esito.ok())
            esito = archiviozip::EstraiPacchetto(file, cartella, o);
        return esito;
    });
    MostraStato(QString(), false);
    ScriviStato(QString());
    return e;
}

QString NomeDatato(const QString& nome, const QDate& oggi)
{
    const QString data = vb::Format(oggi, QStringLiteral("Short Date"));
    const int spazio = std::min<int>(kPrefissoDatato, kLunghezzaDescrizione - 1 - int(data.size()));
    return (nome.left(std::max(0, spazio)) + QLatin1Char('-') + data).trimmed();
}

QString ImportazioneRicette::TestoSaltate(const QList<Saltata>& saltate)
{
    if (saltate.isEmpty())
        return QString();
    // one beyond those named is named too: "e altre 1" reads as no Italian
    const qsizetype nominate =
        saltate.size() == kRicetteSaltateNominate + 1 ? saltate.size() : qsizetype(kRicetteSaltateNominate);
    QStringList nomi;
    for (const Saltata& s : saltate.mid(0, nominate))
        nomi << TestoMessaggio(MsgRicettaSaltata).arg(ValoreMostrato(s.nome), ValoreMostrato(s.copia));
    if (saltate.size() > nominate)
        nomi << TestoMessaggio(MsgAltreRicetteSaltate).arg(saltate.size() - nominate);
    return TestoMessaggio(MsgRicetteSaltateOggi).arg(nomi.join(QStringLiteral(", ")));
}

ImportazioneRicette::ImportazioneRicette(bool sovrascrivi, dao::Database archivio)
    : m_sovrascrivi(sovrascrivi)
    , m_archivio(archivio)
{
}

void ImportazioneRicette::Scrittura()
{
    // While the transaction is open the frame stays drawn, but no input and
    // no timer reach a window: nothing else can write into it.
    ServiSchermo();
    ++m_passi;
    if (PassoScrittura)
        PassoScrittura(m_passi);
}

void ImportazioneRicette::Esegui(const QString& sql, const QVariantList& valori)
{
    Scrittura();
    m_archivio.Execute(sql, valori, dao::dbFailOnError);
}

int ImportazioneRicette::ImportaRicette()
{
    m_scritte = m_esaminate = m_passi = 0;
    m_saltate.clear();
    m_prodotti.clear();
    m_unitaPrima.clear();
    m_unitaPacchetto.clear();
    m_cascata.clear();
    m_foto.clear();
    m_nomiFoto.clear();

    auto clessidra = std::make_unique<Clessidra>();
    MostraStato(QStringLiteral("193"), true);
    dao::Workspace ws(QStringLiteral("WSImport"));
    dao::Database pacchetto;
    dao::Workspace wsArchivio = m_archivio.workspace();
    TransazioneRiprovata transazione(wsArchivio, 0);
    int risultato = 0;
    auto chiudi = [&] {
        if (pacchetto.isOpen())
            pacchetto.Close();
        ws.Close();
    };
    try {
        // Checked where a crash or a freeze of the engine costs only a
        // refusal; opened only once it passed. A journal beside it would
        // be rolled back into it: never opened then.
        const QString file = PercorsoDatabaseScambio();
        const EsitoControlloPacchetto controllo =
            HaGiornale(file) ? EsitoControlloPacchetto{false, kGiornale, FileDiGiornale(file).first(), {}}
            : !QFileInfo(file).isFile() || QFileInfo(file).isSymLink()
                ? EsitoControlloPacchetto{false, kPacchettoDanneggiato, {}, {}}
                : ControllaPacchettoSeparato(file, CatalogoPacchetto(m_archivio));
        if (controllo.ok) {
            try {
                pacchetto = ws.OpenDatabase(file, PasswordScambio(), true);
            } catch (const dao::DaoError&) {
                pacchetto = dao::Database();
            }
        }
        if (!controllo.ok || !pacchetto.isOpen()) {
            chiudi();
            // A refused package leaves nothing behind.
            SvuotaCartellaLavoro();
            MostraStato(QString(), false);
            clessidra.reset();
            MostraBoxSemplice(TestoMessaggio(221) + (controllo.ok ? RifiutoApertura(file).motivo() : controllo.motivo()));
            return kImportazioneNonEseguita;
        }

        const QStringList colonne = ColonneRicetta();
        // What a row of each of this archive's products is held to, read
        // once: the import maps (and, overwriting, rewrites) a product before
        // its first row is written, and changes it no more.
        QHash<qint64, ricetta::ProdottoRiga> prodottiRighe;
        const QList<QVariantList> ricette = Righe(
            pacchetto,
            QStringLiteral("SELECT Id_Ricetta, Descrizione, %1 FROM Ricette ORDER BY Id_Ricetta")
                .arg(colonne.join(QStringLiteral(", "))),
            {});
        if (ricette.isEmpty()) {
            chiudi();
            MostraStato(QString(), false);
            return 0;
        }
        const QDate oggi = QDate::currentDate();
        // A name of the package that several records here bear is refused
        // before the question and before anything is written.
        ControllaNomi(pacchetto, ricette, oggi);
        clessidra.reset();
        if (Messaggio(QStringLiteral("081"), vbTrue) != vbYes) {
            chiudi();
            MostraStato(QString(), false);
            return -1;
        }
        clessidra = std::make_unique<Clessidra>();

        transazione.inizia();
        // The recipes whose rows this import writes, and those it links a
        // product to: the only ones a circle it closes can pass through.
        QVector<qint64> toccate;
        // The recipes whose rows this import writes whole: their rows read
        // in the units the package gives its products.
        QSet<qint64> scritte;
        const int indiceVino = int(colonne.indexOf(QStringLiteral("VinoConsigliato"))) + 2;
        for (const QVariantList& r : ricette) {
            ++m_esaminate;
            // Once a recipe at least, however quick its writes.
            ServiSchermo(true);
            const qint64 idPacchetto = r.value(0).toLongLong();
            // Names are found under the one rule of the archive's names,
            // the names stored before it included.
            QString nome = NomeArchivio(r.value(1).toString());

            // A dated copy of this recipe is already here: skipped, and
            // named in the last box with the copy that made it so.
            if (const std::optional<NomeTrovato> copia = RicettaDiNome(NomeDatato(nome, oggi))) {
                m_saltate.append({nome, copia->nome});
                continue;
            }
            const std::optional<NomeTrovato> trovata = RicettaDiNome(nome);

            QVariantList valori = r.mid(2);
            // The wine names this archive's product when the package carries
            // it; a foreign id would name an arbitrary product.
            QVariant& vino = valori[indiceVino - 2];
            if (!vino.isNull()) {
                const bool nelPacchetto = PrimaRiga(pacchetto,
                    QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"), {vino}).has_value();
                vino = nelPacchetto ? QVariant(ProdottoLocale(pacchetto, vino.toLongLong())) : QVariant();
            }

            qint64 idRicetta = 0;
            bool sostituita = false;
            if (trovata && m_sovrascrivi) {
                idRicetta = trovata->chiave;
                // the recipe keeps its own name, as stored
                nome = trovata->nome;
                QStringList set;
                for (const QString& c : colonne)
                    set << c + QStringLiteral(" = ?");
                Esegui(QStringLiteral("UPDATE Ricette SET %1 WHERE Id_Ricetta = ?").arg(set.join(QStringLiteral(", "))),
                       valori + QVariantList{idRicetta});
                sostituita = true;
            } else {
                if (trovata)
                    nome = NomeDatato(NomeArchivio(trovata->nome), oggi);
                idRicetta = ChiaveNuovaRiga(m_archivio, QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"));
                Esegui(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, %1) VALUES (?, ?, %2)")
                           .arg(colonne.join(QStringLiteral(", ")), Segnaposti(int(colonne.size()))),
                       QVariantList{idRicetta, nome} + valori);
            }
            if (++m_scritte > 32767)
                throw dao::DaoError(6, QStringLiteral("Overflow"));
            toccate.append(idRicetta);
            scritte.insert(idRicetta);

            // What this recipe's own photo is, before its rows are replaced.
            m_proprie = sostituita ? FotoProprie(idRicetta) : QSet<QString>();
            CopiaDipendenti(pacchetto, QStringLiteral("Esecuzioni"), idPacchetto, idRicetta, sostituita);
            CopiaDipendenti(pacchetto, QStringLiteral("Ingredienti_T"), idPacchetto, idRicetta, sostituita);
            CopiaDipendenti(pacchetto, QStringLiteral("Fotografie"), idPacchetto, idRicetta, sostituita);
            Fotografia(idRicetta);
            CopiaDipendenti(pacchetto, QStringLiteral("Classificazioni"), idPacchetto, idRicetta, sostituita);

            // Ingredients, each with this archive's product.
            if (sostituita)
                Esegui(QStringLiteral("DELETE FROM Ingredienti WHERE Id_Ricetta = ?"), {idRicetta});
            const QList<QVariantList> righe = Righe(
                pacchetto,
                QStringLiteral("SELECT Ingredienti.Id_Prodotto, Ingredienti.Posizione, Ingredienti.Quantita "
                               "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
                               "WHERE Ingredienti.Id_Ricetta = ? ORDER BY Ingredienti.Id_Ingrediente"),
                {idPacchetto});
            for (const QVariantList& riga : righe) {
                const qint64 prodotto = ProdottoLocale(pacchetto, riga.value(0).toLongLong());
                // Held to the rule of a row of this archive's product, which
                // may count what the package's weighed.
                const QVariant quantita = FiguraDiCosto(riga.value(2));
                auto regola = prodottiRighe.constFind(prodotto);
                if (regola == prodottiRighe.cend())
                    regola = prodottiRighe.insert(prodotto, ricetta::LeggiProdottoRiga(m_archivio, prodotto));
                ricetta::ControllaQuantitaRiga(nome, *regola, quantita);
                // Measured here in another unit than the package's rows are.
                if (const auto altra = m_unitaPacchetto.constFind(prodotto); altra != m_unitaPacchetto.cend()) {
                    const products::CambioUnita unita(m_archivio);
                    const std::optional<products::UnitaProdotto> qui = unita.Unita(prodotto);
                    throw UnitaRifiutata(TestoMessaggio(MsgRigheAltraUnita)
                                             .arg(ValoreMostrato(nome), ValoreMostrato(regola->descrizione),
                                                  unita.NomeUnita(*altra),
                                                  unita.NomeUnita(qui ? qui->ricetta : QString())));
                }
                Esegui(QStringLiteral("INSERT INTO Ingredienti (Id_Ingrediente, Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {ChiaveNuovaRiga(m_archivio, QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente")), idRicetta, prodotto,
                        riga.value(1), quantita});
            }

            // A base recipe's own product, when this archive has none of its name.
            const auto classe = PrimaRiga(pacchetto,
                QStringLiteral("SELECT Id_Portata FROM Classificazioni WHERE Id_Ricetta = ? ORDER BY Id_Classificazione"),
                {idPacchetto});
            if (classe && classe->value(0).toString() == QLatin1String("200") && !ProdottoDiNome(nome)) {
                const QStringList colonneProdotto = ColonneProdotto();
                const auto base = PrimaRiga(pacchetto,
                    QStringLiteral("SELECT Id_Prodotto, %1 FROM Prodotti WHERE Id_Base = ? ORDER BY Id_Prodotto")
                        .arg(colonneProdotto.join(QStringLiteral(", "))),
                    {QString::number(idPacchetto)});
                if (base) {
                    QVariantList v = base->mid(1);
                    v[int(colonneProdotto.indexOf(QStringLiteral("Id_Base")))] = QString::number(idRicetta);
                    QVariant& prezzo = v[int(colonneProdotto.indexOf(QStringLiteral("Prezzo")))];
                    prezzo = FiguraDiCosto(prezzo);
                    const qint64 nuovo = ChiaveNuovaRiga(m_archivio, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
                    Esegui(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, %1) VALUES (?, ?, %2)")
                               .arg(colonneProdotto.join(QStringLiteral(", ")), Segnaposti(int(colonneProdotto.size()))),
                           QVariantList{nuovo, nome} + v);
                    Esegui(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {nuovo});
                    if (!m_prodotti.contains(base->value(0).toLongLong()))
                        m_prodotti.insert(base->value(0).toLongLong(), nuovo);
                }
            }
        }

        // Relinking: every marked product to the recipe of its description.
        const QList<QVariantList> marcati = Righe(m_archivio,
            QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Id_Base = 'X' ORDER BY Id_Prodotto"), {});
        for (const QVariantList& m : marcati) {
            const std::optional<NomeTrovato> base = RicettaDiNome(ValoreCampo(m.value(1)));
            if (!base)
                continue;
            Esegui(QStringLiteral("UPDATE Prodotti SET Id_Base = ? WHERE Id_Prodotto = ?"),
                   {QString::number(base->chiave), m.value(0)});
            toccate.append(base->chiave);
        }

        // A product's units rewritten under figures stored in them (rows of
        // the recipes this import leaves as they are, its stock) would have
        // them read in the new ones: the import is refused whole.
        {
            const products::CambioUnita regola(m_archivio);
            QList<qint64> prodotti = m_unitaPrima.keys();
            std::sort(prodotti.begin(), prodotti.end());
            for (qint64 p : prodotti)
                if (const std::optional<products::UnitaProdotto> ora = regola.Unita(p))
                    if (const auto r = regola.Controlla(p, m_unitaPrima.value(p), *ora, scritte))
                        throw UnitaRifiutata(r->testo);
        }

        // Base recipes that hold, through the package's rows and links, the
        // product standing for themselves have no cost of their own: such a
        // package is refused whole, named by the base recipes of its circle
        // (their names as this import wrote them, read before the rollback).
        Scrittura();
        const QVector<qint64> circolo = CircoliAttraverso(toccate, m_archivio);
        if (!circolo.isEmpty())
            throw PacchettoInCircolo(TestoCircolo(circolo, m_archivio));

        // The cost engine's product cascade, inside the transaction, as a
        // product save runs it; a circle the archive already held is named
        // once the import stands.
        QVector<qint64> incontrati;
        {
            QList<qint64> prodotti(m_cascata.begin(), m_cascata.end());
            std::sort(prodotti.begin(), prodotti.end());
            for (qint64 p : prodotti) {
                Scrittura();
                for (qint64 id : RicalcolaNelSalvataggio(QString::number(p), m_archivio).circolo)
                    if (!incontrati.contains(id))
                        incontrati.append(id);
            }
        }

        transazione.conferma();
        // What the user pressed during the work is dropped, not left for
        // the box that ends it.
        ServiSchermo(true);

        // Photos only now, after the commit.
        QStringList mancate;
        for (const Foto& f : m_foto) {
            if (QFileInfo::exists(f.destinazione) || QFileInfo(f.destinazione).isSymLink()) {
                QFile::setPermissions(f.destinazione, QFile::ReadOwner | QFile::WriteOwner);
                QFile::remove(f.destinazione);
            }
            if (!QFile::copy(f.sorgente, f.destinazione))
                mancate << QFileInfo(f.destinazione).fileName();
        }
        chiudi();
        MostraStato(QString(), false);
        clessidra.reset();
        if (!mancate.isEmpty())
            MostraBox(TestoMessaggio(833) + QStringLiteral("\r\n") + mancate.join(QStringLiteral("\r\n")), 48);
        QString fine = TestoMessaggio(220) + QString::number(m_scritte) + QLatin1Char('.');
        if (const QString saltate = TestoSaltate(m_saltate); !saltate.isEmpty())
            fine += QStringLiteral("\r\n") + saltate;
        MostraBoxSemplice(fine);
        std::sort(incontrati.begin(), incontrati.end());
        AvvisaCircolo(incontrati, m_archivio);
        risultato = m_esaminate;
    } catch (const std::exception& e) {
        if (transazione.aperta()) {
            transazione.annulla();
            ServiSchermo(true);
        }
        m_foto.clear();
        chiudi();
        MostraStato(QString(), false);
        clessidra.reset();
        // Why, in words: the circle, or the recipe that cannot be costed,
        // named; any other failure by its number.
        QString motivo;
        if (const auto* circolo = dynamic_cast<const PacchettoInCircolo*>(&e)) {
            motivo = circolo->testo;
        } else if (const auto* finita = dynamic_cast<const dao::NumberingExhausted*>(&e)) {
            motivo = TestoNumerazioneFinita(*finita);
        } else if (const auto* ricalcolo = dynamic_cast<const RicalcoloFallito*>(&e);
                   ricalcolo && !ricalcolo->ricetta().isEmpty()) {
            motivo = ricalcolo->testo();
        } else if (const auto* detto = dynamic_cast<const ErroreDetto*>(&e)) {
            // a recipe figure carried beyond its box, in its own words
            motivo = detto->testoBox();
        } else {
            const ErroreLetto err = LeggiErrore(e);
            motivo = QString::number(err.numero) + QLatin1Char(' ') + DescrizioneErrore(err.numero, err.descrizione);
        }
        MostraBoxSemplice(TestoMessaggio(221) + motivo);
        // Rolled back: nothing of the package is in the archive.
        risultato = kImportazioneNonEseguita;
    }
    return risultato;
}

qint64 ImportazioneRicette::ProdottoLocale(dao::Database& pacchetto, qint64 idPacchetto)
{
    const auto noto = m_prodotti.constFind(idPacchetto);
    if (noto != m_prodotti.constEnd())
        return *noto;
    const QStringList colonne = ColonneProdotto();
    const auto p = PrimaRiga(pacchetto,
        QStringLiteral("SELECT Descrizione, %1 FROM Prodotti WHERE Id_Prodotto = ?").arg(colonne.join(QStringLiteral(", "))),
        {idPacchetto});
    if (!p)
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariant descrizione = p->value(0);
    QVariantList valori = p->mid(1);
    const int indiceBase = int(colonne.indexOf(QStringLiteral("Id_Base")));
    QVariantList confronto = valori;
    // A product standing for a base recipe waits for the relinking.
    if (!Vuoto(valori[indiceBase]))
        valori[indiceBase] = QStringLiteral("X");

    qint64 id = 0;
    const std::optional<NomeTrovato> omonimo = ProdottoDiNome(descrizione.toString());
    const auto locale = !omonimo
        ? std::nullopt
        : PrimaRiga(m_archivio,
                    QStringLiteral("SELECT Id_Prodotto, %1 FROM Prodotti WHERE Id_Prodotto = ?")
                        .arg(colonne.join(QStringLiteral(", "))),
                    {omonimo->chiave});
    // A package without a price never empties this archive's one; a new
    // product without one is stored at 0, as the cost engine reads it.
    const int indicePrezzo = int(colonne.indexOf(QStringLiteral("Prezzo")));
    if (Vuoto(valori[indicePrezzo]))
        confronto[indicePrezzo] = valori[indicePrezzo] = locale ? locale->value(indicePrezzo + 1) : QVariant(0.0);
    if (!locale) {
        id = ChiaveNuovaRiga(m_archivio, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
        Esegui(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, %1) VALUES (?, ?, %2)")
                   .arg(colonne.join(QStringLiteral(", ")), Segnaposti(int(colonne.size()))),
               QVariantList{id, descrizione} + valori);
        Esegui(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {id});
    } else {
        id = locale->value(0).toLongLong();
        // The units this archive reads the product's figures in, and the
        // package's: rewritten, the rule of a unit change holds them at the
        // end; kept, the package's rows must read in them.
        const int indiceAcquisto = int(colonne.indexOf(QStringLiteral("Id_UnitaMisuraAcq")));
        const int indiceRicetta = int(colonne.indexOf(QStringLiteral("Id_UnitaMisura")));
        const products::UnitaProdotto qui{ValoreCampoTrim(locale->value(indiceAcquisto + 1)),
                                          ValoreCampoTrim(locale->value(indiceRicetta + 1))};
        const products::UnitaProdotto la{ValoreCampoTrim(valori.value(indiceAcquisto)),
                                         ValoreCampoTrim(valori.value(indiceRicetta))};
        if (m_sovrascrivi && (qui.acquisto != la.acquisto || qui.ricetta != la.ricetta))
            m_unitaPrima.insert(id, qui);
        else if (!m_sovrascrivi && qui.ricetta != la.ricetta)
            m_unitaPacchetto.insert(id, la.ricetta);
        bool diverso = false;
        for (int i = 0; i < colonne.size() && !diverso; ++i)
            if (i != indiceBase && !Uguali(locale->value(i + 1), confronto.value(i)))
                diverso = true;
        // Rewritten only when the user asked for overwriting; either way a
        // product whose values differ from the package's has its recipes
        // recomputed, the imported ones among them.
        if (m_sovrascrivi) {
            QStringList set;
            for (const QString& c : colonne)
                set << c + QStringLiteral(" = ?");
            Esegui(QStringLiteral("UPDATE Prodotti SET %1 WHERE Id_Prodotto = ?").arg(set.join(QStringLiteral(", "))),
                   valori + QVariantList{id});
        }
        if (diverso)
            m_cascata.insert(id);
    }
    m_prodotti.insert(idPacchetto, id);
    return id;
}

namespace {

// The one record of `tabella` bearing `nome`, or none. Several refuse the
// import at once, unless `raccolti` gathers the name (once) for a refusal
// naming them all; the first record is then handed back for the check to
// go on.
std::optional<NomeTrovato> UnicoDiNome(dao::Database& archivio, const QString& tabella, const QString& chiave,
                                       int messaggio, const QString& nome,
                                       QList<std::pair<QString, int>>* raccolti)
{
    const QList<NomeTrovato> trovati = CercaNome(archivio, tabella, chiave, QStringLiteral("Descrizione"), nome);
    if (trovati.size() > 1) {
        const std::pair<QString, int> voce{NomeArchivio(nome), int(trovati.size())};
        if (!raccolti)
            throw NomeCondiviso(TestoMessaggio(messaggio).arg(ElencoOmonimi({voce})));
        if (std::none_of(raccolti->cbegin(), raccolti->cend(),
                         [&](const auto& r) { return StessoNome(r.first, voce.first); }))
            raccolti->append(voce);
    }
    return trovati.isEmpty() ? std::nullopt : std::optional<NomeTrovato>(trovati.first());
}

} // namespace

std::optional<NomeTrovato> ImportazioneRicette::RicettaDiNome(const QString& nome)
{
    return UnicoDiNome(m_archivio, QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"), MsgRicetteOmonime, nome,
                       m_raccolta ? &m_raccolta->ricette : nullptr);
}

std::optional<NomeTrovato> ImportazioneRicette::ProdottoDiNome(const QString& nome)
{
    return UnicoDiNome(m_archivio, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"), MsgProdottiOmonimi,
                       nome, m_raccolta ? &m_raccolta->prodotti : nullptr);
}

void ImportazioneRicette::ControllaNomi(dao::Database& pacchetto, const QList<QVariantList>& ricette,
                                       const QDate& oggi)
{
    const int indiceVino = int(ColonneRicetta().indexOf(QStringLiteral("VinoConsigliato"))) + 2;
    // Every name this archive's several records bear is gathered, to be
    // named all in one refusal.
    Raccolta raccolta;
    m_raccolta = &raccolta;
    const auto fine = qScopeGuard([this] { m_raccolta = nullptr; });
    // Two recipes of the package under one name would become one here
    // (the last read, or the first), and two products of one name one
    // product, the rows of either read in the other's unit.
    QStringList nomiRicette, nomiProdotti;
    for (const QVariantList& r : ricette)
        nomiRicette << r.value(1).toString();
    // The package's products the import maps, each once: whether it stands
    // for a base recipe, and whether this archive holds one of its name.
    QSet<qint64> visti;
    QStringList marcati;
    auto prodotto = [&](const QVariantList& p) {
        if (visti.contains(p.value(0).toLongLong()))
            return;
        visti.insert(p.value(0).toLongLong());
        const QString descrizione = p.value(1).toString();
        nomiProdotti << descrizione;
        const bool qui = ProdottoDiNome(descrizione).has_value();
        // marked for the relinking: a new product, or one rewritten
        if (!Vuoto(p.value(2)) && (m_sovrascrivi || !qui))
            marcati << descrizione;
    };
    for (const QVariantList& r : ricette) {
        const qint64 idPacchetto = r.value(0).toLongLong();
        const QString nome = NomeArchivio(r.value(1).toString());
        if (RicettaDiNome(NomeDatato(nome, oggi)))
            continue;
        const std::optional<NomeTrovato> trovata = RicettaDiNome(nome);
        if (!r.value(indiceVino).isNull())
            for (const QVariantList& p : Righe(pacchetto,
                     QStringLiteral("SELECT Id_Prodotto, Descrizione, Id_Base FROM Prodotti WHERE Id_Prodotto = ?"),
                     {r.value(indiceVino)}))
                prodotto(p);
        for (const QVariantList& p : Righe(pacchetto,
                 QStringLiteral("SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Id_Base "
                                "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
                                "WHERE Ingredienti.Id_Ricetta = ? ORDER BY Ingredienti.Id_Ingrediente"),
                 {idPacchetto}))
            prodotto(p);
        // a base recipe's own product, by the name the recipe takes here
        const auto classe = PrimaRiga(pacchetto,
            QStringLiteral("SELECT Id_Portata FROM Classificazioni WHERE Id_Ricetta = ? ORDER BY Id_Classificazione"),
            {idPacchetto});
        if (classe && classe->value(0).toString() == QLatin1String("200"))
            ProdottoDiNome(!trovata ? nome : m_sovrascrivi ? trovata->nome : NomeDatato(NomeArchivio(trovata->nome), oggi));
    }
    // The relinking: the products this import marks, and those an earlier
    // one left marked.
    for (const QVariantList& m : Righe(m_archivio,
             QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Base = 'X' ORDER BY Id_Prodotto"), {}))
        marcati << ValoreCampo(m.value(0));
    for (const QString& m : marcati)
        RicettaDiNome(m);

    QStringList rifiuti;
    if (const auto doppie = NomiRipetuti(nomiRicette); !doppie.isEmpty())
        rifiuti << TestoMessaggio(MsgPacchettoRicetteOmonime).arg(ElencoOmonimi(doppie));
    if (const auto doppi = NomiRipetuti(nomiProdotti); !doppi.isEmpty())
        rifiuti << TestoMessaggio(MsgPacchettoProdottiOmonimi).arg(ElencoOmonimi(doppi));
    if (!raccolta.ricette.isEmpty())
        rifiuti << TestoMessaggio(MsgRicetteOmonime).arg(ElencoOmonimi(raccolta.ricette));
    if (!raccolta.prodotti.isEmpty())
        rifiuti << TestoMessaggio(MsgProdottiOmonimi).arg(ElencoOmonimi(raccolta.prodotti));
    if (rifiuti.isEmpty())
        return;
    // The first words follow the box's "…: "; each further one starts a
    // line of its own.
    for (qsizetype i = 1; i < rifiuti.size(); ++i)
        if (!rifiuti[i].isEmpty())
            rifiuti[i][0] = rifiuti[i][0].toUpper();
    throw NomeCondiviso(rifiuti.join(QLatin1Char('\n')));
}

void ImportazioneRicette::CopiaDipendenti(dao::Database& pacchetto, const QString& tabella, qint64 idPacchetto,
                                          qint64 idRicetta, bool sostituisci)
{
    if (sostituisci)
        Esegui(QStringLiteral("DELETE FROM %1 WHERE Id_Ricetta = ?").arg(tabella), {idRicetta});
    const TabellaScambio& t = Tabella(tabella);
    QStringList colonne = t.colonne;
    colonne.removeAll(t.chiave);
    colonne.removeAll(QStringLiteral("Id_Ricetta"));
    const QList<QVariantList> righe = Righe(pacchetto,
        QStringLiteral("SELECT %1 FROM %2 WHERE Id_Ricetta = ? ORDER BY %3")
            .arg(colonne.join(QStringLiteral(", ")), tabella, t.chiave),
        {idPacchetto});
    // Each row numbered as every new row is, never by the engine past the
    // range after a row another tool numbered at its end.
    const QString sql = QStringLiteral("INSERT INTO %1 (%4, Id_Ricetta, %2) VALUES (?, ?, %3)")
                            .arg(tabella, colonne.join(QStringLiteral(", ")), Segnaposti(int(colonne.size())), t.chiave);
    for (const QVariantList& r : righe)
        Esegui(sql, QVariantList{ChiaveNuovaRiga(m_archivio, tabella, t.chiave), idRicetta} + r);
}

QSet<QString> ImportazioneRicette::FotoProprie(qint64 idRicetta)
{
    QSet<QString> proprie;
    const QString immagini = CartellaCanonica(G().Impostazioni.PercorsoImmagini);
    if (immagini.isEmpty())
        return proprie;
    const QList<QVariantList> righe = Righe(m_archivio,
        QStringLiteral("SELECT PathFile, NomeFile FROM Fotografie WHERE Id_Ricetta = ?"), {idRicetta});
    for (const QVariantList& r : righe) {
        const QString nome = ValoreCampo(r.value(1));
        if (nome.isEmpty() || CartellaCanonica(ValoreCampo(r.value(0))) != immagini)
            continue;
        // A file another recipe's photo names too is not this recipe's alone.
        bool condivisa = false;
        const QList<QVariantList> altre = Righe(m_archivio,
            QStringLiteral("SELECT PathFile FROM Fotografie WHERE NomeFile = ? AND Id_Ricetta <> ?"), {nome, idRicetta});
        for (const QVariantList& a : altre)
            if (CartellaCanonica(ValoreCampo(a.value(0))) == immagini)
                condivisa = true;
        // By its exact name: another file differing only in letter case is
        // not this recipe's.
        if (!condivisa)
            proprie.insert(nome);
    }
    return proprie;
}

QString ImportazioneRicette::NomeFotoLibero(const QString& nome, qint64 idRicetta)
{
    const QString cartella = G().Impostazioni.PercorsoImmagini;
    // Free: no file of that name stands in the folder, or the one that
    // stands there is this recipe's own photo; and this import has not
    // given the name to another recipe.
    // A name is taken on disk in any letter case; only the recipe's own
    // file, by its exact name, may be replaced, and only when no other
    // file bears the name in another case.
    const QString suDisco = CartellaCanonica(cartella);
    const QStringList presenti = QDir(suDisco.isEmpty() ? cartella : suDisco)
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    auto occupato = [&](const QString& n) {
        const auto it = m_nomiFoto.constFind(n.toLower());
        if (it != m_nomiFoto.constEnd())
            return *it != idRicetta;
        for (const QString& p : presenti)
            if (p.compare(n, Qt::CaseInsensitive) == 0 && (p != n || !m_proprie.contains(n)))
                return true;
        return false;
    };
    if (!occupato(nome))
        return nome;
    for (int n = 2;; ++n) {
        const QString candidato = NomeFotoNumerato(nome, n);
        if (!occupato(candidato))
            return candidato;
    }
}

void ImportazioneRicette::Fotografia(qint64 idRicetta)
{
    const auto foto = PrimaRiga(m_archivio,
        QStringLiteral("SELECT Id_Fotografia, PathFile, NomeFile FROM Fotografie WHERE Id_Ricetta = ? ORDER BY Id_Fotografia"),
        {idRicetta});
    if (!foto)
        return;
    const QString cartella = G().Impostazioni.PercorsoImmagini;
    const QString nome = ValoreCampo(foto->value(2));
    const QFileInfo sorgente(CartellaLavoro() + nome);
    // Only a photo file the package carries comes in, into the images
    // folder; any other row is left without a file, so that it never names
    // a file elsewhere, which a later export would read.
    if (cartella.isEmpty() || nome.trimmed().isEmpty() || !FileFoto(nome) || !sorgente.isFile()
        || sorgente.isSymLink()) {
        if (!foto->value(1).isNull() || !foto->value(2).isNull())
            Esegui(QStringLiteral("UPDATE Fotografie SET PathFile = Null, NomeFile = Null WHERE Id_Fotografia = ?"),
                   {foto->value(0)});
        return;
    }
    const QString destinazione = NomeFotoLibero(nome, idRicetta);
    Esegui(QStringLiteral("UPDATE Fotografie SET PathFile = ?, NomeFile = ? WHERE Id_Fotografia = ?"),
           {cartella, destinazione, foto->value(0)});
    m_nomiFoto.insert(destinazione.toLower(), idRicetta);
    m_foto.push_back({sorgente.absoluteFilePath(), cartella + destinazione});
}

} // namespace scambio
