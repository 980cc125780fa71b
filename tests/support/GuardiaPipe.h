#pragma once
// A named pipe no reader may wait on ("" for the cases of a table that have
// none). When the work is still running after the wait given, the guard
// opens the pipe for writing and closes it again, over and over until it is
// stopped: a reader waiting for a writer (in its open or its read) then gets
// an end of file and returns, and the test fails on scattata() instead of
// hanging the run.
//
//     supporto::GuardiaPipe guardia(pipe);
//     ... the reads ...
//     guardia.ferma();
//     QVERIFY2(!guardia.scattata(), "a read waited on the pipe");

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace supporto {

class GuardiaPipe {
public:
    explicit GuardiaPipe(const QString& pipe, std::chrono::milliseconds attesa = std::chrono::seconds(3))
        : m_pipe(QFile::encodeName(pipe))
    {
        if (m_pipe.isEmpty())
            return;
        m_filo = std::thread([this, attesa] {
            std::unique_lock<std::mutex> blocco(m_mutex);
            if (m_fermo.wait_for(blocco, attesa, [this] { return m_fine; }))
                return;
            while (!m_fermo.wait_for(blocco, std::chrono::milliseconds(20), [this] { return m_fine; })) {
                // Opens only when a reader has the pipe open or is waiting to.
                // Only a pipe counts: once the work has put a plain file in
                // the pipe's place (a lock taken where the pipe was), opening
                // that file says nothing about a reader, and a slow machine
                // reaches this loop while the file is there.
                const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    struct stat st {};
                    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode))
                        m_scattata = true;
                    ::close(fd);
                }
            }
        });
    }
    ~GuardiaPipe() { ferma(); }
    GuardiaPipe(const GuardiaPipe&) = delete;
    GuardiaPipe& operator=(const GuardiaPipe&) = delete;

    void ferma()
    {
        {
            std::lock_guard<std::mutex> blocco(m_mutex);
            m_fine = true;
        }
        m_fermo.notify_all();
        if (m_filo.joinable())
            m_filo.join();
    }
    // Whether a reader was found waiting on the pipe.
    bool scattata() const { return m_scattata; }

private:
    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_fermo;
    bool m_fine = false;
    std::atomic<bool> m_scattata{false};
    std::thread m_filo;
};

} // namespace supporto
