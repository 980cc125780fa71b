#include "platform/ini/ProfileFile.h"
#include "support/GuardiaPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using ini::ProfileText;
using lettura::Esito;

Q_DECLARE_METATYPE(lettura::Esito)

class TestProfileFile : public QObject {
    Q_OBJECT

private:
    // A file as a person would write it: comments, blank lines, odd spacing
    // and case, a key before any section, a duplicate section.
    static QString fixture()
    {
        return QStringLiteral(
            "; settings\r\n"
            "orphan=1\r\n"
            "[UTENTE]\r\n"
            "RagioneSociale=Trattoria da Gino\r\n"
            "  CognomeNome  =   Gino Rossi   \r\n"
            "Vuoto=\r\n"
            "Blank= \r\n"
            "; a comment inside\r\n"
            "Formula=a=b\r\n"
            "\r\n"
            "[ Percorsi ]\r\n"
            "PercorsoArchivi=C:\\\\Dati\\\\\r\n"
            "\r\n"
            "[utente]\r\n"
            "Cap=99999\r\n");
    }

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "UTENTE" << "RagioneSociale" << "x" << "Trattoria da Gino";
        QTest::newRow("case-insensitive section and key")
            << "utente" << "ragionesociale" << "x" << "Trattoria da Gino";
        QTest::newRow("blanks around key and value")
            << "UTENTE" << "CognomeNome" << "x" << "Gino Rossi";
        QTest::newRow("empty value is not the default") << "UTENTE" << "Vuoto" << "x" << "";
        QTest::newRow("one blank reads empty") << "UTENTE" << "Blank" << "x" << "";
        QTest::newRow("value holding '='") << "UTENTE" << "Formula" << "x" << "a=b";
        QTest::newRow("missing key") << "UTENTE" << "Indirizzo" << "dflt" << "dflt";
        QTest::newRow("missing section") << "NOPE" << "RagioneSociale" << "dflt" << "dflt";
        QTest::newRow("section name with blanks") << "PERCORSI" << "PercorsoArchivi" << ""
                                                  << "C:\\\\Dati\\\\";
        QTest::newRow("key before any section is nobody's") << "" << "orphan" << "d" << "d";
        QTest::newRow("comment is no key") << "UTENTE" << "; a comment inside" << "d" << "d";
        QTest::newRow("duplicate section: first wins") << "UTENTE" << "Cap" << "d" << "d";
    }
    void read()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, def);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture().toUtf8());
        f.close();
        QCOMPARE(ini::readProfileString(section, key, def, path), expected);
    }

    void missingFileGivesDefault()
    {
        QTemporaryDir dir;
        QCOMPARE(ini::readProfileString("A", "B", "dflt", dir.filePath("none.ini")),
                 QStringLiteral("dflt"));
    }

    void longValueIsCut()
    {
        ProfileText p;
        QTemporaryDir dir;
        const QString path = dir.filePath("long.ini");
        QVERIFY(ini::writeProfileString("S", "K", QString(3000, QLatin1Char('x')), path));
        QCOMPARE(ini::readProfileString("S", "K", "", path).size(), ini::MaxValueLength);
    }

    // Writing one key changes that line only; everything else stays byte for byte.
    void write_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        const QString base = fixture();
        QString replaced = base;
        replaced.replace("  CognomeNome  =   Gino Rossi   ", "CognomeNome=Anna Bianchi");
        QTest::newRow("existing key, other case") << "utente" << "COGNOMENOME" << "Anna Bianchi"
                                                  << replaced;

        QString added = base;
        added.replace("Formula=a=b\r\n", "Formula=a=b\r\nIndirizzo=Via Roma 1\r\n");
        QTest::newRow("new key goes after the section's last line")
            << "UTENTE" << "Indirizzo" << "Via Roma 1" << added;

        QTest::newRow("new section at the end")
            << "NOTE" << "Top" << "120" << base + QStringLiteral("\r\n[NOTE]\r\nTop=120\r\n");

        QString emptied = base;
        emptied.replace("RagioneSociale=Trattoria da Gino", "RagioneSociale=");
        QTest::newRow("empty value") << "UTENTE" << "RagioneSociale" << "" << emptied;
    }
    void write()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("w.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture().toUtf8());
        f.close();

        QVERIFY(ini::writeProfileString(section, key, value, path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), expected);
        f.close();
        QCOMPARE(ini::readProfileString(section, key, "dflt", path), value.trimmed());
    }

    void writeCreatesFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.ini");
        QVERIFY(ini::writeProfileString("PREFERENZE", "Lingua", "English", path));
        QVERIFY(ini::writeProfileString("PREFERENZE", "UM", "1", path));
        QVERIFY(ini::writeProfileString("NOTE", "Top", "5", path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[PREFERENZE]\nLingua=English\nUM=1\n\n[NOTE]\nTop=5\n"));
    }

    void unwritableFolderReportsFailure()
    {
        QVERIFY(!ini::writeProfileString("A", "B", "C", "/nonexistent-folder/x/y.ini"));
    }

    void sectionsAndKeysInFileOrder()
    {
        ProfileText p(fixture());
        QCOMPARE(p.sections(), (QStringList{"UTENTE", "Percorsi", "utente"}));
        QCOMPARE(p.keys("Utente"),
                 (QStringList{"RagioneSociale", "CognomeNome", "Vuoto", "Blank", "Formula"}));
        QVERIFY(p.remove("UTENTE", "vuoto"));
        QVERIFY(!p.contains("UTENTE", "Vuoto"));
        QVERIFY(!p.remove("UTENTE", "Vuoto"));
    }

    void latin1FileIsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("l.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[UTENTE]\nLocalita=Forl\xEC\n");
        f.close();
        QCOMPARE(ini::readProfileString("UTENTE", "Localita", "", path), QStringLiteral("Forlì"));
    }

    // What stands where a settings file is looked for and is none: never
    // waited on (a pipe), never read (a folder, a file larger than any
    // settings file), never written over; reads give the defaults and a write
    // fails. A link to a plain file is read and written as that file; a link
    // to anything else is judged by what it points to, and a write through a
    // link pointing nowhere makes no file where it points.
    void notASettingsFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<Esito>("esito");
        QTest::newRow("pipe") << "pipe" << Esito::NonSemplice;
        QTest::newRow("folder") << "folder" << Esito::NonSemplice;
        QTest::newRow("one byte over the limit") << "over" << Esito::TroppoGrande;
        QTest::newRow("sparse, 64 MB") << "sparse" << Esito::TroppoGrande;
        QTest::newRow("link to a pipe") << "link to pipe" << Esito::NonSemplice;
        QTest::newRow("link pointing nowhere") << "link nowhere" << Esito::NonSemplice;
        QTest::newRow("link to a settings file") << "link to file" << Esito::Letto;
    }
    void notASettingsFile()
    {
        QFETCH(QString, caso);
        QFETCH(Esito, esito);
        const bool settings = esito == Esito::Letto;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pradimor.ini"));
        const QString target = dir.filePath(QStringLiteral("elsewhere/target.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        const QByteArray text = "[UTENTE]\nRagioneSociale=Trattoria\n";
        auto write = [](const QString& file, const QByteArray& bytes, qint64 size) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.resize(size);
        };
        QString pipe;
        if (caso == "pipe" || caso == "link to pipe") {
            pipe = caso == "pipe" ? path : target;
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        }
        if (caso == "folder")
            QVERIFY(QDir().mkdir(path));
        // Settings text at its start, and comments (no settings-file junk)
        // up to one byte over the limit.
        if (caso == "over") {
            QByteArray over = text;
            while (over.size() <= ini::MaxFileSize)
                over += "; " + QByteArray(78, 'x') + '\n';
            over.truncate(ini::MaxFileSize + 1);
            QVERIFY(write(path, over, over.size()));
        }
        if (caso == "sparse")
            QVERIFY(write(path, text, qint64(64) << 20));
        if (caso.startsWith("link"))
            QVERIFY(QFile::link(target, path));
        if (caso == "link to file")
            QVERIFY(write(target, text, text.size()));
        QFileInfo before(path);
        before.setCaching(false);
        const qint64 size = before.size();

        supporto::GuardiaPipe guardia(pipe);
        ProfileText p;
        Esito found = Esito::Assente;
        const bool loaded = p.load(path, &found);
        const QString read = ini::readProfileString("UTENTE", "RagioneSociale", "dflt", path);
        const bool written = ini::writeProfileString("UTENTE", "Cap", "47121", path);
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "a read waited on the pipe");

        QCOMPARE(loaded, settings);
        QCOMPARE(found, esito);
        QCOMPARE(read, settings ? QStringLiteral("Trattoria") : QStringLiteral("dflt"));
        QCOMPARE(written, settings);
        QCOMPARE(ini::readProfileString("UTENTE", "Cap", "dflt", path),
                 settings ? QStringLiteral("47121") : QStringLiteral("dflt"));
        // What stood there still does: the same kind of thing, the same size.
        QFileInfo after(path);
        after.setCaching(false);
        QCOMPARE(after.isSymLink(), caso.startsWith("link"));
        QCOMPARE(after.isDir(), caso == "folder");
        if (!settings && !caso.startsWith("link"))
            QCOMPARE(after.size(), size);
        if (!pipe.isEmpty()) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
        QCOMPARE(QFileInfo::exists(target), caso != "link nowhere" && caso.startsWith("link"));
    }
};

QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
