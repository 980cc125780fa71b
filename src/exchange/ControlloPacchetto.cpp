/*
 * Checks a package database in a child process and brings the verdict back.
 * ControllaPacchettoSeparato serialises the request, starts the checker under resource limits,
 * feeds its standard input, waits and decodes its standard output; EseguiControlloPacchetto is the
 * other end, which opens and checks the file through Controlla. The two ends share the stream
 * version, the magic numbers and the order of fields, so a change to one needs the same change to
 * the other. Whatever goes wrong in the child reaches the caller as a refusal with a message
 * number.
 */
#include "exchange/ControlloPacchetto.h"

#include "platform/dao/dao.h"
#include "services/AttesaServita.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

namespace scambio {

// Found by argument lookup for the catalogue's list.
QDataStream& operator<<(QDataStream& s, const VoceCatalogo& v)
{
    // The reading operator must take the fields in this same order, since the stream carries no
    // names to match them by.
    return s << v.tipo << v.nome << v.tabella << v.sql << v.sqlNullo;
}

QDataStream& operator>>(QDataStream& s, VoceCatalogo& v)
{
    return s >> v.tipo >> v.nome >> v.tabella >> v.sql >> v.sqlNullo;
}

namespace {

constexpr quint32 kRichiesta = 0x4d584352;   // "MXCR"
constexpr quint32 kVerdetto = 0x4d584356;    // "MXCV"
constexpr int kControlloDanneggiato = 930;
constexpr int kTroppoLungo = 931;
constexpr int kNonAvviato = 933;

// A build watched by the address sanitizer maps terabytes of shadow memory
// at start: there the time limit alone bounds the checker.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kIndirizziSorvegliati = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with the defined() test, because a compiler without __has_feature
// could not parse the call.
constexpr bool kIndirizziSorvegliati = true;
#else
constexpr bool kIndirizziSorvegliati = false;
#endif
#else
constexpr bool kIndirizziSorvegliati = false;
#endif

// An empty file name stands for the running program itself.
struct Programma {
    QString file;
    QStringList argomenti;
    LimitiControllo limiti;
};

Programma& ProgrammaScelto()
{
    static Programma p;
    return p;
}

EsitoControlloPacchetto RifiutoControllo(int voce, const QString& dettaglio = {})
{
    return {false, voce, dettaglio, {}};
}

// Waits for the checker's end, `ms` at most, serving the screen meanwhile.
// True when it ended.
bool AttendiFine(QProcess& p, int ms)
{
    // Without an application object there is no event loop to run, so the wait simply blocks.
    if (!QCoreApplication::instance())
        return p.waitForFinished(ms);
    QEventLoop ciclo;
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&scadenza, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::finished, &ciclo, &QEventLoop::quit);
    // Some errors, such as a failed write, leave the process running; the wait goes on after
    // those.
    QObject::connect(&p, &QProcess::errorOccurred, &ciclo, [&ciclo, &p](QProcess::ProcessError) {
        if (p.state() == QProcess::NotRunning)
            ciclo.quit();
    });
    // A process that ended before the connections were made will not signal again, and the loop
    // would sit out the whole time limit.
    if (p.state() == QProcess::NotRunning)
        return true;
    InputFermo fermo;
    scadenza.start(ms);
    ciclo.exec();
    // The state decides, not the signal that ended the loop, so a checker that finishes just as
    // the timer fires still counts as ended.
    return p.state() == QProcess::NotRunning;
}

// The check itself, in the checking process.
EsitoControlloPacchetto Controlla(const QString& file, const QString& password, const CatalogoAtteso& atteso)
{
    dao::Workspace ws(QStringLiteral("Controllo"));
    dao::Database db;
    try {
        db = ws.OpenDatabase(file, password, true);
    } catch (const dao::DaoError& e) {
        return e.number() == dao::err::NotValidPassword ? RifiutoApertura(file) : RifiutoControllo(kControlloDanneggiato);
    }
    EsitoControlloPacchetto esito;
    // An exception from the check becomes a verdict here, instead of ending the process without an
    // answer.
    try {
        esito = ControllaDatabasePacchetto(db, atteso);
    } catch (const std::exception& e) {
        esito = RifiutoControllo(kControlloDanneggiato);
    }
    db.Close();
    ws.Close();
    return esito;
}

} // namespace

