#pragma once
// Test fixture of the main window: a program folder with its settings file,
// an archive folder with a copy of the supplied database, the registries
// emptied, and message boxes recorded and answered from a script.

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "shell/Comandi.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

struct BoxRegistrato {
    QString testo;
    int stile = 0;
    QString titolo;
};

class Ambiente {
public:
    // With `archivio` the archive folder gets a copy of the supplied file.
    explicit Ambiente(bool archivio = true)
    {
        programma = m_dir.filePath(QStringLiteral("programma/"));
        archivi = m_dir.filePath(QStringLiteral("archivio/"));
        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.FormAttivo.clear();
        g.UscitaInCorso = false;
        g.AvvioCompletato = false;
        g.ModalitaCopia = false;
        g.ChiamanteRicerca = QStringLiteral("Main");
        g.TastoNuovo = g.TastiCopiaElimina = g.TastoElimina = 0;
        g.Presentatore = [this](const QString& testo, int stile, const QString& titolo) {
            boxes.append({testo, stile, titolo});
            if (!risposte.isEmpty())
                return risposte.takeFirst();
            switch (stile & 7) {
            case 3:
            case 4: return 6;
            default: return 1;
            }
        };
        shell::Registro::istanza().svuota();
        Finestre().svuota();
        QVERIFY(m_dir.isValid());
        QDir().mkpath(programma);
        QDir().mkpath(archivi);
        if (archivio) {
            const QString fornito = QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb");
            QVERIFY2(QFile::exists(fornito), "the supplied database file is not built");
            QVERIFY(QFile::copy(fornito, archivi + QStringLiteral("VorkanaFC.mdb")));
            QFile::setPermissions(archivi + QStringLiteral("VorkanaFC.mdb"),
                                  QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    ~Ambiente()
    {
        ChiudiArchivio();
        G().Presentatore = nullptr;
        shell::Registro::istanza().svuota();
    }

    // Writes the settings file: the archive folder and the bars shown, with
    // the lines given ("[SEZIONE]", then "Chiave=valore") set over them.
    void scriviIni(const QStringList& altre = {}, bool conArchivio = true)
    {
        QList<QPair<QString, QList<QPair<QString, QString>>>> sezioni;
        auto imposta = [&sezioni](const QString& sezione, const QString& chiave, const QString& valore) {
            for (auto& s : sezioni) {
                if (s.first == sezione) {
                    for (auto& kv : s.second)
                        if (kv.first == chiave) {
                            kv.second = valore;
                            return;
                        }
                    s.second.append({chiave, valore});
                    return;
                }
            }
            sezioni.append({sezione, {{chiave, valore}}});
        };
        if (conArchivio)
            imposta("PERCORSI", "PercorsoArchivi", archivi);
        imposta("PREFERENZE", "BarraStrumenti", "-1");
        imposta("PREFERENZE", "BarraStato", "-1");
        imposta("PREFERENZE", "Lingua", "Italiano");
        QString sezione;
        for (const QString& riga : altre) {
            if (riga.startsWith('[')) {
                sezione = riga.mid(1, riga.size() - 2);
                continue;
            }
            const int uguale = riga.indexOf('=');
            imposta(sezione, riga.left(uguale), riga.mid(uguale + 1));
        }
        QFile f(programma + QStringLiteral("Pradimor.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringList righe;
        for (const auto& s : sezioni) {
            righe << QLatin1Char('[') + s.first + QLatin1Char(']');
            for (const auto& kv : s.second)
                righe << kv.first + QLatin1Char('=') + kv.second;
        }
        f.write(righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }

    QString ini() const { return programma + QStringLiteral("Pradimor.ini"); }

    // Opens the archive copy and runs a statement on it.
    void esegui(const QString& sql)
    {
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database db = ws.OpenDatabase(archivi + QStringLiteral("VorkanaFC.mdb"), PasswordArchivio());
        db.Execute(sql, dao::dbFailOnError);
        db.Close();
        ws.Close();
    }

    // True when a recorded box holds the text.
    bool boxCon(const QString& parte) const
    {
        for (const BoxRegistrato& b : boxes)
            if (b.testo.contains(parte))
                return true;
        return false;
    }

    QString programma;
    QString archivi;
    QList<BoxRegistrato> boxes;
    QList<int> risposte;

private:
    QTemporaryDir m_dir;
};
