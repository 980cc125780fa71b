#pragma once
// The two wizards that create a recipe or a menu step by step, registered as
// the dialogs File > Nuovo and the trees' roots open by name.

namespace wizards {
void Registra();
}
