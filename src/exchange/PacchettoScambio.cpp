#include "exchange/PacchettoScambio.h"

#include "platform/ini/ProfileFile.h"
#include "platform/zip/Zip.h"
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
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(c);
    case dao::DataType::Date:
        return QStringLiteral("(typeof(%1) <> 'text' OR julianday(%1) IS NULL)").arg(c);
    case dao::DataType::Text:
        return QStringLiteral("(typeof(%1) <> 'text' OR length(%1) > %2)").arg(c).arg(f.size > 0 ? f.size : 255);
    case dao::DataType::Memo:
        return QStringLiteral("typeof(%1) <> 'text'").arg(c);
    }
    return QStringLiteral("0");
}

} // namespace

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
    bool ok = false;
    const QVariant integrita = Scalare(db, QStringLiteral("PRAGMA integrity_check"), &ok);
    if (!ok || integrita.toString() != QLatin1String("ok"))
        return Rifiuto(NonIntegro);

    const QVariant altri = Scalare(db, QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index')"), &ok);
    if (!ok || altri.toLongLong() != 0)
        return Rifiuto(VisteOTrigger);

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
