/*
 * Builds a whole zip image in memory from a list of members and can put it on disk. For each
 * member the local header and data go straight to the output, while the matching directory record
 * gathers in a second buffer that is appended, with the closing record, after the last one. Names,
 * modes and declared sizes are copied as given, so a caller can make headers that disagree with
 * the data.
 */
#pragma once
// Zip files written byte by byte, for the tests that need a package no
// honest writer makes: duplicate names, links, paths, directories that lie
// about their sizes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zlib.h>

namespace supporto {

struct VoceGrezza {
    QByteArray nome;
    QByteArray dati;
    // The default is a regular file; 0120777 makes the member a symbolic link and 0040755 a
    // folder.
    quint32 modo = 0100644;      // unix mode in the external attributes
    bool comprimi = false;       // deflate instead of stored
    qint64 dimensioneDichiarata = -1; // size written in the headers; -1 the true one
    // When not empty this wins over `dati` and `comprimi`, and no checksum is computed: the caller
    // must fill in `crc`, and also the declared size, which would otherwise come from the empty
    // `dati`.
    QByteArray giaCompressi{};   // deflated data made once for many members (with `crc`)
    quint32 crc = 0;
};

// Low byte first, as zip wants: 0x0800 goes out as 00 08.
inline void Scrivi16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

inline void Scrivi32(QByteArray& b, quint32 v)
{
    Scrivi16(b, quint16(v & 0xffff));
    Scrivi16(b, quint16(v >> 16));
}

// Window bits of -15 give raw deflate, with no zlib header or trailer, which is what zip method 8
// holds. deflateBound makes the buffer large enough for a single Z_FINISH call, and total_out then
// trims it.
inline QByteArray Deflate(const QByteArray& dati)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(dati.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
    s.avail_in = uInt(dati.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

inline QByteArray ZipGrezzo(const QList<VoceGrezza>& voci)
{
    QByteArray file, centrale;
    for (const VoceGrezza& v : voci) {
        const bool fatti = !v.giaCompressi.isEmpty();
        const quint32 crc = fatti ? v.crc : quint32(crc32(0, reinterpret_cast<const Bytef*>(v.dati.constData()), uInt(v.dati.size())));
        const QByteArray compressi = fatti ? v.giaCompressi : v.comprimi ? Deflate(v.dati) : v.dati;
        const quint32 dim = v.dimensioneDichiarata < 0 ? quint32(v.dati.size()) : quint32(v.dimensioneDichiarata);
        // Taken before the local header is appended, because the directory record must point at
        // that header. After a first stored member "a.txt" of 7 bytes the next offset is 30 + 5 +
        // 7 = 42.
        const quint32 offset = quint32(file.size());
        const quint16 metodo = v.comprimi || fatti ? 8 : 0;

        Scrivi32(file, 0x04034b50);
        Scrivi16(file, 20);
        Scrivi16(file, 0x0800);              // names in UTF-8
        Scrivi16(file, metodo);
        Scrivi16(file, 0);
        Scrivi16(file, 0x21);
        Scrivi32(file, crc);
        // The compressed size is the true one even when the declared size is not, so a reader
        // still finds where the next member begins.
        Scrivi32(file, quint32(compressi.size()));
        Scrivi32(file, dim);
        Scrivi16(file, quint16(v.nome.size()));
        Scrivi16(file, 0);
        file += v.nome;
        file += compressi;

        Scrivi32(centrale, 0x02014b50);
        Scrivi16(centrale, (3 << 8) | 20);   // made on unix
        Scrivi16(centrale, 20);
        Scrivi16(centrale, 0x0800);
        Scrivi16(centrale, metodo);
        Scrivi16(centrale, 0);
        Scrivi16(centrale, 0x21);
        Scrivi32(centrale, crc);
        Scrivi32(centrale, quint32(compressi.size()));
        Scrivi32(centrale, dim);
        Scrivi16(centrale, quint16(v.nome.size()));
        Scrivi16(centrale, 0);
        Scrivi16(centrale, 0);
        Scrivi16(centrale, 0);
        Scrivi16(centrale, 0);
        Scrivi32(centrale, v.modo << 16);
        Scrivi32(centrale, offset);
        centrale += v.nome;
    }
    const quint32 inizio = quint32(file.size());
    file += centrale;
    Scrivi32(file, 0x06054b50);
    Scrivi16(file, 0);
    Scrivi16(file, 0);
    Scrivi16(file, quint16(voci.size()));
    Scrivi16(file, quint16(voci.size()));
    Scrivi32(file, quint32(centrale.size()));
    Scrivi32(file, inizio);
    Scrivi16(file, 0);
    return file;
}

inline bool ScriviZipGrezzo(const QString& percorso, const QList<VoceGrezza>& voci)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(ZipGrezzo(voci)) >= 0;
}

} // namespace supporto
