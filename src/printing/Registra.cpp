#include "printing/Registra.h"

#include "printing/ComandiElenchi.h"
#include "printing/ComandiSchede.h"
#include "printing/ComandiStampa.h"
#include "printing/ControlloReport.h"
#include "printing/SelStampe.h"
#include "printing/StampeProd.h"
#include "printing/StampePopUp.h"
#include "printing/StampeMain.h"

#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

namespace printing {

void Registra()
{
    // The prints of a template that need no working window.
    for (const auto& [voce, stampa] : ComandiStampaDiretta())
        shell::RegistraComando(voce, stampa);

    // The list print dialogs: MDI children without an active-window key or
    // a stored placement, opened by the seven commands of their lists.
    shell::RegistraFinestra({QStringLiteral("SelStampe"), QString(), QString(), [] { return new SelStampe; }});
    shell::RegistraFinestra({QStringLiteral("StampeProd"), QString(), QString(), [] { return new StampeProd; }});
    for (const auto& [voce, comando] : ComandiElenchi())
        shell::RegistraComando(voce, comando);

    // The printer set-up; a cancelled dialog changes nothing.
    shell::RegistraComando(QStringLiteral("Menu_01_02"), [] { ImpostaStampante(Main::Istanza()); });

    // The context menus' prints.
    shell::RegistraComando(QStringLiteral("MnuStMenuTavola"), StampaMenuTavolaRicerca);
    shell::RegistraComando(QStringLiteral("MnuStElenco"), StampaElencoPreventiviRicerca);
    shell::RegistraComando(QStringLiteral("MnuStCliente"), StampaPreventivoRicerca);
    shell::RegistraComando(QStringLiteral("mnuStFoto"), StampaFotoRicetta);

    // The recipe cards and table menus of the recipe window and the menu
    // editor: off while the window is not there with what they ask of it.
    shell::RegistraComando(QStringLiteral("Menu_03_02_02"), StampaSchedaRicettaAperta, SchedaRicettaApertaDisponibile);
    shell::RegistraComando(QStringLiteral("Menu_03_03_03"), StampaSchedeMenuAperto, MenuApertoDisponibile);
    shell::RegistraComando(QStringLiteral("Menu_03_03_02"), StampaMenuDaTavolaAperto, MenuApertoDisponibile);
    // The recipe cards of the search list. The pop-up window goes after
    // them, but stays when the menu tab's card dialog is cancelled.
    shell::RegistraComando(QStringLiteral("Mnustampa"), [] {
        StampaSchedaRicettaRicerca(MenuPopUp::ChiaveRicerca());
        MenuPopUp::Scarica();
    });
    shell::RegistraComando(QStringLiteral("mnuSchede"), [] {
        StampaSchedeRicercaRicette(MenuPopUp::ChiaviRicerca());
        MenuPopUp::Scarica();
    });
    shell::RegistraComando(QStringLiteral("MnuStSchedaRicette"), [] {
        if (StampaSchedeMenuRicerca(MenuPopUp::ChiaveRicerca()))
            MenuPopUp::Scarica();
    });

    // The toolbar's print button.
    shell::AgganciStampa& a = shell::AgganciStampe();
    a.StampeMain = [](const QString& nome, int destinazione, const std::function<bool(const QString&)>& abilitata,
                      const std::function<void(const QString&)>& esegui) {
        ::StampeMain(nome, destinazione, VociStampa{abilitata, esegui});
    };
    a.Destinazione = [] { return ControlloReport::Istanza().Destination(); };
    shell::Registro::istanza().notifica();
}

} // namespace printing
