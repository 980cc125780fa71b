#pragma once
// Crash probes: the work is done in a child process (fork) whose archive
// engine writes through a layer that counts the points where a kill leaves
// the files in another state (a write, a sync, a truncation, a deletion of a
// file: the journal's deletion is the commit) and, at the point asked for,
// kills the process with SIGKILL before doing it. The parent then reopens
// the archive, as the next start would, and looks at what stands.
//
//     const int punti = supporto::PuntiDiScrittura([&] { lavoro(); });
//     for (int k = 1; k <= punti; ++k) {
//         ripristina();
//         QVERIFY(supporto::UccisoAl(k, [&] { lavoro(); }));
//         ... reopen and check ...
//     }
//
// The child must open its own connections (none may cross the fork): the
// parent closes its own before calling these.

#include <sqlcipher/sqlite3.h>

#include <QtGlobal>

#include <functional>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace supporto {

namespace interruzione {

inline sqlite3_vfs*& vero()
{
    static sqlite3_vfs* v = nullptr;
    return v;
}
inline int& contati()
{
    static int n = 0;
    return n;
}
inline int& bersaglio()
{
    static int n = 0;
    return n;
}

// One point passed: the kill comes before the point asked for is done.
inline void punto()
{
    if (++contati() == bersaglio())
        ::kill(::getpid(), SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* f;          // the real file, right after this one
};

inline sqlite3_file* reale(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->f;
}

inline int xClose(sqlite3_file* f)
{
    return reale(f)->pMethods->xClose(reale(f));
}
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return reale(f)->pMethods->xRead(reale(f), b, n, o);
}
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    punto();
    return reale(f)->pMethods->xWrite(reale(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 n)
{
    punto();
    return reale(f)->pMethods->xTruncate(reale(f), n);
}
inline int xSync(sqlite3_file* f, int flags)
{
    punto();
    return reale(f)->pMethods->xSync(reale(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* n)
{
    return reale(f)->pMethods->xFileSize(reale(f), n);
}
inline int xLock(sqlite3_file* f, int l)
{
    return reale(f)->pMethods->xLock(reale(f), l);
}
inline int xUnlock(sqlite3_file* f, int l)
{
    return reale(f)->pMethods->xUnlock(reale(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* r)
{
    return reale(f)->pMethods->xCheckReservedLock(reale(f), r);
}
inline int xFileControl(sqlite3_file* f, int op, void* a)
{
    return reale(f)->pMethods->xFileControl(reale(f), op, a);
}
inline int xSectorSize(sqlite3_file* f)
{
    return reale(f)->pMethods->xSectorSize(reale(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f)
{
    return reale(f)->pMethods->xDeviceCharacteristics(reale(f));
}

// Version 1 of the file methods: no shared memory and no memory mapping,
// which a file in the rollback-journal mode does not use.
inline const sqlite3_io_methods* metodi()
{
    static const sqlite3_io_methods m = {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock,
                                         xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
                                         xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr};
    return &m;
}

inline int xOpen(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flags, int* esito)
{
    File* p = reinterpret_cast<File*>(f);
    p->f = reinterpret_cast<sqlite3_file*>(p + 1);
    const int rc = vero()->xOpen(vero(), nome, p->f, flags, esito);
    p->base.pMethods = p->f->pMethods ? metodi() : nullptr;
    return rc;
}
inline int xDelete(sqlite3_vfs*, const char* nome, int sync)
{
    punto();
    return vero()->xDelete(vero(), nome, sync);
}
inline int xAccess(sqlite3_vfs*, const char* nome, int flags, int* esito)
{
    return vero()->xAccess(vero(), nome, flags, esito);
}
inline int xFullPathname(sqlite3_vfs*, const char* nome, int n, char* uscita)
{
    return vero()->xFullPathname(vero(), nome, n, uscita);
}
inline void* xDlOpen(sqlite3_vfs*, const char* nome)
{
    return vero()->xDlOpen(vero(), nome);
}
inline void xDlError(sqlite3_vfs*, int n, char* testo)
{
    vero()->xDlError(vero(), n, testo);
}
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void)
{
    return vero()->xDlSym(vero(), h, s);
}
inline void xDlClose(sqlite3_vfs*, void* h)
{
    vero()->xDlClose(vero(), h);
}
inline int xRandomness(sqlite3_vfs*, int n, char* b)
{
    return vero()->xRandomness(vero(), n, b);
}
inline int xSleep(sqlite3_vfs*, int us)
{
    return vero()->xSleep(vero(), us);
}
inline int xCurrentTime(sqlite3_vfs*, double* t)
{
    return vero()->xCurrentTime(vero(), t);
}
inline int xGetLastError(sqlite3_vfs*, int n, char* t)
{
    return vero()->xGetLastError(vero(), n, t);
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return vero()->xCurrentTimeInt64(vero(), t);
}

// Puts the layer under every connection opened from now on (in the child).
inline void Installa(int uccidiAl)
{
    static sqlite3_vfs vfs;
    if (!vero()) {
        vero() = sqlite3_vfs_find(nullptr);
        std::memset(&vfs, 0, sizeof vfs);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(File)) + vero()->szOsFile;
        vfs.mxPathname = vero()->mxPathname;
        vfs.zName = "interruzione";
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 1);
    }
    contati() = 0;
    bersaglio() = uccidiAl;
}

// Runs `lavoro` in a child process; the child's exit status as waitpid
// gives it (-1 when it could not be started), and in *contati the points it
// passed (when it was not killed).
inline int NelFiglio(int uccidiAl, const std::function<void()>& lavoro, int* punti = nullptr)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return -1;
    const pid_t figlio = ::fork();
    if (figlio < 0)
        return -1;
    if (figlio == 0) {
        ::close(tubo[0]);
        Installa(uccidiAl);
        lavoro();
        const int n = contati();
        [[maybe_unused]] const auto scritti = ::write(tubo[1], &n, sizeof n);
        ::_exit(0);
    }
    ::close(tubo[1]);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    int n = -1;
    if (::read(tubo[0], &n, sizeof n) != sizeof n)
        n = -1;
    ::close(tubo[0]);
    if (punti)
        *punti = n;
    return stato;
}

} // namespace interruzione

// The points `lavoro` passes when it runs whole in a child process; -1 when
// the child did not end normally.
inline int PuntiDiScrittura(const std::function<void()>& lavoro)
{
    int punti = -1;
    const int stato = interruzione::NelFiglio(0, lavoro, &punti);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0 ? punti : -1;
}

// Runs `lavoro` in a child process killed at point `k` (counted from 1);
// true when the kill came there.
inline bool UccisoAl(int k, const std::function<void()>& lavoro)
{
    const int stato = interruzione::NelFiglio(k, lavoro);
    return WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
}

} // namespace supporto
