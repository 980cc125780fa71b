#include "settings/Registra.h"

#include "settings/ArchivioAssistenza.h"
#include "settings/Configurazione.h"
#include "settings/CopieSicurezza.h"
#include "settings/CopiaGiornaliera.h"
#include "settings/FrmAppunti.h"

#include "shell/Comandi.h"
#include "shell/Main.h"

namespace settings {

void Registra()
{
    shell::Agganci& agganci = shell::AgganciImpostazioni();
    agganci.Configurazione = [] {
        // Before the main window is shown (the first run) the dialog stands
        // alone on the screen.
        Main* principale = Main::Istanza();
        return Configurazione::Mostra(principale && principale->isVisible() ? principale : nullptr);
    };
    agganci.EliminaVecchiDb = [] { EliminaVecchiDb(); };
    agganci.BackupAutomatico = [] { BackupAutomatico(); };
    agganci.AggiornaPercorsiFoto = [] { AggiornaPercorsiFoto(); };
    agganci.RipristinoInterrotto = [] { AvvisaRipristinoInterrotto(); };
    agganci.SalvaSuDischetto = [](int risposta) { SalvaSuDischetto(risposta); };
    agganci.RipristinaDaDischetto = [] { RipristinaDaDischetto(); };
    agganci.CopiaAltroBackup = [] { CopiaAltroBackup(); };
    agganci.RipristinaAltroBackup = [] { RipristinaAltroBackup(); };
    agganci.CreaZipPosta = [] { return CreaZipPosta(); };
    agganci.InviaArchivioPosta = [] { InviaArchivioPosta(); };
    // The notes pad: placement in section NOTE (no window state there).
    shell::RegistraFinestra({QStringLiteral("FrmAppunti"), QStringLiteral("BLOCCONOTE"), QStringLiteral("NOTE"),
                             [] { return new FrmAppunti; }});
    shell::Registro::istanza().notifica();
}

} // namespace settings
