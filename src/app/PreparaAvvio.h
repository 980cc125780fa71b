#pragma once
// Work of the start that needs neither the display nor the settings, done on
// a thread of its own while the program loads its display connection and
// reads its settings: the font configuration the first window drawn reads,
// and the archive catalogue's read indexes the archive's first opening
// asks for. Whoever needs one of them first waits for it to be finished.

#include <thread>

class PreparazioneAvvio {
public:
    PreparazioneAvvio();
    // Waits for the thread: nothing of it outlives the program's main.
    ~PreparazioneAvvio();
    PreparazioneAvvio(const PreparazioneAvvio&) = delete;
    PreparazioneAvvio& operator=(const PreparazioneAvvio&) = delete;

private:
    std::thread m_lavoro;
};
