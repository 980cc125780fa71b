/*
 * Checks reading and writing of settings text, both through the one-call functions
 * readProfileString and writeProfileString and through a ProfileText that is loaded, changed and
 * saved. Many tests start from the text of fixture(), write it to a fresh temporary folder, run
 * one operation and compare the whole file or the value read back. Together they fix the lookup
 * rules, where new lines go and which line ends they get, the size limit, and what happens when
 * the path holds something that is not a settings file. No state passes from one test to the next
 * through the files, as each makes its own folder.
 */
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

// Lets Esito travel through the QVariant cells of a data table, which addColumn and QFETCH rely
// on.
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
        // Section and key are both given in another case than in the file and must still match.
        QTest::newRow("case-insensitive section and key")
            << "utente" << "ragionesociale" << "x" << "Trattoria da Gino";
        QTest::newRow("blanks around key and value")
            << "UTENTE" << "CognomeNome" << "x" << "Gino Rossi";
        // A key that is present with nothing after '=' gives the empty string; the default stands
        // in for absent keys and sections alone.
        QTest::newRow("empty value is not the default") << "UTENTE" << "Vuoto" << "x" << "";
        QTest::newRow("one blank reads empty") << "UTENTE" << "Blank" << "x" << "";
        // The line is split at its first '=', so "Formula=a=b" is key "Formula" with value "a=b".
        QTest::newRow("value holding '='") << "UTENTE" << "Formula" << "x" << "a=b";
        QTest::newRow("missing key") << "UTENTE" << "Indirizzo" << "dflt" << "dflt";
        QTest::newRow("missing section") << "NOPE" << "RagioneSociale" << "dflt" << "dflt";
        // The header is written "[ Percorsi ]"; blanks inside the brackets are dropped and case is
        // ignored, so "PERCORSI" finds it.
        QTest::newRow("section name with blanks") << "PERCORSI" << "PercorsoArchivi" << ""
                                                  << "C:\\\\Dati\\\\";
        // An empty section name is not a way to reach lines standing above the first header.
        QTest::newRow("key before any section is nobody's") << "" << "orphan" << "d" << "d";
        QTest::newRow("comment is no key") << "UTENTE" << "; a comment inside" << "d" << "d";
        // Cap is in the second [utente] alone. Repeated sections are not merged: the lookup stops
        // at the first [UTENTE], does not find the key and gives the default.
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
        // Closing flushes the text to disk; the reader opens the path by itself and could
        // otherwise find an empty file.
        f.close();
        QCOMPARE(ini::readProfileString(section, key, def, path), expected);
    }

    // An absent file is no error for a reader: it acts like a file without the key.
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
        // The write of 3000 characters must succeed: a value that is too long is shortened by the
        // time it is read, not refused. What comes back has exactly MaxValueLength characters.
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
        // The line is rebuilt as key=value, so the odd blanks go, but the key keeps the file's
        // spelling "CognomeNome" and not the caller's "COGNOMENOME".
        replaced.replace("  CognomeNome  =   Gino Rossi   ", "CognomeNome=Anna Bianchi");
        QTest::newRow("existing key, other case") << "utente" << "COGNOMENOME" << "Anna Bianchi"
                                                  << replaced;

        QString added = base;
        // The new line goes after Formula and before the blank line, so the gap between the
        // sections stays where it was.
        added.replace("Formula=a=b\r\n", "Formula=a=b\r\nIndirizzo=Via Roma 1\r\n");
        QTest::newRow("new key goes after the section's last line")
            << "UTENTE" << "Indirizzo" << "Via Roma 1" << added;

        // A new section is set off by one blank line, and its lines take the CR LF of the file.
        QTest::newRow("new section at the end")
            << "NOTE" << "Top" << "120" << base + QStringLiteral("\r\n[NOTE]\r\nTop=120\r\n");

        // Writing an empty value keeps the key with nothing after '='; it does not remove the
        // line.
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
        // The whole file is compared, so a change to a comment, a blank line or another section
        // would show.
        QCOMPARE(QString::fromUtf8(f.readAll()), expected);
        f.close();
        // Leading and trailing blanks do not survive reading, hence trimmed(). The default "dflt"
        // tells a stored empty value from a lost key.
        QCOMPARE(ini::readProfileString(section, key, "dflt", path), value.trimmed());
    }

    void writeCreatesFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.ini");
        // Three separate writes build one file: the first creates it, the second adds to the
        // section just made, the third opens a new one. A file made from nothing gets LF ends and
        // no blank line before its first header.
        QVERIFY(ini::writeProfileString("PREFERENZE", "Lingua", "English", path));
        QVERIFY(ini::writeProfileString("PREFERENZE", "UM", "1", path));
        QVERIFY(ini::writeProfileString("NOTE", "Top", "5", path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[PREFERENZE]\nLingua=English\nUM=1\n\n[NOTE]\nTop=5\n"));
    }

    // A value that cannot stand on its key's line is never written: the
    // file stays byte for byte as it was and every other key reads as
    // before. A tab is part of a line and is written.
    void valueThatCannotStandOnOneLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        // Written as it is, this value would put a [PERCORSI] header ahead of the real section. As
        // the first of a repeated section wins, PercorsoArchivi would then read "/x".
        QTest::newRow("line feed") << QStringLiteral("Osteria\ndel Ponte\n[PERCORSI]\nPercorsoArchivi=/x") << false;
        QTest::newRow("carriage return") << QStringLiteral("Osteria\rdel Ponte") << false;
        QTest::newRow("vertical tab") << QStringLiteral("Osteria\vdel Ponte") << false;
        QTest::newRow("escape") << QStringLiteral("Osteria\x1b[2J") << false;
        QTest::newRow("nul") << QString(QStringLiteral("Osteria") + QChar(0)) << false;
        // U+2028 is neither CR nor LF, yet it counts as a line break in Unicode and is refused as
        // well.
        QTest::newRow("line separator") << QStringLiteral("Osteria\u2028del Ponte") << false;
        QTest::newRow("tab") << QStringLiteral("Osteria\tdel Ponte") << true;
        // An '=' inside the value and characters outside ASCII do no harm: the value must come
        // back exactly as given.
        QTest::newRow("accents and symbols") << QStringLiteral("Osteria «del Ponte» = 5 €") << true;
    }
    void valueThatCannotStandOnOneLine()
    {
        QFETCH(QString, value);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("v.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture().toUtf8());
        f.close();

        // The check and the writer have to agree, so a caller can ask ValueFitsOneLine beforehand
        // and know that the writer will not refuse the value for its characters.
        QCOMPARE(ini::ValueFitsOneLine(value), written);
        QCOMPARE(ini::writeProfileString("UTENTE", "RagioneSociale", value, path), written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        if (!written)
            QCOMPARE(text, fixture());
        QCOMPARE(ini::readProfileString("UTENTE", "RagioneSociale", "", path),
                 written ? value : QStringLiteral("Trattoria da Gino"));
        QCOMPARE(ini::readProfileString("PERCORSI", "PercorsoArchivi", "", path), QStringLiteral("C:\\\\Dati\\\\"));
        // Counts the headers after the attempt: a value that broke out of its line would add one.
        // Names come back in the file's case, without the blanks inside the brackets.
        QCOMPARE(ProfileText(text).sections(), (QStringList{"UTENTE", "Percorsi", "utente"}));
    }

    // Each line keeps its own end: a file of CR LF lines followed by many LF
    // lines grows by the new key's line alone when a key is written, and is
    // read back.
    void lineEndsOfEveryLineKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.ini");
        // The file starts with CR LF lines and goes on with 100000 LF lines, so rewriting it all
        // with one kind of line end would change its size greatly.
        const QByteArray before = fixture().toUtf8() + QByteArray(100000, '\n') + "[NOTE]\nTop=1\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();

        // Replacing "1" by "2" leaves the size as it was; the next call adds "Left=3\n", 7 bytes,
        // ending in LF like the lines around it.
        QVERIFY(ini::writeProfileString("NOTE", "Top", "2", path));
        QVERIFY(ini::writeProfileString("NOTE", "Left", "3", path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        f.close();
        QByteArray expected = before;
        expected.replace("[NOTE]\nTop=1\n", "[NOTE]\nTop=2\nLeft=3\n");
        // Compared before the bytes because a failure here prints both sizes, which tells whether
        // line ends were changed.
        QCOMPARE(after.size(), expected.size());
        QVERIFY(after == expected);
    }

    // What would be larger than the reader takes is not written: the file
    // stays as it was and is still read.
    void neverWritesWhatItCannotReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.ini");
        QByteArray text = "[UTENTE]\nRagioneSociale=Trattoria\n";
        // Each comment line is 81 bytes, so the loop overshoots and the cut brings the text to
        // MaxFileSize - 100. The line feed added after it makes MaxFileSize - 99.
        while (text.size() < ini::MaxFileSize - 100)
            text += "; " + QByteArray(78, 'x') + '\n';
        text.truncate(ini::MaxFileSize - 100);
        text += '\n';
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();

        // "Cap=47121\n" is 10 bytes and brings the file to MaxFileSize - 89, which still fits. The
        // Indirizzo line would add 10 + 200 + 1 = 211 bytes and end 122 over the limit, so that
        // write must fail.
        QVERIFY(ini::writeProfileString("UTENTE", "Cap", "47121", path));
        QVERIFY(!ini::writeProfileString("UTENTE", "Indirizzo", QString(200, QLatin1Char('v')), path));
        QFileInfo info(path);
        QVERIFY(info.size() <= ini::MaxFileSize);
        // Loading anew shows that the refused write left a file that is still accepted, with the
        // earlier Cap in it and no trace of Indirizzo.
        ProfileText p;
        QVERIFY(p.load(path));
        QCOMPARE(p.value("UTENTE", "Cap"), QStringLiteral("47121"));
        QCOMPARE(p.value("UTENTE", "Indirizzo", "dflt"), QStringLiteral("dflt"));
        QCOMPARE(p.value("UTENTE", "RagioneSociale"), QStringLiteral("Trattoria"));
    }

    // A file read once is read again when anyone changes it, even to a
    // text of the same size.
    void changedFileIsReadAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("c.ini");
        auto write = [&path](const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write("[A]\nK=one\n"));
        QCOMPARE(ini::readProfileString("A", "K", "", path), QStringLiteral("one"));
        // Both texts are 10 bytes long and the writes follow each other at once, so neither the
        // size nor a coarse modification time is enough to notice the change.
        QVERIFY(write("[A]\nK=two\n"));
        QCOMPARE(ini::readProfileString("A", "K", "", path), QStringLiteral("two"));
        // A write through the library has to be seen by the next read just as a change made by
        // other code is.
        QVERIFY(ini::writeProfileString("A", "K", "six", path));
        QCOMPARE(ini::readProfileString("A", "K", "", path), QStringLiteral("six"));
        // Once the file is gone, text remembered from earlier reads must not be served; the
        // default comes back.
        QVERIFY(QFile::remove(path));
        QCOMPARE(ini::readProfileString("A", "K", "gone", path), QStringLiteral("gone"));
    }

    // Many sections and many blank lines: every key is found where a person
    // would look for it, the first of a repeated section wins.
    void manySections()
    {
        QString text;
        // arg(i) fills both places marked %1, so section S5 holds K=5.
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("[S%1]\nK=%1\n\n").arg(i);
        // Repeats S5 in lower case at the very end. K must still read 5, and Other, present here
        // alone, must not be found.
        text += QStringLiteral("[s5]\nK=late\nOther=x\n");
        ProfileText p(text);
        QCOMPARE(p.value("S0", "K"), QStringLiteral("0"));
        QCOMPARE(p.value("s19999", "k"), QStringLiteral("19999"));
        QCOMPARE(p.value("S5", "K"), QStringLiteral("5"));
        QCOMPARE(p.value("S5", "Other", "d"), QStringLiteral("d"));
        // Adds a line in the middle of the text, which moves all later sections down by one; S8 is
        // read afterwards to show that lookups still land on the right lines.
        p.setValue("S7", "New", "n");
        QCOMPARE(p.value("S7", "New"), QStringLiteral("n"));
        QCOMPARE(p.value("S8", "K"), QStringLiteral("8"));
        // Removing K takes out its line alone: New, added to the same section just before, must
        // still be found.
        QVERIFY(p.remove("S7", "K"));
        QCOMPARE(p.value("S7", "K", "d"), QStringLiteral("d"));
        QCOMPARE(p.value("S7", "New"), QStringLiteral("n"));
    }

    // Many keys set before one save (a window's placement, the
    // configuration) give the file that setting them one at a time, each
    // saved and read again, gives; and each reads back before the save.
    void manyKeysAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");      // section/key=value
        QTest::addColumn<QString>("expected");
        // K=1 has no line end, so one has to be supplied before N=2 can follow. M=4 is set after
        // section B was made and still goes back into A, ahead of the blank line.
        QTest::newRow("last line without its end")
            << "[A]\r\nK=1" << QStringList{"A/N=2", "B/X=3", "A/M=4"}
            << "[A]\r\nK=1\r\nN=2\r\nM=4\r\n\r\n[B]\r\nX=3\r\n";
        // Keys match whatever their case and keep their first spelling: "c/x=3" changes the line
        // X=1 to X=3, and of the two values set for K the later, 4, stays.
        QTest::newRow("a key set twice, a new section's keys")
            << "[A]\nK=1\n" << QStringList{"a/K=2", "C/X=1", "C/Y=2", "c/x=3", "A/K=4"}
            << "[A]\nK=4\n\n[C]\nX=3\nY=2\n";
        // L=5 keeps the CR LF of the line it replaces, while the new M=2 gets LF although the line
        // above it ends in CR LF. N=3 goes before the two blank lines, and the second [A] with
        // K=late is left alone.
        QTest::newRow("new keys before blank lines and the next section")
            << "; top\n[A]\nK=1\n\n\n[B]\r\nL=1\r\n[A]\nK=late\n"
            << QStringList{"B/M=2", "A/N=3", "B/L=5", "A/K=6", "D/Z=7"}
            << "; top\n[A]\nK=6\nN=3\n\n\n[B]\r\nL=5\r\nM=2\n[A]\nK=late\n\n[D]\nZ=7\n";
        // The first section of an empty text gets no blank line before it; the second does.
        QTest::newRow("empty file") << "" << QStringList{"S/K=1", "S/L=2", "T/M=3"}
                                    << "[S]\nK=1\nL=2\n\n[T]\nM=3\n";
        // The header gets a line end so that keys can follow it, but the text ended without one
        // and still does after Z=3.
        QTest::newRow("a section header last, without its end")
            << "[A]\nK=1\n[B]" << QStringList{"B/X=1", "A/Y=2", "B/Z=3"}
            << "[A]\nK=1\nY=2\n[B]\nX=1\nZ=3";
    }
    void manyKeysAtOnce()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Two files with the same starting text: "one" is written and saved key by key, "all" once
        // at the end from the ProfileText in memory.
        const QString one = dir.filePath("one.ini");
        const QString all = dir.filePath("all.ini");
        for (const QString& path : {one, all}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        ProfileText p;
        QVERIFY(p.load(all));
        for (const QString& k : keys) {
            // Splits "B/X=3" into section "B", key "X" and value "3". The value is all that
            // follows the first '='.
            const QString section = k.section('/', 0, 0);
            const QString key = k.section('/', 1).section('=', 0, 0);
            const QString value = k.section('=', 1);
            QVERIFY(ini::writeProfileString(section, key, value, one));
            p.setValue(section, key, value);
            // Read from memory before any save, so a value just set must be visible at once.
            QCOMPARE(p.value(section, key, "dflt"), value);
        }
        // Checked before saving, so a wrong text can be told from a fault in writing it out.
        QCOMPARE(p.text(), expected);
        QVERIFY(p.save(all));
        for (const QString& path : {one, all}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), expected);
        }
    }

    void unwritableFolderReportsFailure()
    {
        // Missing parent folders are not created; the write returns false.
        QVERIFY(!ini::writeProfileString("A", "B", "C", "/nonexistent-folder/x/y.ini"));
    }

    void sectionsAndKeysInFileOrder()
    {
        ProfileText p(fixture());
        // Both spellings of the repeated section are listed, in file order, whereas keys() below
        // gives the keys of the first one alone: Cap is absent, and so is the comment line.
        QCOMPARE(p.sections(), (QStringList{"UTENTE", "Percorsi", "utente"}));
        QCOMPARE(p.keys("Utente"),
                 (QStringList{"RagioneSociale", "CognomeNome", "Vuoto", "Blank", "Formula"}));
        QVERIFY(p.remove("UTENTE", "vuoto"));
        QVERIFY(!p.contains("UTENTE", "Vuoto"));
        // remove returns true when there was a key to take away, so a second call for the same key
        // gives false.
        QVERIFY(!p.remove("UTENTE", "Vuoto"));
    }

    void latin1FileIsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("l.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The byte EC followed by a line feed is not valid UTF-8, so the text cannot be decoded
        // that way; in Latin-1 that byte is "ì".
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
        // Letto is expected in one row, the link to a real file; there the read gives the stored
        // value and the write succeeds, and in all other rows both must fail.
        const bool settings = esito == Esito::Letto;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pradimor.ini"));
        const QString target = dir.filePath(QStringLiteral("elsewhere/target.ini"));
        // The target's folder exists even when the target does not. A write through the dangling
        // link could therefore create the file, and the last check would catch it.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        const QByteArray text = "[UTENTE]\nRagioneSociale=Trattoria\n";
        // resize comes after the write, so a size above the text's length leaves the settings text
        // at the start and pads the rest with zeros, as the sparse case needs.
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
            // The loop runs until the text is past the limit, and the cut then leaves exactly
            // MaxFileSize + 1 bytes, the smallest size that must be refused.
            while (over.size() <= ini::MaxFileSize)
                over += "; " + QByteArray(78, 'x') + '\n';
            over.truncate(ini::MaxFileSize + 1);
            QVERIFY(write(path, over, over.size()));
        }
        if (caso == "sparse")
            QVERIFY(write(path, text, qint64(64) << 20));
        // The link is made while nothing stands at the target yet, except for a pipe; "link to
        // file" writes the target just after, and "link nowhere" leaves it absent.
        if (caso.startsWith("link"))
            QVERIFY(QFile::link(target, path));
        if (caso == "link to file")
            QVERIFY(write(target, text, text.size()));
        QFileInfo before(path);
        // Makes QFileInfo ask the disk each time instead of answering from values it remembered.
        before.setCaching(false);
        const qint64 size = before.size();

        // The guard spans the load, the read and the write, since any of the three could block on
        // opening the pipe.
        supporto::GuardiaPipe guardia(pipe);
        ProfileText p;
        // Starts at a value that no row expects, so a load that left it unset would fail the
        // comparison below.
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
        // Read after the write: through the link the new key is found, and in the refused cases
        // there is still the default.
        QCOMPARE(ini::readProfileString("UTENTE", "Cap", "dflt", path),
                 settings ? QStringLiteral("47121") : QStringLiteral("dflt"));
        // What stood there still does: the same kind of thing, the same size.
        QFileInfo after(path);
        after.setCaching(false);
        // A writer that put a new file in the link's place, instead of writing to its target,
        // would fail here even if the values read back well.
        QCOMPARE(after.isSymLink(), caso.startsWith("link"));
        QCOMPARE(after.isDir(), caso == "folder");
        if (!settings && !caso.startsWith("link"))
            QCOMPARE(after.size(), size);
        if (!pipe.isEmpty()) {
            // stat follows links and the path given is the pipe's own, so a pipe replaced by a
            // plain file is noticed in both pipe cases.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
        // The target must exist in the two cases that made it, "link to pipe" and "link to file".
        // In "link nowhere" it must still be absent after the attempted write.
        QCOMPARE(QFileInfo::exists(target), caso != "link nowhere" && caso.startsWith("link"));
    }
};

// Runs without an application object, so nothing tested here may depend on one or on an event
// loop.
QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
