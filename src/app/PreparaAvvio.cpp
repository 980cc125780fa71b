#include "app/PreparaAvvio.h"

#include "platform/dao/dao.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

PreparazioneAvvio::PreparazioneAvvio()
    : m_lavoro([] {
          // The archive's key takes longest and is asked for first (by the
          // check of the archive): its derivation starts at once, on a
          // thread of its own, from the settings file as it stands.
          dao::PrepareCrypto();
          PreparaChiaveArchivioPerUtente();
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

namespace {
const char kIndirizzoBus[] = "DBUS_SESSION_BUS_ADDRESS";

bool BusRaggiungibile()
{
    if (!qEnvironmentVariableIsEmpty(kIndirizzoBus))
        return true;
    const QString cartella = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!cartella.isEmpty() && QFileInfo::exists(cartella + QStringLiteral("/bus")))
        return true;
    // The launcher the library runs finds a bus that belongs to the display.
    return QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch"))
           || !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}
} // namespace

void MarcaBusSessioneIrraggiungibile()
{
    if (!BusRaggiungibile())
        qputenv(kIndirizzoBus, "disabled:");   // the bus library's address for no connection
}
