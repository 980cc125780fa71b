#pragma once
// The world of the printing tests: a program folder and an archive folder in
// a temporary folder, with the delivered templates copied where the program
// finds them, an archive file made from the schema catalogue, known message
// texts, and recorders in place of the message boxes and the status bar.

#include "platform/dao/dao.h"
#include "printing/ControlloReport.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

struct Box {
    QString testo;
    int stile = 0;
};

class StatoRegistrato : public InterfacciaStato {
public:
    void ImpostaMessaggi(const QString& testo) override
    {
        messaggi << testo;
        clessidra << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    }
    void ImpostaStato(const QString&) override {}
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    QStringList messaggi;
    QList<bool> clessidra;          // hourglass on when each text was written
};

class AmbienteStampe {
public:
    AmbienteStampe()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        // MESTOLIX_KEEP_TEST_FILES=1 keeps the printed files to look at
        if (qEnvironmentVariableIsSet("MESTOLIX_KEEP_TEST_FILES")) {
            m_dir.setAutoRemove(false);
            qInfo() << "printed files in" << m_dir.path();
        }
        programma = m_dir.path() + QStringLiteral("/programma/");
        archivio = m_dir.path() + QStringLiteral("/archivio/");
        QDir().mkpath(programma);
        QDir().mkpath(archivio);
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program"), programma);
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive"), archivio);

        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni.PercorsoArchivi = archivio;
        g.Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        g.MascheraBase = QStringLiteral(".00");
        g.TestiMessaggi = QStringList{QString()};
        for (int i = 1; i <= 600; ++i)
            g.TestiMessaggi << QStringLiteral("E%1").arg(i);
        g.Presentatore = [this](const QString& testo, int stile, const QString&) {
            box << Box{testo, stile};
            return 1;
        };
        g.PannelliStato = &stato;
        ControlloReport::Istanza().Azzera();
        creaArchivio();
    }
    ~AmbienteStampe()
    {
        ControlloReport::Istanza().Azzera();
        ChiudiArchivio();
        G().Presentatore = nullptr;
        G().PannelliStato = nullptr;
    }

    // Runs statements on the archive file (rows of the fixture).
    void esegui(const QString& sql)
    {
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database db = ws.OpenDatabase(archivio + QStringLiteral("VorkanaFC.mdb"), PasswordArchivio());
        char* errore = nullptr;
        const int rc = sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &errore);
        const QString testo = errore ? QString::fromUtf8(errore) : QString();
        sqlite3_free(errore);
        db.Close();
        if (rc != SQLITE_OK)
            qFatal("fixture rows failed: %s", qPrintable(testo));
    }

    QString percorso(const QString& nome) const { return m_dir.path() + QLatin1Char('/') + nome; }

    QString programma;
    QString archivio;
    QList<Box> box;
    StatoRegistrato stato;

private:
    static void copia(const QString& da, const QString& a)
    {
        for (const QFileInfo& fi : QDir(da).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a + fi.fileName());
    }
    void creaArchivio()
    {
        QFile schema(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/schema.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("no schema catalogue");
        dao::Workspace ws(QStringLiteral("Creatore"));
        dao::Database db = ws.CreateDatabase(archivio + QStringLiteral("VorkanaFC.mdb"), PasswordArchivio());
        char* errore = nullptr;
        const int rc = sqlite3_exec(db.handle(), schema.readAll().constData(), nullptr, nullptr, &errore);
        const QString testo = errore ? QString::fromUtf8(errore) : QString();
        sqlite3_free(errore);
        db.Close();
        if (rc != SQLITE_OK)
            qFatal("schema failed: %s", qPrintable(testo));
    }

    QTemporaryDir m_dir;
};
