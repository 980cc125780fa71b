#pragma once
// The commands of the recipe exchange: File > Esporta Ricette, File >
// Importa Ricette and the search list's context item "Esporta ricette".
// Exchange::Registra registers them with the main window.

#include <QString>

#include <functional>

class QDialog;

namespace scambio {

void Menu_01_18_Click();   // export
void Menu_01_19_Click();   // import
void MnuEspTutte_Click();  // export of the search list

// Tests: how the commands run their modal dialogs (instead of exec: the
// function fills the dialog and presses a button) and pick the package
// file. Empty functions restore the real ones.
void ImpostaEsecuzioneDialoghi(std::function<void(QDialog*)> esegui);
void ImpostaSceltaPacchetto(std::function<QString(const QString& titolo, const QString& filtro)> scegli);

// The file-dialog filter of a message text "Text|*.zip|Text|*.*".
QString FiltroFile(const QString& testo);

} // namespace scambio
