#include "exchange/PacchettoScambio.h"

#include "platform/ini/ProfileFile.h"
#include "platform/zip/Zip.h"
#include "services/FileShell.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace scambio {

namespace {

// The package password's default; the setting DATABASE/PasswordPacchetto
// replaces it.
const char kPasswordPacchettoPredefinita[] = "Sapidex-ricette-base";

// Reasons a package is refused (entries of the message table).
enum MotivoRifiuto {
    NonSiApre = 823,
    NonIntegro = 824,
    TabellaMancante = 825,
    VisteOTrigger = 826,
    ColonnaDiversa = 827,
    ChiaveNonValida = 828,
    ValoreNonValido = 829,
    DescrizioneVuota = 830,
    NomeFotoNonAmmesso = 831,
    FuoriDalDisegno = 907,
};

EsitoControlloPacchetto Rifiuto(int voce, const QString& cosa = {})
{
    return {false, TestoMessaggio(voce) + cosa};
}

QString Identificatore(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The first column of the first row of a raw statement, or an empty
// variant; `ok` false when the statement fails.
QVariant Scalare(sqlite3* db, const QString& sql, bool* ok = nullptr)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    QVariant v;
    bool riuscito = sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) == SQLITE_OK;
    if (riuscito) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qint64(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default:
                v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        } else if (rc != SQLITE_DONE) {
            riuscito = false;
        }
    }
    sqlite3_finalize(st);
    if (ok)
        *ok = riuscito;
    return v;
}

QStringList Colonna(sqlite3* db, const QString& sql, bool* ok)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    QStringList out;
    *ok = sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (*ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        *ok = false;
    sqlite3_finalize(st);
    return out;
}

// The condition a value of a column of that Jet type and size breaks.
QString ValoreFuoriTipo(const QString& c, const dao::FieldDef& f)
{
    switch (f.type) {
    case dao::DataType::Boolean:
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 NOT IN (-1, 0, 1))").arg(c);
    case dao::DataType::Byte:
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 < 0 OR %1 > 255)").arg(c);
    case dao::DataType::Integer:
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 < -32768 OR %1 > 32767)").arg(c);
    case dao::DataType::Long:
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 < -2147483648 OR %1 > 2147483647)").arg(c);
    case dao::DataType::Currency:
    case dao::DataType::Single:
    case dao::DataType::Double:
        // 9e999 reads as infinity: no amount or weight is infinite.
        return QStringLiteral("(typeof(%1) NOT IN ('integer', 'real') OR %1 >= 9e999 OR %1 <= -9e999)").arg(c);
    case dao::DataType::Date:
        return QStringLiteral("(typeof(%1) <> 'text' OR julianday(%1) IS NULL)").arg(c);
    case dao::DataType::Text:
        return QStringLiteral("(typeof(%1) <> 'text' OR length(%1) > %2)").arg(c).arg(f.size > 0 ? f.size : 255);
    case dao::DataType::Memo:
        return QStringLiteral("typeof(%1) <> 'text'").arg(c);
    }
    return QStringLiteral("0");
}

// The words of a table's statement outside its quoted names, texts and
// comments, in capitals.
QStringList ParoleFuoriDaiNomi(const QString& sql)
{
    QStringList parole;
    QString parola;
    auto chiudi = [&] {
        if (!parola.isEmpty())
            parole << parola.toUpper();
        parola.clear();
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'"' || c == u'\'' || c == u'`' || c == u'[') {
            chiudi();
            const QChar fine = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql.at(j) != fine)
                    continue;
                if (fine != u']' && j + 1 < sql.size() && sql.at(j + 1) == fine) {
                    ++j;
                    continue;
                }
                break;
            }
            i = j;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            chiudi();
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            chiudi();
            const qsizetype fine = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fine < 0 ? sql.size() : fine + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            parola += c;
        } else {
            chiudi();
        }
    }
    chiudi();
    return parole;
}

