#include "services/Riprova.h"

#include "services/Messaggi.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

AttesaRiprova& attesaImpostata()
{
    static AttesaRiprova a;
    return a;
}

PrimaDellaConferma& provaImpostata()
{
    static PrimaDellaConferma p;
    return p;
}

// Waits while timers, painting and other sessions' events go on; keyboard
// and mouse input waits until the work is over.
void attesaReale(double secondi)
{
    if (!QCoreApplication::instance())
        return;
    const int ms = secondi > 0 ? int(secondi * 1000.0 + 0.5) : 0;
    QEventLoop ciclo;
    QTimer::singleShot(ms, Qt::PreciseTimer, &ciclo, &QEventLoop::quit);
    ciclo.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void ImpostaAttesaRiprova(AttesaRiprova attesa)
{
    attesaImpostata() = std::move(attesa);
}

void ImpostaPrimaDellaConferma(PrimaDellaConferma prova)
{
    provaImpostata() = std::move(prova);
}

void AttendiRiprova(double secondi)
{
    if (const AttesaRiprova& a = attesaImpostata())
        a(secondi);
    else
        attesaReale(secondi);
}

bool ErroreDiBlocco(const std::exception& e)
{
    const auto* d = dynamic_cast<const dao::DaoError*>(&e);
    return d && d->number() == dao::err::Locked;
}

TransazioneRiprovata::TransazioneRiprovata(dao::Workspace& ws, int massimoRiprove)
    : m_ws(ws)
    , m_tentativi(massimoRiprove)
{
}

TransazioneRiprovata::~TransazioneRiprovata()
{
    annulla();
}

void TransazioneRiprovata::inizia()
{
    m_livello = m_ws.TransactionLevel();
    m_tentativi([&] { m_ws.BeginTrans(); });
    m_aperta = true;
}

void TransazioneRiprovata::conferma()
{
    if (const PrimaDellaConferma& prova = provaImpostata())
        prova(m_livello + 1);
    // Only this level is committed: one left open inside would be committed
    // in its place, and one the work ended would take the caller's with it.
    if (!m_aperta || m_ws.TransactionLevel() != m_livello + 1)
        throw std::logic_error("transaction level left open or ended inside the work");
    m_tentativi([&] { m_ws.CommitTrans(); });
    m_aperta = false;
}

void TransazioneRiprovata::annulla()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    // every level down to the one found at the beginning
    while (m_ws.TransactionLevel() > m_livello) {
        try {
            m_ws.Rollback();
        } catch (...) {
            // nothing more can be done about a rollback that fails
            return;
        }
    }
}

void InTransazioneSenzaBox(dao::Workspace& ws, int massimoRiprove,
                           const std::function<void(TransazioneRiprovata&)>& lavoro)
{
    TransazioneRiprovata t(ws, massimoRiprove);
    try {
        t.inizia();
        lavoro(t);
        t.conferma();
    } catch (...) {
        t.annulla();
        throw;
    }
}

bool InTransazione(dao::Workspace& ws, int massimoRiprove,
                   const std::function<void(TransazioneRiprovata&)>& lavoro)
{
    try {
        InTransazioneSenzaBox(ws, massimoRiprove, lavoro);
        return true;
    } catch (const Rifiuto&) {
        return false;
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
    } catch (...) {
        ErroreCriticoSconosciuto(QString());
    }
    return false;
}

void InTransazioneIntera(dao::Workspace& ws, int massimoRiprove, const std::function<void()>& lavoro)
{
    QElapsedTimer tempo;
    tempo.start();
    for (int fatti = 0;; ++fatti) {
        // No retries inside: a busy operation ends this attempt whole.
        TransazioneRiprovata t(ws, 0);
        try {
            t.inizia();
            lavoro();
            t.conferma();
            return;
        } catch (const std::exception& e) {
            t.annulla();
            if (!ErroreDiBlocco(e) || fatti >= massimoRiprove || !PazienzaRimasta(tempo.elapsed()))
                throw;
        }
        AttendiRiprova(1.0);
    }
}
