#include "services/Manutenzione.h"

#include "platform/dao/dao.h"
#include "services/Impostazioni.h"
#include "services/IstruzioniCatalogo.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

namespace {

// Jet's number for a file that is damaged or is no database it recognises.
constexpr int ErrArchivioDanneggiato = 3049;

// A failure of the engine as the data layer numbers it (busy 3260, disk
// full 3026, read-only 3027, ...); a file the engine finds damaged is 3049.
[[noreturn]] void erroreMotore(sqlite3* db, int rc)
{
    const int codice = rc & 0xFF;
    if (codice == SQLITE_CORRUPT || codice == SQLITE_NOTADB)
        throw dao::DaoError(ErrArchivioDanneggiato, QString::fromUtf8(sqlite3_errmsg(db)));
    dao::raiseEngineError(db, rc);
}

// The texts of one column (the first unless told) of a PRAGMA's rows.
QStringList righe(sqlite3* db, const char* sql, int colonna = 0)
{
    sqlite3_stmt* st = nullptr;
    const int preparato = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (preparato != SQLITE_OK) {
        sqlite3_finalize(st);
        erroreMotore(db, preparato);
    }
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, colonna)));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(st);
        erroreMotore(db, rc);
    }
    sqlite3_finalize(st);
    return out;
}

void esegui(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        erroreMotore(db, rc);
}

// What is missing, short enough for a message box.
QString elencoMancanti(const QStringList& mancanti)
{
    constexpr int kMostrati = 8;
    QString testo = mancanti.mid(0, kMostrati).join(QStringLiteral(", "));
    if (mancanti.size() > kMostrati)
        testo += QStringLiteral(" (+%1)").arg(mancanti.size() - kMostrati);
    return testo;
}

bool sano(const QStringList& esito)
{
    return esito.size() == 1 && esito.first() == QLatin1String("ok");
}

// What a check found, short enough for a message box.
QString riassunto(const QStringList& esito)
{
    QStringList prime = esito.mid(0, 5);
    QString s = prime.join(QLatin1Char('\n'));
    if (esito.size() > prime.size())
        s += QStringLiteral("\n(+%1)").arg(esito.size() - prime.size());
    return s;
}

// The columns of a table, as the engine reads them (the second column of
// PRAGMA table_info).
QStringList colonneDellaTabella(sqlite3* db, const QString& tabella)
{
    QString nome = tabella;
    nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QByteArray sql = (QStringLiteral("PRAGMA table_info(\"") + nome + QStringLiteral("\")")).toUtf8();
    return righe(db, sql.constData(), 1);
}

} // namespace

