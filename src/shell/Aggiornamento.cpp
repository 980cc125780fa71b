/*
 * Builds the dialog's widgets first, so the language change finds them there.
 */
#include "shell/Aggiornamento.h"

#include "services/Multilingua.h"

Aggiornamento::Aggiornamento(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    ClsMultilingua().CambiaLingua(this);
}
