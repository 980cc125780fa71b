#include "services/Manutenzione.h"

#include "platform/dao/dao.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <sqlcipher/sqlite3.h>

namespace {

// Jet's number for a file that is damaged or is no database it recognises.
constexpr int ErrArchivioDanneggiato = 3049;

// The rows of a PRAGMA that answers with one text column.
QStringList righe(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw dao::DaoError(ErrArchivioDanneggiato, QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const QString errore = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw dao::DaoError(ErrArchivioDanneggiato, errore);
    return out;
}

void esegui(sqlite3* db, const char* sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString errore = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
        sqlite3_free(msg);
        throw dao::DaoError(dao::err::Generic, errore);
    }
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

struct Connessione {
    dao::Workspace ws{QStringLiteral("Manutenzione")};
    dao::Database db;
    Connessione(const QString& file, const QString& password) { db = ws.OpenDatabase(file, password); }
    ~Connessione()
    {
        try {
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
    Messaggio(QString::fromLatin1(codice) + QString::number(numero) + QLatin1Char(' ') + descrizione);
}

} // namespace

QStringList TabelleArchivio()
{
    return {QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Ingredienti"),
            QStringLiteral("Menu"), QStringLiteral("Menu_Gruppi"), QStringLiteral("Menu_Ricette"),
            QStringLiteral("Preventivi"), QStringLiteral("Rubrica"), QStringLiteral("Fornitori"),
            QStringLiteral("Messaggi"), QStringLiteral("Lingue"), QStringLiteral("Utente")};
}

bool RiparaArchivio(const QString& file, const QString& password)
{
    MostraStato(QStringLiteral("185"), true);
    try {
        Connessione c(file, password);
        sqlite3* h = c.db.handle();
        QStringList esito = righe(h, "PRAGMA integrity_check");
        if (!sano(esito)) {
            // Damaged indexes can be rebuilt from their tables.
            esegui(h, "REINDEX");
            esito = righe(h, "PRAGMA integrity_check");
        }
        if (!sano(esito)) {
            fallimento("028", ErrArchivioDanneggiato, riassunto(esito));
            return false;
        }
    } catch (const dao::DaoError& e) {
        fallimento("028", e.number(), e.description());
        return false;
    } catch (const std::exception& e) {
        fallimento("028", 5, QString::fromLocal8Bit(e.what()));
        return false;
    }
    MostraStato(QString(), false);
    return true;
}

bool RiparaArchivio()
{
    return RiparaArchivio(PercorsoDatabase(), PasswordArchivio());
}

bool CompattaArchivio(const QString& file, const QString& password)
{
    MostraStato(QStringLiteral("184"), true);
    try {
        Connessione c(file, password);
        esegui(c.db.handle(), "VACUUM");
    } catch (const dao::DaoError& e) {
        fallimento("027", e.number(), e.description());
        return false;
    } catch (const std::exception& e) {
        fallimento("027", 5, QString::fromLocal8Bit(e.what()));
        return false;
    }
    MostraStato(QString(), false);
    return true;
}

bool CompattaArchivio()
{
    return CompattaArchivio(PercorsoDatabase(), PasswordArchivio());
}

bool VerificaArchivio(const QString& file, const QString& password, QString* motivo)
{
    try {
        Connessione c(file, password);
        QStringList presenti;
        for (const QString& t : c.db.TableNames())
            presenti << t.toUpper();
        for (const QString& t : TabelleArchivio()) {
            if (!presenti.contains(t.toUpper())) {
                if (motivo)
                    *motivo = QStringLiteral("missing table ") + t;
                return false;
            }
        }
        const QStringList esito = righe(c.db.handle(), "PRAGMA quick_check");
        if (!sano(esito)) {
            if (motivo)
                *motivo = riassunto(esito);
            return false;
        }
    } catch (const dao::DaoError& e) {
        if (motivo)
            *motivo = QStringLiteral("[%1] %2").arg(e.number()).arg(e.description());
        return false;
    } catch (const std::exception& e) {
        if (motivo)
            *motivo = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

bool VerificaArchivio()
{
    return VerificaArchivio(PercorsoDatabase(), PasswordArchivio());
}