// The catalogue of the package database, read before anything of it is
// evaluated (the integrity check computes index expressions, partial
// indexes' conditions and CHECK constraints): only ordinary tables and
// indexes; tables and columns that the archive has, plain columns without
// defaults, checks or computed values; indexes over plain columns with a
// known collation and no condition.
EsitoControlloPacchetto ControllaCatalogo(sqlite3* db, dao::Database archivio)
{
    struct Voce {
        QString tipo, nome, tabella, sql;
        bool sqlNullo = true;
    };
    QList<Voce> voci;
    {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st, nullptr)
                  == SQLITE_OK;
        int rc = SQLITE_DONE;
        auto testo = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
            voci.push_back({testo(0), testo(1), testo(2), testo(3), sqlite3_column_type(st, 3) == SQLITE_NULL});
        sqlite3_finalize(st);
        if (!ok || rc != SQLITE_DONE)
            return Rifiuto(NonIntegro);
    }
    QStringList tabelleArchivio;
    try {
        tabelleArchivio = archivio.TableNames();
    } catch (const std::exception&) {
        return Rifiuto(NonIntegro);
    }
    auto tabellaDiSistema = [](const QString& n) {
        return n.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0
               || n.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive);
    };
    static const QStringList vietate{QStringLiteral("CHECK"), QStringLiteral("AS"), QStringLiteral("GENERATED"),
                                     QStringLiteral("DEFAULT"), QStringLiteral("VIRTUAL")};
    for (const Voce& v : voci)
        if (v.tipo != QLatin1String("table") && v.tipo != QLatin1String("index"))
            return Rifiuto(VisteOTrigger);
    for (const Voce& v : voci) {
        if (v.tipo != QLatin1String("table") || tabellaDiSistema(v.nome))
            continue;
        if (!tabelleArchivio.contains(v.nome, Qt::CaseInsensitive))
            return Rifiuto(FuoriDalDisegno, v.nome);
        for (const QString& p : ParoleFuoriDaiNomi(v.sql))
            if (vietate.contains(p))
                return Rifiuto(FuoriDalDisegno, v.nome);
        dao::TableDef atteso;
        try {
            atteso = archivio.TableDefs(v.nome);
        } catch (const std::exception&) {
            return Rifiuto(FuoriDalDisegno, v.nome);
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray pragma = QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(v.nome)).toUtf8();
        if (sqlite3_prepare_v2(db, pragma.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return Rifiuto(NonIntegro);
        }
        QString estranea;
        int rc;
        int colonne = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++colonne;
            const QString colonna = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            // A column with a default is not the design's either.
            if (!atteso.field(colonna) || sqlite3_column_type(st, 4) != SQLITE_NULL) {
                estranea = v.nome + QLatin1Char('.') + colonna;
                break;
            }
        }
        sqlite3_finalize(st);
        if (!estranea.isEmpty())
            return Rifiuto(FuoriDalDisegno, estranea);
        if ((rc != SQLITE_ROW && rc != SQLITE_DONE) || colonne == 0)
            return Rifiuto(NonIntegro);
    }
    static const QStringList collazioni{QStringLiteral("BINARY"), QStringLiteral("NOCASE"), QStringLiteral("RTRIM"),
                                        QStringLiteral("JETTEXT")};
    for (const Voce& v : voci) {
        if (v.tipo != QLatin1String("index"))
            continue;
        // Made by a UNIQUE or PRIMARY KEY of its table: plain columns.
        if (v.sqlNullo)
            continue;
        bool adatto = !tabellaDiSistema(v.tabella);
        sqlite3_stmt* st = nullptr;
        if (adatto) {
            const QByteArray pragma = QStringLiteral("PRAGMA index_list(%1)").arg(Identificatore(v.tabella)).toUtf8();
            adatto = sqlite3_prepare_v2(db, pragma.constData(), -1, &st, nullptr) == SQLITE_OK;
            bool trovato = false;
            while (adatto && sqlite3_step(st) == SQLITE_ROW) {
                if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) != v.nome)
                    continue;
                trovato = true;
                // A partial index's condition runs on every row.
                if (sqlite3_column_int(st, 4) != 0)
                    adatto = false;
            }
            sqlite3_finalize(st);
            adatto = adatto && trovato;
        }
        if (adatto) {
            const QByteArray pragma = QStringLiteral("PRAGMA index_xinfo(%1)").arg(Identificatore(v.nome)).toUtf8();
            adatto = sqlite3_prepare_v2(db, pragma.constData(), -1, &st, nullptr) == SQLITE_OK;
            int chiavi = 0;
            while (adatto && sqlite3_step(st) == SQLITE_ROW) {
                if (sqlite3_column_int(st, 5) == 0)
                    continue;
                ++chiavi;
                // -2 is an expression; -1 the row id, which no design names.
                const QString collazione = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
                if (sqlite3_column_int(st, 1) < 0 || !collazioni.contains(collazione, Qt::CaseInsensitive))
                    adatto = false;
            }
            sqlite3_finalize(st);
            adatto = adatto && chiavi > 0;
        }
        if (!adatto)
            return Rifiuto(FuoriDalDisegno, v.nome);
    }
    return {};
}

} // namespace

