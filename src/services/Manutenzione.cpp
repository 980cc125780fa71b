#include "services/Manutenzione.h"

#include "platform/dao/dao.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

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

// The rows of a PRAGMA that answers with one text column.
QStringList righe(sqlite3* db, const char* sql)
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
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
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
    Messaggio(QString::fromLatin1(codice) + QString::number(numero) + QLatin1Char(' ')
              + DescrizioneErrore(numero, descrizione));
}

} // namespace

QStringList TabelleArchivio()
{
    return {QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Ingredienti"),
            QStringLiteral("Menu"), QStringLiteral("Menu_Gruppi"), QStringLiteral("Menu_Ricette"),
            QStringLiteral("Preventivi"), QStringLiteral("Rubrica"), QStringLiteral("Fornitori"),
            QStringLiteral("Messaggi"), QStringLiteral("Lingue"), QStringLiteral("Utente")};
}

bool RiparaArchivio(const QString& file, const QString& password, EsitoRiparazione* esito)
{
    EsitoRiparazione r;
    MostraStato(QStringLiteral("185"), true);
    const bool riuscita = [&] {
        try {
            Connessione c(file, password);
            sqlite3* h = c.db.handle();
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
        } catch (const dao::DaoError& e) {
            fallimento("028", e.number(), e.description());
            return false;
        } catch (const std::exception& e) {
            fallimento("028", 5, QString::fromLocal8Bit(e.what()));
            return false;
        }
        MostraStato(QString(), false);
        return true;
    }();
    r.riuscita = riuscita;
    if (!riuscita)
        r.ricostruita = false;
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

EsitoArchivio ControllaArchivio(const QString& file, const QString& password, QString* motivo)
{
    auto spiega = [motivo](const QString& testo) {
        if (motivo)
            *motivo = testo;
    };
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0) {
        spiega(info.isFile() ? QStringLiteral("empty file") : QStringLiteral("no such file"));
        return EsitoArchivio::MancanteOVuoto;
    }
    try {
        Connessione c(file, password);
        QStringList presenti;
        try {
            for (const QString& t : c.db.TableNames())
                presenti << t.toUpper();
        } catch (const dao::DaoError& e) {
            spiega(QStringLiteral("[%1] %2").arg(e.number()).arg(DescrizioneErrore(e.number(), e.description())));
            return EsitoArchivio::NonValido;
        }
        // A file the engine opens but that holds no table at all is an empty
        // archive (one that was never filled, or was cut to nothing).
        if (presenti.isEmpty()) {
            spiega(QStringLiteral("no tables"));
            return EsitoArchivio::MancanteOVuoto;
        }
        for (const QString& t : TabelleArchivio()) {
            if (!presenti.contains(t.toUpper())) {
                spiega(QStringLiteral("missing table ") + t);
                return EsitoArchivio::NonValido;
            }
        }
        const QStringList esito = righe(c.db.handle(), "PRAGMA quick_check");
        if (!sano(esito)) {
            spiega(riassunto(esito));
            return EsitoArchivio::NonValido;
        }
    } catch (const dao::DaoError& e) {
        spiega(QStringLiteral("[%1] %2").arg(e.number()).arg(DescrizioneErrore(e.number(), e.description())));
        // Opening fails on a wrong key or on a file that is no archive; a
        // busy or unreadable file says so in its reason.
        return e.number() == dao::err::NotValidPassword || e.number() == ErrArchivioDanneggiato
                   ? EsitoArchivio::NonApribile
                   : EsitoArchivio::NonValido;
    } catch (const std::exception& e) {
        spiega(QString::fromLocal8Bit(e.what()));
        return EsitoArchivio::NonValido;
    }
    return EsitoArchivio::Sano;
}

bool VerificaArchivio(const QString& file, const QString& password, QString* motivo)
{
    return ControllaArchivio(file, password, motivo) == EsitoArchivio::Sano;
}

bool VerificaArchivio()
{
    const QString file = PercorsoDatabase();
    QString motivo;
    const EsitoArchivio esito = ControllaArchivio(file, PasswordArchivio(), &motivo);
    const QString percorso = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    switch (esito) {
    case EsitoArchivio::Sano:
        return true;
    case EsitoArchivio::MancanteOVuoto:
        Messaggio(QStringLiteral("606") + percorso);
        break;
    case EsitoArchivio::NonApribile:
        Messaggio(QStringLiteral("605") + percorso);
        break;
    case EsitoArchivio::NonValido:
        Messaggio(QStringLiteral("607") + percorso + QLatin1Char('\n') + motivo);
        break;
    }
    return false;
}