void ImpostaProgrammaControllo(const QString& programma, const QStringList& argomenti, const LimitiControllo& limiti)
{
    ProgrammaScelto() = {programma, argomenti, limiti};
}

EsitoControlloPacchetto ControllaPacchettoSeparato(const QString& file, const CatalogoAtteso& atteso)
{
    Programma programma = ProgrammaScelto();
    // Only the file and the arguments fall back to the defaults; limits set together with an empty
    // program name still apply.
    if (programma.file.isEmpty())
        programma = {QCoreApplication::applicationFilePath(), {QString::fromLatin1(OpzioneControllo)}, programma.limiti};
    const LimitiControllo& limiti = programma.limiti;

    QByteArray richiesta;
    {
        QDataStream s(&richiesta, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << kRichiesta << PasswordScambio() << file << atteso;
    }

    QProcess p;
    p.setProgram(programma.file);
    p.setArguments(programma.argomenti);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output carries the binary verdict, so diagnostics are kept off it and discarded.
    p.setStandardErrorFile(QProcess::nullDevice());
    const qint64 memoria = limiti.memoria;
    // Five seconds above the wall time, 125 against the default 120: the parent's timer normally
    // acts first, and this limit still stops a busy checker whose parent is gone.
    const rlim_t cpu = rlim_t(limiti.secondi) + 5;
    p.setChildProcessModifier([memoria, cpu] {
        // Only async-signal-safe calls here, between fork and exec.
        struct rlimit r;
        if (!kIndirizziSorvegliati) {
            // Soft and hard limit are set alike, so an unprivileged checker cannot raise its own
            // ceiling again.
            r.rlim_cur = r.rlim_max = rlim_t(memoria);
            setrlimit(RLIMIT_AS, &r);
        }
        r.rlim_cur = r.rlim_max = cpu;
        setrlimit(RLIMIT_CPU, &r);
        // No core dump, which could hold the password and the contents of the package.
        r.rlim_cur = r.rlim_max = 0;
        setrlimit(RLIMIT_CORE, &r);
    });
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(10000))
        return RifiutoControllo(kNonAvviato);
    p.write(richiesta);
    // The checker reads up to end of file, so it would wait forever if this channel stayed open.
    p.closeWriteChannel();
    if (!AttendiFine(p, limiti.secondi * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        return RifiutoControllo(kTroppoLungo);
    }
    // Covers a crash, a kill by a resource limit and the checker's own exit code 2.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return RifiutoControllo(kControlloDanneggiato);

    QDataStream s(p.readAllStandardOutput());
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magia = 0;
    qint32 voce = 0;
    QString dettaglio;
    qint32 voceOggetto = 0;
    QStringList argomenti;
    s >> magia >> voce >> dettaglio >> voceOggetto >> argomenti;
    // The status catches a verdict cut short, the magic number an output that is no verdict at
    // all.
    if (s.status() != QDataStream::Ok || magia != kVerdetto)
        return RifiutoControllo(kControlloDanneggiato);
    if (voce == 0)
        return {};
    // The words are put together here, in the language the user reads.
    EsitoControlloPacchetto esito = RifiutoControllo(voce, dettaglio);
    esito.oggetto = {voceOggetto, argomenti};
    return esito;
}

int EseguiControlloPacchetto()
{
    QFile ingresso;
    if (!ingresso.open(stdin, QIODevice::ReadOnly))
        return 2;
    QDataStream in(ingresso.readAll());
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magia = 0;
    QString password, file;
    CatalogoAtteso atteso;
    in >> magia >> password >> file >> atteso;
    if (in.status() != QDataStream::Ok || magia != kRichiesta)
        return 2;

    const EsitoControlloPacchetto esito = Controlla(file, password, atteso);
    password.fill(QLatin1Char('\0'));

    QByteArray verdetto;
    {
        QDataStream s(&verdetto, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        // A passed check is sent as number 0, which the parent turns into the default result; the
        // casts fix the width the parent reads.
        s << kVerdetto << qint32(esito.ok ? 0 : esito.voce) << esito.dettaglio << qint32(esito.oggetto.voce)
          << esito.oggetto.argomenti;
    }
    QFile uscita;
    // A partial write counts as failure, so exit code 0 is not given for a truncated verdict.
    if (!uscita.open(stdout, QIODevice::WriteOnly) || uscita.write(verdetto) != verdetto.size())
        return 2;
    uscita.flush();
    return 0;
}

} // namespace scambio