// The catalogue's text, built into the program (outside any namespace, as
// the resource's initialiser must be called).
static QString testoCatalogo()
{
    Q_INIT_RESOURCE(Catalogo);
    QFile f(QStringLiteral(":/archivio/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString TestoCatalogoArchivio()
{
    return testoCatalogo();
}

namespace {

// One row of a catalogue (the schema table), its statement normalised.
struct VoceCatalogo {
    QString tipo, nome, tabella, sql;
    bool sqlNullo = false;
    bool operator==(const VoceCatalogo&) const = default;
};

// The catalogue as the engine reads it: its statements run one by one on an
// empty database in memory. The tables with their columns, and the indexes
// it adds for the program's own reads: those its statement creates only
// when missing ("CREATE INDEX IF NOT EXISTS"), which the engine takes again
// where the index stands, while every other statement of the catalogue
// fails the second time.
struct Catalogo {
    QList<TabellaCatalogo> tabelle;
    QList<IndiceLettura> indici;
    QHash<QString, QList<VoceCatalogo>> voci;   // every row of it, by name
    QStringList ordine;                          // their names, as the statements made them
};

// The rows of a catalogue, read from the schema table only.
QList<VoceCatalogo> vociCatalogo(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw dao::DaoError(ErrArchivioDanneggiato, QStringLiteral("The file's schema cannot be read."));
    }
    auto testo = [st](int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(t, sqlite3_column_bytes(st, i));
    };
    QList<VoceCatalogo> voci;
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const bool nullo = sqlite3_column_type(st, 3) == SQLITE_NULL;
        voci.append({testo(0), testo(1), testo(2), nullo ? QString() : NormalizzaSpazi(testo(3)), nullo});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw dao::DaoError(ErrArchivioDanneggiato, QStringLiteral("The file's schema cannot be read."));
    return voci;
}

// The name and stored statement of the index created last.
IndiceLettura ultimoIndice(sqlite3* h)
{
    const QStringList nome =
        righe(h, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY rowid DESC LIMIT 1");
    const QStringList sql =
        righe(h, "SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY rowid DESC LIMIT 1");
    return {nome.value(0), sql.value(0)};
}

QString contaIndici(sqlite3* h)
{
    return righe(h, "SELECT count(*) FROM sqlite_master WHERE type = 'index'").value(0);
}

// Runs the statements of `sql` on `h`, one by one; false when one fails.
// `indici` gets each index created by a statement that the engine takes
// again once it has run.
bool eseguiCatalogo(sqlite3* h, const QByteArray& sql, QList<IndiceLettura>& indici)
{
    const char* resto = sql.constData();
    while (resto && *resto) {
        sqlite3_stmt* st = nullptr;
        const char* dopo = nullptr;
        if (sqlite3_prepare_v2(h, resto, -1, &st, &dopo) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        if (!st) {                            // blanks and comments only
            resto = dopo;
            continue;
        }
        const QByteArray testo(resto, int(dopo - resto));
        const QString indiciPrima = contaIndici(h);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return false;
        if (contaIndici(h) != indiciPrima) {
            sqlite3_stmt* ancora = nullptr;
            const bool riprende =
                sqlite3_prepare_v2(h, testo.constData(), int(testo.size()), &ancora, nullptr) == SQLITE_OK && ancora;
            sqlite3_finalize(ancora);
            if (riprende)
                indici.append(ultimoIndice(h));
        }
        resto = dopo;
    }
    return true;
}

const Catalogo& CatalogoLetto()
{
    static const Catalogo catalogo = [] {
        Catalogo c;
        const QString sql = testoCatalogo();
        sqlite3* h = nullptr;
        if (sql.isEmpty() || sqlite3_open(":memory:", &h) != SQLITE_OK) {
            sqlite3_close(h);
            return c;
        }
        dao::registerJetFunctions(h);
        try {
            QList<IndiceLettura> indici;
            if (eseguiCatalogo(h, sql.toUtf8(), indici)) {
                const QStringList nomi =
                    righe(h, "SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
                for (const QString& nome : nomi)
                    c.tabelle.append({nome, colonneDellaTabella(h, nome)});
                c.indici = indici;
                for (const VoceCatalogo& v : vociCatalogo(h)) {
                    if (!c.voci.contains(v.nome))
                        c.ordine << v.nome;
                    c.voci[v.nome].append(v);
                }
            }
        } catch (...) {
            c = Catalogo();
        }
        sqlite3_close(h);
        return c;
    }();
    return catalogo;
}

// A connection of its own to the file, closed with its session at the end;
// opened in `altra` instead, it is left open when `tenuta` is set. A file
// from outside is opened immutable: read as it is, nothing beside it read
// or made.
struct Connessione {
    dao::Workspace ws{QStringLiteral("Manutenzione")};
    dao::Database db;
    bool tenuta = false;
    Connessione(const QString& file, const QString& password, dao::Workspace* altra = nullptr,
                bool estraneo = false)
    {
        dao::Workspace& dove = altra ? *altra : ws;
        db = estraneo ? dove.OpenDatabaseImmutable(file, password) : dove.OpenDatabase(file, password);
    }
    ~Connessione()
    {
        try {
            if (!tenuta)
                db.Close();
            ws.Close();
        } catch (...) {
        }
    }
};

void fallimento(const char* codice, int numero, const QString& descrizione)
{
    MostraStato(QString(), false);   // also the normal pointer again
    QApplication::beep();
    const QString errore = QString::number(numero) + QLatin1Char(' ') + DescrizioneErrore(numero, descrizione);
    // The repair the start offers runs before the message texts are read:
    // the failure is then said with the texts built in.
    if (G().TestiMessaggi.size() <= 33) {   // (codes 27 and 28 show entries 32 and 33)
        MostraBox(TestoMessaggio(607) + QLatin1Char('\n') + TestoMessaggio(222) + errore, 16);
        return;
    }
    Messaggio(QString::fromLatin1(codice) + errore);
}

} // namespace

const QList<IndiceLettura>& IndiciLettura()
{
    return CatalogoLetto().indici;
}

QString NormalizzaSpazi(const QString& sql)
{
    // Only what the engine's tokenizer skips between tokens is a blank here:
    // its blank characters (space, tab, line feed, vertical tab, form feed,
    // carriage return) and its comments ("--" to the end of the line, "/*"
    // to "*/" or to the end). Inside a quoted name or a literal nothing
    // changes. A no-break space or any other character the engine reads as
    // part of a token stays as it is, so a statement that the engine reads
    // otherwise never compares equal; and a comment is never kept as text,
    // where a line break it ended at would be lost.
    auto bianco = [](char16_t u) {
        return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
    };
    QString out;
    out.reserve(sql.size());
    char16_t chiusura = 0;   // the quote that ends the quoted part we are in
    bool spazio = false;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const char16_t u = c.unicode();
        if (chiusura) {
            out += c;
            if (u == chiusura)
                chiusura = 0;   // a doubled quote opens again at once
            continue;
        }
        const char16_t dopo = i + 1 < n ? sql[i + 1].unicode() : 0;
        if (u == u'-' && dopo == u'-') {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            spazio = true;
            continue;
        }
        if (u == u'/' && dopo == u'*') {
            i += 2;
            while (i < n && !(sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')))
                ++i;
            ++i;   // onto the closing "/" (or past the end)
            spazio = true;
            continue;
        }
        if (bianco(u)) {
            spazio = true;
            continue;
        }
        if (spazio && !out.isEmpty())
            out += QLatin1Char(' ');
        spazio = false;
        out += c;
        if (u == u'\'' || u == u'"' || u == u'`')
            chiusura = u;
        else if (u == u'[')
            chiusura = u']';
    }
    return out;
}

namespace {

// The kind of object a catalogue row makes: the one its statement declares
// ("table", "view", "trigger", "index", "virtual"), or the row's own type
// where it holds no statement (an index the engine makes for a key).
QString tipoDichiarato(const VoceCatalogo& v)
{
    return v.sqlNullo ? v.tipo.toLower() : TipoIstruzione(v.sql);
}

QString mostrato(const QString& n)
{
    return ValoreMostrato(n);
}

// The name the data layer gives an index of `tabella` (the part after
// "<Table>.", or after the first dot), folded as it compares them.
QString nomeNelDataLayer(const QString& indice, const QString& tabella)
{
    QString n = indice;
    if (n.startsWith(tabella + QLatin1Char('.'), Qt::CaseInsensitive))
        n = n.mid(tabella.size() + 1);
    else if (n.contains(QLatin1Char('.')))
        n = n.mid(n.indexOf(QLatin1Char('.')) + 1);
    return n.toCaseFolded();
}

// The program's catalogue as the judgement of another file asks it: its
// tables' columns, the names the data layer knows their indexes by, every
// object's name; names folded as the engine folds them.
struct DisegnoPerNome {
    QHash<QString, QSet<QString>> colonne;
    QHash<QString, QSet<QString>> indiciDati;
    QSet<QString> nomi;
    // The collations a connection of the program compares by: the engine's
    // and those the data layer registers. (A connection that has read a
    // file's schema lists every name it declared as well, compare or not.)
    QSet<QString> collazioni;
    // The catalogue's own indexes a file must have, in its order: those of
    // the design (not the ones added for the program's reads, which the
    // opening adds), with the table each is on (folded) and the statement
    // that makes it again.
    struct IndiceProprio {
        QString nome, tabella, istruzione;
    };
    QList<IndiceProprio> indici;
};

const DisegnoPerNome& disegnoPerNome()
{
    static const DisegnoPerNome d = [] {
        DisegnoPerNome r;
        for (const TabellaCatalogo& t : CatalogoLetto().tabelle) {
            QSet<QString>& c = r.colonne[NomeConfrontato(t.nome)];
            for (const QString& colonna : t.colonne)
                c.insert(NomeConfrontato(colonna));
            r.indiciDati[NomeConfrontato(t.nome)].insert(QStringLiteral("primarykey"));
        }
        for (auto it = CatalogoLetto().voci.cbegin(); it != CatalogoLetto().voci.cend(); ++it)
            for (const VoceCatalogo& v : it.value()) {
                r.nomi.insert(NomeConfrontato(v.nome));
                if (v.tipo == QLatin1String("index"))
                    r.indiciDati[NomeConfrontato(v.tabella)].insert(nomeNelDataLayer(v.nome, v.tabella));
            }
        QSet<QString> lettura;
        for (const IndiceLettura& i : CatalogoLetto().indici)
            lettura.insert(i.nome);
        // In the catalogue's order (the hash of its rows has none).
        for (const QString& nome : CatalogoLetto().ordine)
            for (const VoceCatalogo& v : CatalogoLetto().voci.value(nome))
                if (v.tipo == QLatin1String("index") && !v.sqlNullo && !lettura.contains(v.nome))
                    r.indici.append({v.nome, NomeConfrontato(v.tabella), v.sql});
        sqlite3* h = nullptr;
        if (sqlite3_open(":memory:", &h) == SQLITE_OK) {
            dao::registerJetFunctions(h);
            try {
                for (const QString& c : righe(h, "PRAGMA collation_list", 1))
                    r.collazioni.insert(NomeConfrontato(c));
            } catch (...) {
                // None known: every collation a file names is refused.
            }
        }
        sqlite3_close(h);
        return r;
    }();
    return d;
}

// How a box names a catalogue row that is not the program's, by what its
// statement makes; `tabellaNota`: a table of that name is expected.
OggettoNominato nominato(const VoceCatalogo& v, const QString& tipo, bool tabellaNota)
{
    const QString nome = mostrato(v.nome);
    if (tipo == QLatin1String("table"))
        return {tabellaNota ? 1084 : 1083, {nome}};
    if (tipo == QLatin1String("view"))
        return {1081, {nome}};
    if (tipo == QLatin1String("trigger"))
        return {1082, {nome, mostrato(v.tabella)}};
    if (tipo == QLatin1String("virtual"))
        return {1046, {nome, mostrato(LeggiTabella(v.sql).modulo)}};
    if (tipo == QLatin1String("index") && !v.sqlNullo) {
        const LetturaIndice i = LeggiIndice(v.sql);
        return {!i.letta ? 1087 : i.parziale ? 1086 : i.espressione ? 1085 : 1087, {nome, mostrato(v.tabella)}};
    }
    return {1088, {nome, mostrato(v.tipo)}};
}

QString descrizione(const VoceCatalogo& v, const QString& tipo, bool tabellaNota)
{
    return nominato(v, tipo, tabellaNota).testo();
}

} // namespace

QString OggettoNominato::testo() const
{
    QString t = TestoMessaggio(voce);
    for (const QString& a : argomenti)
        t = t.arg(a);
    return t;
}

OggettoNominato OggettoDelCatalogo(const QString& tipo, const QString& nome, const QString& tabella,
                                   const QString& sql, bool sqlNullo, bool tabellaNota)
{
    const VoceCatalogo v{tipo, nome, tabella, NormalizzaSpazi(sql), sqlNullo};
    return nominato(v, tipoDichiarato(v), tabellaNota);
}

DifferenzeDalDisegno DifferenzeDalCatalogo(sqlite3* db)
{
    const QHash<QString, QList<VoceCatalogo>>& disegno = CatalogoLetto().voci;
    const DisegnoPerNome& nostro = disegnoPerNome();
    DifferenzeDalDisegno d;
    // Any collation but the program's is one the engine cannot compare by:
    // the program registers none on demand.
    auto collazioneIgnota = [&](const QStringList& usate) {
        for (const QString& c : usate)
            if (!c.isEmpty() && !nostro.collazioni.contains(NomeConfrontato(c)))
                return c;
        return QString();
    };
    const QList<VoceCatalogo> voci = vociCatalogo(db);
    // The rows the program's catalogue has, each with what its statement
    // makes; the user's own tables with their columns (their indexes are
    // judged against them).
    QList<QString> tipi(voci.size());
    QHash<QString, QSet<QString>> proprie;
    // Every name the file holds and the tables it has (folded), for the
    // program's indexes it lacks.
    QSet<QString> nomiPresenti, tabellePresenti;
    nomiPresenti.reserve(voci.size());
    for (qsizetype k = 0; k < voci.size(); ++k) {
        const VoceCatalogo& v = voci[k];
        nomiPresenti.insert(NomeConfrontato(v.nome));
        if (v.tipo == QLatin1String("table"))
            tabellePresenti.insert(NomeConfrontato(v.nome));
        if (disegno.value(v.nome).contains(v))
            continue;
        tipi[k] = tipoDichiarato(v);
        if (tipi[k].isEmpty())
            tipi[k] = QStringLiteral("?");   // a statement of no kind the engine makes
        if (tipi[k] != QLatin1String("table"))
            continue;
        const LetturaTabella t = LeggiTabella(v.sql);
        if (t.letta && !nostro.colonne.contains(NomeConfrontato(t.nome))) {
            QSet<QString>& c = proprie[NomeConfrontato(t.nome)];
            for (const QString& colonna : t.colonne)
                c.insert(NomeConfrontato(colonna));
        }
    }
    for (qsizetype k = 0; k < voci.size(); ++k) {
        const VoceCatalogo& v = voci[k];
        const QString& tipo = tipi[k];
        if (tipo.isNull())
            continue;   // the program's own
        if (tipo == QLatin1String("table")) {
            const LetturaTabella t = LeggiTabella(v.sql);
            const QString nome = NomeConfrontato(t.letta ? t.nome : v.nome);
            // A table of the program's made otherwise; one of a form not
            // read here; one whose name the program lists among its
            // information tables ("z ...") and would show.
            if (nostro.colonne.contains(nome) || !t.letta || t.temporanea || nome.startsWith(QLatin1String("z "))) {
                d.tabelle << descrizione(v, tipo, nostro.colonne.contains(nome));
            } else if (t.calcola || !collazioneIgnota(t.collazioni).isEmpty()) {
                d.oggetti << TestoMessaggio(1043).arg(mostrato(v.nome));
            } else {
                // A table of the user's own, which the program never reads
                // or writes: its defaults run only on a row written into it,
                // and the engine's statistics (sqlite_stat1...) only guide
                // its choice of index.
                d.accolti << v.nome;
            }
            continue;
        }
        if (tipo == QLatin1String("index") && v.sqlNullo) {
            // The index the engine makes for a key of a user's own table.
            if (proprie.contains(NomeConfrontato(v.tabella))
                && v.nome.startsWith(QLatin1String("sqlite_autoindex_") + v.tabella + QLatin1Char('_')))
                d.accolti << v.nome;
            else
                d.oggetti << descrizione(v, tipo, false);
            continue;
        }
        if (tipo != QLatin1String("index")) {
            d.oggetti << descrizione(v, tipo, false);
            continue;
        }
        const LetturaIndice i = LeggiIndice(v.sql);
        const QString tabella = NomeConfrontato(i.tabella);
        const bool delProgramma = nostro.colonne.contains(tabella);
        const QSet<QString> colonne = delProgramma ? nostro.colonne.value(tabella) : proprie.value(tabella);
        bool soloColonne = i.letta && !i.espressione && !colonne.isEmpty();
        for (const QString& c : i.colonne)
            soloColonne = soloColonne && colonne.contains(NomeConfrontato(c));
        if (!i.letta || i.parziale || !soloColonne) {
            // (a quoted name that is no column of the table is a text the
            // engine indexes: an expression)
            const int voce = !i.letta || colonne.isEmpty() ? 1087 : i.parziale ? 1086 : 1085;
            d.oggetti << TestoMessaggio(voce).arg(mostrato(v.nome), mostrato(v.tabella));
        } else if (const QString c = collazioneIgnota(i.collazioni); !c.isEmpty()) {
            d.oggetti << TestoMessaggio(1045).arg(mostrato(v.nome), mostrato(v.tabella), mostrato(c));
        } else if (delProgramma && i.unico) {
            // It would refuse a save the program makes (or, where a write
            // replaces what it collides with, delete the other row).
            d.oggetti << TestoMessaggio(1044).arg(mostrato(v.nome), mostrato(v.tabella));
        } else if (delProgramma
                   && (nostro.nomi.contains(NomeConfrontato(i.nome))
                       || nostro.indiciDati.value(tabella).contains(nomeNelDataLayer(i.nome, i.tabella)))) {
            // A name the program seeks one of its own indexes by.
            d.oggetti << TestoMessaggio(1087).arg(mostrato(v.nome), mostrato(v.tabella));
        } else {
            d.accolti << v.nome;
        }
    }
    // An index of the program's the file lacks (another tool dropped it):
    // every seek on it would fail in the middle of a window. One with the
    // program's name but made otherwise is among the refused above.
    for (const DisegnoPerNome::IndiceProprio& i : nostro.indici)
        if (tabellePresenti.contains(i.tabella) && !nomiPresenti.contains(NomeConfrontato(i.nome)))
            d.indiciMancanti << i.nome;
    return d;
}

QString DifferenzeDalDisegno::testo() const
{
    constexpr int kMostrati = 8;
    const QStringList tutte = oggetti + tabelle;   // what runs code first
    QString elenco = tutte.mid(0, kMostrati).join(QStringLiteral(", "));
    if (tutte.size() > kMostrati)
        elenco += QStringLiteral(" (+%1)").arg(tutte.size() - kMostrati);
    return TestoMessaggio(1080) + elenco;
}

QStringList IndiciLetturaMancanti(sqlite3* db)
{
    const QStringList presenti = righe(db, "SELECT name FROM sqlite_master WHERE type = 'index'");
    QStringList mancanti;
    for (const IndiceLettura& i : IndiciLettura())
        if (!presenti.contains(i.nome))
            mancanti << i.nome;
    return mancanti;
}

void AggiungiIndiciLettura(sqlite3* db)
{
    try {
        const QStringList mancanti = IndiciLetturaMancanti(db);
        if (mancanti.isEmpty())
            return;
        // A file held by another session is not waited for.
        const QString attesa = righe(db, "PRAGMA busy_timeout").value(0);
        esegui(db, "PRAGMA busy_timeout = 0");
        for (const IndiceLettura& i : IndiciLettura())
            if (mancanti.contains(i.nome)
                && sqlite3_exec(db, i.istruzione.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                break;
        esegui(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(attesa.toInt()).toUtf8().constData());
    } catch (const std::exception&) {
        // Without the indexes the reads are only slower.
    }
}

namespace {

// Makes again, in one transaction, the program's indexes `nomi` from the
// program's own statements (never from a text of the file's). A unique
// index whose table holds equal values cannot be made: the names of those
// come back and nothing is kept. Raises the data layer's error on any other
// failure (nothing kept either).
QStringList rifaiIndici(sqlite3* h, const QStringList& nomi)
{
    QHash<QString, QString> istruzioni;
    for (const DisegnoPerNome::IndiceProprio& i : disegnoPerNome().indici)
        istruzioni.insert(i.nome, i.istruzione);
    QStringList rifiutati;
    esegui(h, "BEGIN IMMEDIATE");
    try {
        for (const QString& nome : nomi) {
            const QString istruzione = istruzioni.value(nome);
            if (istruzione.isEmpty())
                throw dao::DaoError(ErrArchivioDanneggiato, QStringLiteral("index not in the catalogue"));
            const int rc = sqlite3_exec(h, istruzione.toUtf8().constData(), nullptr, nullptr, nullptr);
            if ((rc & 0xFF) == SQLITE_CONSTRAINT)
                rifiutati << nome;   // the others are still tried, to name every one
            else if (rc != SQLITE_OK)
                erroreMotore(h, rc);
        }
        esegui(h, rifiutati.isEmpty() ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return rifiutati;
}

} // namespace

QString EsitoRiparazione::testoRifatti() const
{
    return rifatti.isEmpty() ? QString() : TestoMessaggio(1105) + elencoMancanti(rifatti);
}

bool RiparaArchivio(const QString& file, const QString& password, EsitoRiparazione* esito)
{
    EsitoRiparazione r;
    MostraStato(QStringLiteral("185"), true);
    const bool riuscita = [&] {
        try {
            Connessione c(file, password);
            sqlite3* h = c.db.handle();
            // What another tool declared in the file is not the archive's:
            // the check would evaluate an index's expression (for as long
            // as it asks), a rebuild would write it again, and a trigger or
            // a view would run with the program's next write or read. The
            // file is left as it is.
            const DifferenzeDalDisegno d = DifferenzeDalCatalogo(h);
            if (!d.nessuna()) {
                MostraStato(QString(), false);
                MostraBox(d.testo(), 48);
                return false;
            }
            // A table or a column holds data: one the file lacks cannot be
            // made again without losing it (a backup has it).
            if (const QStringList mancanti = MancantiDelCatalogo(h); !mancanti.isEmpty()) {
                MostraStato(QString(), false);
                MostraBox(TestoMessaggio(1106) + elencoMancanti(mancanti), 48);
                return false;
            }
            QStringList controllo = righe(h, "PRAGMA integrity_check");
            if (!sano(controllo)) {
                r.trovato = riassunto(controllo);
                // Damaged indexes can be rebuilt from their tables.
                esegui(h, "REINDEX");
                controllo = righe(h, "PRAGMA integrity_check");
                if (!sano(controllo)) {
                    fallimento("028", ErrArchivioDanneggiato, riassunto(controllo));
                    return false;
                }
                r.ricostruita = true;
            }
            // An index holds no data: the program's statement makes it
            // again from its table.
            if (!d.indiciMancanti.isEmpty()) {
                if (const QStringList rifiutati = rifaiIndici(h, d.indiciMancanti); !rifiutati.isEmpty()) {
                    MostraStato(QString(), false);
                    MostraBox(TestoMessaggio(1106) + elencoMancanti(rifiutati), 48);
                    return false;
                }
                r.rifatti = d.indiciMancanti;
            }
        } catch (const dao::DaoError& e) {
            fallimento("028", e.number(), e.description());
            return false;
        } catch (const std::exception& e) {
            fallimento("028", 5, LeggiErrore(e).descrizione);
            return false;
        }
        MostraStato(QString(), false);
        return true;
    }();
    r.riuscita = riuscita;
    if (!riuscita) {
        r.ricostruita = false;
        r.rifatti.clear();
    }
    if (esito)
        *esito = r;
    return riuscita;
}

bool RiparaArchivio(const QString& file, const QString& password)
{
    return RiparaArchivio(file, password, nullptr);
}

bool RiparaArchivio(EsitoRiparazione* esito)
{
    return RiparaArchivio(PercorsoDatabase(), PasswordArchivio(), esito);
}

bool RiparaArchivio()
{
    return RiparaArchivio(nullptr);
}

bool CompattaArchivio(const QString& file, const QString& password)
{
    MostraStato(QStringLiteral("184"), true);
    try {
        Connessione c(file, password);
        esegui(c.db.handle(), "VACUUM");
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::NotUpdatable) {
            // Nothing failed in the compacting: the archive cannot be
            // written, and the user is told so, with the file.
            MostraStato(QString(), false);
            Messaggio(QStringLiteral("609") + QDir::toNativeSeparators(file));
            return false;
        }
        fallimento("027", e.number(), e.description());
        return false;
    } catch (const std::exception& e) {
        fallimento("027", 5, LeggiErrore(e).descrizione);
        return false;
    }
    MostraStato(QString(), false);
    return true;
}

bool CompattaArchivio()
{
    return CompattaArchivio(PercorsoDatabase(), PasswordArchivio());
}

const QList<TabellaCatalogo>& CatalogoArchivio()
{
    return CatalogoLetto().tabelle;
}

QStringList MancantiDelCatalogo(sqlite3* db)
{
    // One reading of the schema a table (a table the file lacks has no
    // columns): cheap enough for every start.
    QStringList mancanti;
    for (const TabellaCatalogo& t : CatalogoArchivio()) {
        QSet<QString> colonne;
        for (const QString& nome : colonneDellaTabella(db, t.nome))
            colonne.insert(nome.toUpper());
        if (colonne.isEmpty()) {
            mancanti << t.nome;
            continue;
        }
        for (const QString& colonna : t.colonne)
            if (!colonne.contains(colonna.toUpper()))
                mancanti << t.nome + QLatin1Char('.') + colonna;
    }
    return mancanti;
}

namespace {

// The check; with `aperto`, made on a connection of the session `sessione`
// that is handed over through `aperto` when the file is sound.
EsitoArchivio controlla(const QString& file, const QString& password, QString* motivo, ModoControllo modo,
                        dao::Workspace* sessione = nullptr, dao::Database* aperto = nullptr, bool estraneo = false)
{
    auto spiega = [motivo](const QString& testo) {
        if (motivo)
            *motivo = testo;
    };
    // A failure of the engine, told in the user's words: the file is there,
    // so a file it cannot read is damaged or cut short.
    auto spiegaErrore = [&](int numero, const QString& descrizione) {
        if (numero == dao::err::NotValidPassword) {
            spiega(TestoMessaggio(605));
            return;
        }
        if (numero == dao::err::CannotOpen && !QFileInfo(file).isReadable()) {
            spiega(TestoMessaggio(886));
            return;
        }
        // (the engine's reserved error is what a damaged file gives)
        const QString nostro = DescrizioneErrore(numero, descrizione);
        spiega(numero == dao::err::CannotOpen || numero == dao::err::Generic || nostro == descrizione
                   ? TestoMessaggio(899)
                   : nostro);
    };
    const QFileInfo info(file);
    // A file from outside is taken only as a plain file of its own: a link
    // is not followed to whatever it names.
    if (!info.isFile() || (estraneo && info.isSymLink())) {
        spiega(TestoMessaggio(886));
        return EsitoArchivio::MancanteOVuoto;
    }
    // The look at a backup where it lies decides on the file itself: the
    // immutable opening reads nothing beside it. A file the program is
    // about to take in is refused with a journal beside it.
    if (estraneo && modo != ModoControllo::Anteprima) {
        if (const QString compagno = CompagnoPresente(file); !compagno.isEmpty()) {
            spiega(TestoMessaggio(938) + QLatin1Char('\n') + QDir::toNativeSeparators(compagno));
            return EsitoArchivio::NonValido;
        }
    }
    if (info.size() == 0) {
        spiega(TestoMessaggio(606));
        return EsitoArchivio::MancanteOVuoto;
    }
    try {
        Connessione c(file, password, aperto ? sessione : nullptr, estraneo);
        sqlite3* h = c.db.handle();
        QStringList presenti;
        try {
            for (const QString& t : c.db.TableNames())
                presenti << t.toUpper();
        } catch (const dao::DaoError& e) {
            spiegaErrore(e.number(), e.description());
            return e.number() == dao::err::NotValidPassword ? EsitoArchivio::NonApribile : EsitoArchivio::NonValido;
        }
        // A file the engine opens but that holds no table at all is an empty
        // archive (one that was never filled, or was cut to nothing).
        if (presenti.isEmpty()) {
            spiega(TestoMessaggio(606));
            return EsitoArchivio::MancanteOVuoto;
        }
        if (CatalogoArchivio().isEmpty())
            throw dao::DaoError(ErrArchivioDanneggiato, QStringLiteral("archive catalogue not available"));
        // Whatever the form, what the file declares beyond the archive's
        // catalogue is refused before anything reads it: a trigger would
        // run with the program's next write, a view (even one named as a
        // table) with its next read, a check or a default with the next
        // save, an index's expression with the integrity check. Only the
        // schema table is read for it; the start-up too, so an archive
        // another tool wrote stops the start in words rather than hanging it.
        const DifferenzeDalDisegno differenze = DifferenzeDalCatalogo(h);
        if (!differenze.oggetti.isEmpty()) {
            spiega(differenze.testo());
            return EsitoArchivio::NonValido;
        }
        // Every table and column the program reads: an archive another tool
        // took one from would fail later, in the middle of a window or of a
        // save. (Only tables are left to ask about: nothing of the file is
        // a view any longer.)
        if (const QStringList mancanti = MancantiDelCatalogo(h); !mancanti.isEmpty()) {
            spiega(TestoMessaggio(898) + elencoMancanti(mancanti));
            return EsitoArchivio::NonValido;
        }
        if (!differenze.nessuna()) {
            spiega(differenze.testo());
            return EsitoArchivio::NonValido;
        }
        // The quick look reads the catalogue only: the whole file is read
        // once it is copied where the program keeps it.
        const QStringList esito = modo == ModoControllo::Anteprima ? QStringList{QStringLiteral("ok")}
                                  : righe(h, modo == ModoControllo::Avvio ? "PRAGMA quick_check" : "PRAGMA integrity_check");
        if (!sano(esito)) {
            spiega(TestoMessaggio(899));
            return EsitoArchivio::NonValido;
        }
        // Sound but for indexes of the program's it lacks: said, for the
        // repair to make them again (they hold no data).
        if (!differenze.indiciMancanti.isEmpty()) {
            spiega(TestoMessaggio(1103) + elencoMancanti(differenze.indiciMancanti));
            return EsitoArchivio::IndiciMancanti;
        }
        if (aperto) {
            *aperto = c.db;
            c.tenuta = true;
        }
    } catch (const dao::DaoError& e) {
        spiegaErrore(e.number(), e.description());
        // Opening fails on a wrong key or on a file that is no archive; a
        // busy or unreadable file says so in its reason.
        return e.number() == dao::err::NotValidPassword || e.number() == ErrArchivioDanneggiato
                   ? EsitoArchivio::NonApribile
                   : EsitoArchivio::NonValido;
    } catch (const std::exception&) {
        spiega(TestoMessaggio(899));
        return EsitoArchivio::NonValido;
    }
    return EsitoArchivio::Sano;
}

// The program's archive checked, the box that says what was found shown
// when it is not sound; with `aperto`, as controlla.
bool verifica(ModoControllo modo, dao::Database* aperto)
{
    const QString file = PercorsoDatabase();
    QString motivo;
    EsitoArchivio esito = controlla(file, PasswordArchivio(), &motivo, modo, &G().WS, aperto);
    const QString percorso = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (esito == EsitoArchivio::IndiciMancanti) {
        // The file named with what it lacks, and the repair offered: it
        // makes the indexes again and says so; the file is then checked
        // again as at first. (The texts are the built-in ones: the start
        // asks before it has read the archive's.)
        const int risposta = MostraBox(TestoMessaggio(607) + QLatin1Char('\n') + percorso + QLatin1Char('\n')
                                           + motivo + QStringLiteral("\n\n") + TestoMessaggio(1104),
                                       36);
        if (risposta != vbYes)
            return false;
        EsitoRiparazione riparazione;
        if (!RiparaArchivio(file, PasswordArchivio(), &riparazione))
            return false;   // its box said why
        MostraBox(riparazione.testoRifatti(), 64);
        motivo.clear();
        esito = controlla(file, PasswordArchivio(), &motivo, modo, &G().WS, aperto);
    }
    switch (esito) {
    case EsitoArchivio::Sano:
        return true;
    case EsitoArchivio::MancanteOVuoto:
        Messaggio(QStringLiteral("606") + percorso);
        break;
    case EsitoArchivio::NonApribile:
        Messaggio(QStringLiteral("605") + percorso);
        break;
    case EsitoArchivio::IndiciMancanti:   // (still, after the repair)
    case EsitoArchivio::NonValido:
        Messaggio(QStringLiteral("607") + percorso + QLatin1Char('\n') + motivo);
        break;
    }
    return false;
}

} // namespace

EsitoArchivio ControllaArchivio(const QString& file, const QString& password, QString* motivo, ModoControllo modo)
{
    return controlla(file, password, motivo, modo);
}

EsitoArchivio ControllaFileEstraneo(const QString& file, const QString& password, QString* motivo, ModoControllo modo)
{
    return controlla(file, password, motivo, modo, nullptr, nullptr, true);
}

void ModoGiornaleDelProgramma(const QString& file, const QString& password)
{
    Connessione c(file, password);
    sqlite3* h = c.db.handle();
    if (righe(h, "PRAGMA journal_mode").value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return;
    // Leaving the log writes what it holds into the file and removes it.
    const QString modo = righe(h, "PRAGMA journal_mode = DELETE").value(0);
    if (modo.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw dao::DaoError(dao::err::NotUpdatable, QStringLiteral("The journal mode cannot be changed."));
}

QStringList FileCompagni(const QString& database)
{
    return {database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
            database + QStringLiteral("-shm")};
}

QString CompagnoPresente(const QString& database)
{
    for (const QString& c : FileCompagni(database)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(c).constData(), &st) == 0)
            return c;
    }
    return QString();
}

bool VerificaArchivio(const QString& file, const QString& password, QString* motivo)
{
    return ControllaArchivio(file, password, motivo) == EsitoArchivio::Sano;
}

bool VerificaArchivio(ModoControllo modo)
{
    return verifica(modo, nullptr);
}

bool VerificaEApriArchivio(ModoControllo modo)
{
    ChiudiArchivio();
    dao::Database aperto;
    if (!verifica(modo, &aperto))
        return false;
    G().DB = aperto;
    AggiungiIndiciLettura(G().DB.handle());
    return true;
}
