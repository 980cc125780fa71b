#include "wizards/Registra.h"

#include "shell/Comandi.h"
#include "wizards/frmWizard.h"
#include "wizards/frmWizardMenu.h"

namespace wizards {

void Registra()
{
    // The recipe wizard's registration.
    shell::RegistraDialogo(QStringLiteral("frmWizard"), [] { return new frmWizard; });

    // The menu wizard's registration.
    shell::RegistraDialogo(QStringLiteral("frmWizardMenu"), [] { return new frmWizardMenu; });

    shell::Registro::istanza().notifica();
}

} // namespace wizards