bool FileFoto(const QString& nome)
{
    static const QStringList estensioni{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("gif")};
    return archiviozip::NomeSemplice(nome) && estensioni.contains(QFileInfo(nome).suffix(), Qt::CaseInsensitive);
}

QString CartellaCanonica(const QString& cartella)
{
    QString p = cartella.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return QString();
    const QString trovata = CercaPercorso(p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'));
    if (trovata.isEmpty())
        return QString();
    const QFileInfo fi(trovata);
    return fi.isDir() ? fi.canonicalFilePath() : QString();
}

QString FotoNellaCartellaImmagini(const QString& cartella, const QString& nome)
{
    const QString immagini = CartellaCanonica(G().Impostazioni.PercorsoImmagini);
    if (immagini.isEmpty() || !FileFoto(nome) || CartellaCanonica(cartella) != immagini)
        return QString();
    const QString file = CercaPercorso(immagini + QLatin1Char('/') + nome);
    if (file.isEmpty())
        return QString();
    const QFileInfo fi(file);
    // Never through a link, nor to a file of another folder.
    if (fi.isSymLink() || !fi.isFile() || fi.absolutePath() != immagini)
        return QString();
    return fi.absoluteFilePath();
}

const QList<TabellaScambio>& TabelleScambio()
{
    static const QList<TabellaScambio> t = {
        {QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"), QStringLiteral("Id_Ricetta"),
         {"Id_Ricetta", "Descrizione", "Chef", "TempoPreph", "TempoPrepm", "TempoEsech", "TempoEsecm",
          "TempCons", "TempServ", "Porzioni", "Coperti", "PesoBanchetto", "PesoOttenuto", "QtaImpiegata",
          "VinoConsigliato", "PesoPorzione", "CostoPorzione", "CostoKg", "KiloCalorie", "Proteine",
          "Lipidi", "Glucidi", "Fibre", "Data", "Francese", "Inglese", "Spagnolo", "Tedesco", "Ricarico",
          "PrezzoV", "GrassiSaturi", "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli",
          "Amido", "Sale", "CostoBanchetto", "DoruVaze", "AliquotaIVA", "PrezzoVPorzione",
          "PrezzoVBanchetto"}},
        {QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"), QStringLiteral("id_prodotto"),
         {"Id_Prodotto", "Descrizione", "Id_Tipo", "Id_SottoTipo", "Id_Base", "Congelato",
          "Id_UnitaMisuraAcq", "QtaContenuta", "Prezzo", "Id_UnitaMisura", "PesoRiferimento",
          "QtaPorzione", "KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre", "Note", "Data",
          "PercScarto", "PercPerditaPeso", "Iva", "Ricarico", "PrezzoV", "CostoLordo", "PercSconto",
          "GrassiSaturi", "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli", "Amido",
          "Sale"}},
        {QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"), QStringLiteral("Id_Prodotto"),
         {"ext_Id_Prodotto", "ext_CodFornitore", "ext_Giacenza", "ext_QuantitaScM", "ext_CodiceBarre",
          "ext_Deperibile"}},
        {QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente"), QStringLiteral("id_ingrediente"),
         {"Id_Ingrediente", "Id_Ricetta", "Id_Prodotto", "Posizione", "Quantita"}},
        {QStringLiteral("Ingredienti_T"), QStringLiteral("Id_Titolo"), QStringLiteral("id_titolo"),
         {"Id_Titolo", "Id_Ricetta", "Posizione", "Testo"}},
        {QStringLiteral("Esecuzioni"), QStringLiteral("Id_Esecuzione"), QStringLiteral("id_esecuzione"),
         {"Id_Esecuzione", "Id_Ricetta", "Testo", "NoteM"}},
        {QStringLiteral("Fotografie"), QStringLiteral("Id_Fotografia"), QStringLiteral("id_fotografia"),
         {"Id_Fotografia", "Id_Ricetta", "PathFile", "NomeFile"}},
        {QStringLiteral("Classificazioni"), QStringLiteral("Id_Classificazione"),
         QStringLiteral("id_classificazione"),
         {"Id_Classificazione", "Id_Ricetta", "Id_Categoria", "Id_Portata", "Id_Stagione", "Id_Regione",
          "Id_Difficolta", "Vegetariano", "Territoriale", "Localita", "Base", "Gennaio", "Febbraio",
          "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre",
          "Dicembre"}},
    };
    return t;
}

const TabellaScambio& Tabella(const QString& nome)
{
    for (const TabellaScambio& t : TabelleScambio())
        if (t.tabella.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    static const TabellaScambio vuota;
    return vuota;
}

QStringList ColonneRicetta()
{
    return Tabella(QStringLiteral("Ricette")).colonne.mid(2);
}

QStringList ColonneProdotto()
{
    return Tabella(QStringLiteral("Prodotti")).colonne.mid(2);
}

QString CartellaLavoro()
{
    return G().Impostazioni.PercorsoArchivi + QStringLiteral("TEMP/");
}

QString PercorsoDatabaseScambio()
{
    return CartellaLavoro() + FileDatabaseScambio;
}

bool CartellaLavoroHaFile()
{
    return !archiviozip::FileDellaCartella(CartellaLavoro()).isEmpty()
           || !QDir(CartellaLavoro()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

bool SvuotaCartellaLavoro()
{
    const QDir dir(CartellaLavoro());
    bool ok = true;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!fi.isSymLink())
            QFile::setPermissions(fi.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
        ok = QFile::remove(fi.absoluteFilePath()) && ok;
    }
    return ok;
}

QString PasswordPacchetto()
{
    const QString v = ini::readProfileString(QStringLiteral("DATABASE"), QStringLiteral("PasswordPacchetto"),
                                             QString(), FileIni());
    return v.isEmpty() ? QString::fromLatin1(kPasswordPacchettoPredefinita) : v;
}

QString PasswordScambio()
{
    return PasswordArchivio();
}

QList<IstruzioniTabella> IstruzioniCreazione(const QString& percorsoScambio)
{
    // The path goes into the statement as a text literal, quotes doubled.
    const QString in = QStringLiteral(" IN ") + dao::sqlTextLiteral(QDir::toNativeSeparators(percorsoScambio).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QList<IstruzioniTabella> out;
    for (const TabellaScambio& t : TabelleScambio()) {
        out.push_back({QStringLiteral("SELECT %1.* INTO %1%2 FROM %1 WHERE %3 = -1").arg(t.tabella, in, t.chiave),
                       QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) WITH PRIMARY")
                           .arg(t.indice, t.tabella, t.chiave)});
    }
    return out;
}

EsitoControlloPacchetto ControllaDatabasePacchetto(dao::Database pacchetto, dao::Database archivio)
{
    sqlite3* db = pacchetto.handle();
    if (!db)
        return Rifiuto(NonSiApre);
    // The catalogue first: the integrity check evaluates what it holds.
    const EsitoControlloPacchetto catalogo = ControllaCatalogo(db, archivio);
    if (!catalogo.ok)
        return catalogo;
    bool ok = false;
    const QVariant integrita = Scalare(db, QStringLiteral("PRAGMA integrity_check"), &ok);
    if (!ok || integrita.toString() != QLatin1String("ok"))
        return Rifiuto(NonIntegro);

    for (const TabellaScambio& t : TabelleScambio()) {
        const QVariant tipo = Scalare(db, QStringLiteral("SELECT type FROM sqlite_master WHERE name = %1 COLLATE NOCASE")
                                              .arg(dao::sqlTextLiteral(t.tabella)), &ok);
        if (!ok || tipo.toString() != QLatin1String("table"))
            return Rifiuto(TabellaMancante, t.tabella);
        dao::TableDef nel, atteso;
        try {
            nel = pacchetto.TableDefs(t.tabella);
            atteso = archivio.TableDefs(t.tabella);
        } catch (const std::exception&) {
            return Rifiuto(TabellaMancante, t.tabella);
        }
        const QString tab = Identificatore(t.tabella);
        QStringList condizioni;
        for (const QString& c : t.colonne) {
            const dao::FieldDef* f = nel.field(c);
            const dao::FieldDef* a = atteso.field(c);
            if (!f || !a || f->type != a->type || (a->type == dao::DataType::Text && f->size != a->size))
                return Rifiuto(ColonnaDiversa, t.tabella + QLatin1Char('.') + c);
            condizioni << QStringLiteral("(%1 IS NOT NULL AND %2)").arg(Identificatore(c), ValoreFuoriTipo(Identificatore(c), *a));
        }
        // Keys: present, whole numbers, once each.
        const QString chiave = Identificatore(t.chiave);
        const QVariant chiaviCattive = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM %1 WHERE %2 IS NULL OR typeof(%2) <> 'integer'").arg(tab, chiave), &ok);
        if (!ok || chiaviCattive.toLongLong() != 0)
            return Rifiuto(ChiaveNonValida, t.tabella);
        const QVariant doppie = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM (SELECT %2 FROM %1 GROUP BY %2 HAVING count(*) > 1)").arg(tab, chiave), &ok);
        if (!ok || doppie.toLongLong() != 0)
            return Rifiuto(ChiaveNonValida, t.tabella);
        // Values of their column's type and size.
        for (int i = 0; i < t.colonne.size(); ++i) {
            const QVariant n = Scalare(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tab, condizioni.at(i)), &ok);
            if (!ok || n.toLongLong() != 0)
                return Rifiuto(ValoreNonValido, t.tabella + QLatin1Char('.') + t.colonne.at(i));
        }
    }
    for (const QString& t : {QStringLiteral("Ricette"), QStringLiteral("Prodotti")}) {
        const QVariant vuote = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM %1 WHERE Descrizione IS NULL OR trim(Descrizione) = ''").arg(Identificatore(t)), &ok);
        if (!ok || vuote.toLongLong() != 0)
            return Rifiuto(DescrizioneVuota, t);
    }
    const QStringList nomi = Colonna(db, QStringLiteral(
        "SELECT NomeFile FROM Fotografie WHERE NomeFile IS NOT NULL AND NomeFile <> ''"), &ok);
    if (!ok)
        return Rifiuto(NonIntegro);
    for (const QString& n : nomi)
        if (!archiviozip::NomeSemplice(n) && !n.trimmed().isEmpty())
            return Rifiuto(NomeFotoNonAmmesso, n);
    return {};
}

} // namespace scambio
