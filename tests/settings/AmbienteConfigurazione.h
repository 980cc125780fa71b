#pragma once
// Test fixture of the configuration subsystem: a program folder with its
// settings file, an archive folder holding a copy of the supplied database
// (currencies, rates, messages and captions), the archive open as the
// program's own, and message boxes recorded and answered from a script
// (questions are answered Yes unless the script says otherwise).

#include "settings/Configurazione.h"

#include "platform/ini/ProfileFile.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

struct BoxVisto {
    QString testo;
    int stile = 0;
};

class AmbienteConfigurazione {
public:
    AmbienteConfigurazione()
    {
        QVERIFY(m_dir.isValid());
        programma = m_dir.filePath(QStringLiteral("programma/"));
        archivi = m_dir.filePath(QStringLiteral("archivio/"));
        immagini = m_dir.filePath(QStringLiteral("Foto/"));
        QDir().mkpath(programma);
        QDir().mkpath(archivi);
        QDir().mkpath(immagini);
        const QString fornito = QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb");
        QVERIFY2(QFile::exists(fornito), "the supplied database file is not built");
        QVERIFY(QFile::copy(fornito, archivi + QStringLiteral("VorkanaFC.mdb")));
        QFile::setPermissions(archivi + QStringLiteral("VorkanaFC.mdb"), QFile::ReadOwner | QFile::WriteOwner);

        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.AvvioCompletato = true;
        g.FattoreCambio = 0;
        StatoDialogoConfigurazione() = StatoConfigurazione();
        g.Presentatore = [this](const QString& testo, int stile, const QString&) {
            boxes.append({testo, stile});
            if (!risposte.isEmpty())
                return risposte.takeFirst();
            switch (stile & 7) {
            case 3:
            case 4: return 6;
            default: return 1;
            }
        };
        Finestre().svuota();
    }

    ~AmbienteConfigurazione()
    {
        ChiudiArchivio();
        G().Presentatore = nullptr;
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        StatoDialogoConfigurazione() = StatoConfigurazione();
    }

    // Writes the settings file (the archive folder and the lines given),
    // reads it, opens the archive and loads the message texts.
    void avvia(const QStringList& righe = {})
    {
        scriviIni(righe);
        LeggiConfigurazione();
        ApriArchivio();
        CaricaMessaggi();
    }

    void scriviIni(const QStringList& altre)
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringList righe{QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + archivi};
        righe << altre;
        f.write(righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }

    QString ini() const { return programma + QStringLiteral("Pradimor.ini"); }
    QString chiave(const char* sezione, const char* nome) const
    {
        return ini::readProfileString(QLatin1String(sezione), QLatin1String(nome), QStringLiteral("<assente>"), ini());
    }
    QByteArray contenutoIni() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A statement on the open archive, straight to the engine (triggers).
    void sqlGrezzo(const char* sql)
    {
        char* errore = nullptr;
        if (sqlite3_exec(G().DB.handle(), sql, nullptr, nullptr, &errore) != SQLITE_OK) {
            QTest::qFail(errore, __FILE__, __LINE__);
            sqlite3_free(errore);
        }
    }

    // The first value of a query on the open archive (Null when no row).
    QVariant valore(const QString& sql)
    {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }

    bool boxCon(const QString& parte) const
    {
        for (const BoxVisto& b : boxes)
            if (b.testo.contains(parte))
                return true;
        return false;
    }
    int contaBox(const QString& parte) const
    {
        int n = 0;
        for (const BoxVisto& b : boxes)
            if (b.testo.contains(parte))
                ++n;
        return n;
    }

    QString programma;
    QString archivi;
    QString immagini;
    QList<BoxVisto> boxes;
    QList<int> risposte;

private:
    QTemporaryDir m_dir;
};
