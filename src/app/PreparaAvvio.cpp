#include "app/PreparaAvvio.h"

#include "services/Manutenzione.h"

#include <fontconfig/fontconfig.h>

PreparazioneAvvio::PreparazioneAvvio()
    : m_lavoro([] {
          // The font configuration is read once per process (its files and
          // caches); the toolkit's own call then finds it loaded.
          FcInit();
          // Made once and kept: the first opening of the archive waits for it.
          IndiciLettura();
      })
{
}

PreparazioneAvvio::~PreparazioneAvvio()
{
    if (m_lavoro.joinable())
        m_lavoro.join();
}
