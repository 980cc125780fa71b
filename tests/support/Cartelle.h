#pragma once
// The supplied database file the build writes into the program folder, and
// the folders of a program installed for one test: a program folder (where
// the settings file Pradimor.ini lies) and an archive folder, in a temporary
// folder removed at the end.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace supporto {

// The bytes of a file; empty when it cannot be read.
inline QByteArray Contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file written whole with the given bytes.
inline void Scrivi(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

// The tree of a folder: each file's name (hidden ones too) and content.
inline QMap<QString, QByteArray> Albero(const QString& cartella)
{
    QMap<QString, QByteArray> a;
    for (const QString& n : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        a.insert(n, Contenuto(QDir(cartella).filePath(n)));
    return a;
}

inline QString PercorsoFornito() { return QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb"); }

// A writable copy of the supplied file in cartella, under its own name; ""
// when the file is not built or cannot be copied.
inline QString CopiaFornito(const QString& cartella)
{
    const QString copia = QDir(cartella).filePath(QStringLiteral("VorkanaFC.mdb"));
    QFile::remove(copia);
    if (!QFile::copy(PercorsoFornito(), copia))
        return {};
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copia;
}

class CartelleProgramma {
public:
    // With conArchivio the archive folder gets a copy of the supplied file.
    explicit CartelleProgramma(bool conArchivio = true)
        : programma(m_dir.filePath(QStringLiteral("programma/")))
        , archivi(m_dir.filePath(QStringLiteral("archivio/")))
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(programma);
        QDir().mkpath(archivi);
        if (conArchivio) {
            QVERIFY2(QFile::exists(PercorsoFornito()), "the supplied database file is not built");
            QVERIFY(!CopiaFornito(archivi).isEmpty());
        }
    }

    QString ini() const { return programma + QStringLiteral("Pradimor.ini"); }
    QString archivio() const { return archivi + QStringLiteral("VorkanaFC.mdb"); }
    // A file of the temporary folder, beside the two folders.
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }
    QTemporaryDir& cartella() { return m_dir; }

    // Writes the settings file: the lines as given, Windows line ends.
    void scriviIni(const QStringList& righe) const
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }

private:
    QTemporaryDir m_dir;        // first: the folders below are made in it

public:
    const QString programma;    // both end in "/"
    const QString archivi;
};

} // namespace supporto
