#pragma once
// Work of the start that needs neither the display nor the program's
// settings, done on a thread of its own while the program loads its display
// connection and reads its settings: the cipher library readied and the
// archive's key derived from the user's settings file as it stands, the font
// configuration the first window drawn reads, and the archive catalogue's
// read indexes the archive's first opening asks for. Whoever needs one of
// them first waits for it to be finished.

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

// The session bus, where none can be reached. The toolkit looks for one at
// the start (for accessibility); with no bus address, no bus socket of the
// user's and no bus launcher installed, the bus library would still fork the
// whole program to run the missing launcher while the start waits for it.
// There the connection is marked impossible from the start, what it would
// come to anyway, for this program and the ones it starts. The mark stays:
// taking it away while other threads may read the environment is not safe.
void MarcaBusSessioneIrraggiungibile();
