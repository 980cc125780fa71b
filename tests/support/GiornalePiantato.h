#pragma once
// Planted files for the tests of the routes that take files from outside: a
// rollback journal whose roll-back deletes the file it names, and the
// SHA-256 of every entry below a folder, links named by their target and
// never followed, to show that nothing outside the program's folders
// changed.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

namespace supporto {

// A rollback journal whose super-journal record names `vittima`: the engine
// rolling it back deletes that file.
inline QByteArray GiornaleCheNomina(const QString& vittima)
{
    QByteArray g(512, '\0');
    const char magia[] = {char(0xd9), char(0xd5), char(0x05), char(0xf9), char(0x20), char(0xa1), char(0x63), char(0xd7)};
    g.replace(0, 8, QByteArray(magia, 8));
    QByteArray nome = QFile::encodeName(vittima);
    QByteArray coda = nome;
    auto be32 = [](quint32 v) {
        const char b[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    quint32 somma = 0;
    for (char c : nome)
        somma += quint32(quint8(c));
    coda += be32(quint32(nome.size())) + be32(somma) + QByteArray(magia, 8);
    return g + coda;
}

// Every entry below `cartella` (itself included when it is a link) by its
// path: a file by the SHA-256 of its bytes, a folder as "cartella", a link
// as "-> " and its target.
inline QMap<QString, QByteArray> ImpronteAlbero(const QString& cartella)
{
    QMap<QString, QByteArray> out;
    auto registra = [&out](const QFileInfo& fi) {
        if (fi.isSymLink()) {
            out.insert(fi.filePath(), "-> " + QFile::encodeName(fi.symLinkTarget()));
        } else if (fi.isDir()) {
            out.insert(fi.filePath(), "cartella");
        } else {
            QFile f(fi.filePath());
            out.insert(fi.filePath(), f.open(QIODevice::ReadOnly)
                                          ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                          : QByteArray("?"));
        }
    };
    const QFileInfo radice(cartella);
    if (radice.isSymLink() || !radice.isDir()) {
        registra(radice);
        return out;
    }
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        registra(it.fileInfo());
    }
    return out;
}

} // namespace supporto
