#pragma once
// The bytes this process has read and written through read and write calls
// so far (the kernel's count, every thread's): the work of a piece of work
// on files, counted the same on a busy machine as on an idle one. A file
// refused from what it declares adds next to nothing to them; one read or
// copied whole adds its size. -1 where the system keeps no such count.

#include <QByteArray>
#include <QFile>

namespace supporto {

inline qint64 ByteIo(const char* voce)
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray chiave = QByteArray(voce) + ':';
    for (const QByteArray& riga : io.readAll().split('\n'))
        if (riga.startsWith(chiave))
            return riga.mid(chiave.size()).trimmed().toLongLong();
    return -1;
}

inline qint64 ByteLetti()
{
    return ByteIo("rchar");
}

inline qint64 ByteScritti()
{
    return ByteIo("wchar");
}

} // namespace supporto
