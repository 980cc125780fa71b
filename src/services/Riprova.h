#pragma once
// Database work that another session may hold up. The archive file can be
// open in more than one copy of the program; while another one writes, our
// statements find the database busy or locked. Such an operation is tried
// again after a pause of one second, a fixed number of times over the whole
// piece of work, and never once the archive's one patience with a lock
// (dao::kLockWaitMs, which each statement already waits) has passed since
// the work began: every save refuses after the same wait, however many
// retries it allows. Any other failure is not retried: the work is rolled
// back at once and the critical error box says why.
//
//     // a save: one transaction, at most 10 retries over all its operations
//     bool salvato = InTransazione(G().WS, 10, [&](TransazioneRiprovata& t) {
//         t.esegui([&] { db.Execute(sql, parametri); });
//         if (!coperto) {
//             Messaggio("126" + descrizione);
//             throw Rifiuto();            // rolled back, no error box
//         }
//     });
//
// A routine that runs inside a caller's transaction opens its own level (a
// savepoint) with its own count; when it gives up, its level is rolled back
// and the failure goes on to the caller, which rolls back everything.
//
// While the pause runs, the window system paints and keeps its timers, but
// no keyboard or mouse input reaches any window: the user cannot start
// another command in the middle of the work.

#include "platform/dao/dao.h"

#include <QElapsedTimer>

#include <exception>
#include <functional>
#include <stdexcept>

// The pause between two attempts, in seconds. Tests put their own in place
// (to count the pauses, or to release a lock they hold); an empty function
// restores the real one.
using AttesaRiprova = std::function<void(double secondi)>;
void ImpostaAttesaRiprova(AttesaRiprova attesa);
// Pauses as the helper does between attempts (the one set, or the real one).
void AttendiRiprova(double secondi);

// True for the failures worth waiting out: the database busy or locked by
// another session.
bool ErroreDiBlocco(const std::exception& e);

// Whether a piece of work begun `trascorsi` milliseconds ago may still wait
// for a lock: not once the archive's patience has passed.
inline bool PazienzaRimasta(qint64 trascorsi)
{
    return trascorsi < dao::kLockWaitMs;
}

// The work was refused and the refusal already shown to the user: the
// transaction is rolled back without an error box.
class Rifiuto : public std::exception {
public:
    const char* what() const noexcept override { return "refused"; }
};

// Counts the retries of one piece of work over all its operations.
class Tentativi {
public:
    // At most `massimo` retries in all, one second apart, within the
    // archive's patience counted from now.
    explicit Tentativi(int massimo) : m_massimo(massimo) { m_tempo.start(); }

    // Runs op; a busy or locked database is waited out and op run again
    // while retries are left. Any other failure, and the last one, goes on
    // to the caller.
    template <class F>
    decltype(auto) operator()(F&& op)
    {
        for (;;) {
            try {
                return op();
            } catch (const std::exception& e) {
                if (!ErroreDiBlocco(e) || m_fatti >= m_massimo || !PazienzaRimasta(m_tempo.elapsed()))
                    throw;
            }
            ++m_fatti;
            AttendiRiprova(1.0);
        }
    }

    int fatti() const { return m_fatti; }
    int massimo() const { return m_massimo; }

private:
    int m_massimo;
    int m_fatti = 0;
    QElapsedTimer m_tempo;
};

// One transaction level on a workspace with its retries. Beginning and
// committing are retried like the operations; a level still open when the
// object goes away is rolled back. The level is the one the workspace had
// when it began: whatever the work inside left open (a routine that began
// a level of its own and failed before ending it) is ended with it, and a
// commit over such a level, or after the work ended this one itself, is
// refused and rolls back, never committing the caller's level or leaving
// the workspace deeper than it found it.
class TransazioneRiprovata {
public:
    TransazioneRiprovata(dao::Workspace& ws, int massimoRiprove);
    ~TransazioneRiprovata();
    TransazioneRiprovata(const TransazioneRiprovata&) = delete;
    TransazioneRiprovata& operator=(const TransazioneRiprovata&) = delete;

    void inizia();
    template <class F>
    decltype(auto) esegui(F&& op) { return m_tentativi(std::forward<F>(op)); }
    void conferma();
    // Rolls the level back; never fails.
    void annulla();

    bool aperta() const { return m_aperta; }
    const Tentativi& tentativi() const { return m_tentativi; }

private:
    dao::Workspace& m_ws;
    Tentativi m_tentativi;
    int m_livello = 0;            // the workspace's level before this one began
    bool m_aperta = false;
};

// Run before every level is committed, with the level about to be: tests put
// their own in place to raise a failure at the end of a piece of work, as
// one met there would be; an empty function removes it.
using PrimaDellaConferma = std::function<void(int livello)>;
void ImpostaPrimaDellaConferma(PrimaDellaConferma prova);

// Runs `lavoro` in one transaction on ws (nested in one already open there)
// and commits it. True when committed. A Rifiuto rolls back and gives false;
// any other failure rolls back, shows the critical error box (entry 222 and
// the error number, the description, no location code) and gives false.
bool InTransazione(dao::Workspace& ws, int massimoRiprove,
                   const std::function<void(TransazioneRiprovata&)>& lavoro);

// The same without the error box: the failure goes on to the caller after
// the rollback (a routine working inside its caller's transaction).
void InTransazioneSenzaBox(dao::Workspace& ws, int massimoRiprove,
                           const std::function<void(TransazioneRiprovata&)>& lavoro);

// Runs `lavoro` in one transaction on ws and commits it, as one whole: a
// busy or locked database met anywhere in it (beginning and committing
// included) rolls the whole transaction back, and after the pause the work
// runs again from its start, at most `massimoRiprove` times and within the
// archive's patience. For work that cannot repeat one of its operations
// alone (a row added, figures read and then written). Any other failure, and the last busy one, rolls back and
// goes on to the caller.
void InTransazioneIntera(dao::Workspace& ws, int massimoRiprove, const std::function<void()>& lavoro);
