// Mestolix: the program. Registers every subsystem with the main window,
// then starts with the splash window.

#include "app/PreparaAvvio.h"
#include "app/Registrazioni.h"

#include "exchange/ControlloPacchetto.h"

#include "shell/Avvio.h"
#include "shell/Main.h"
#include "shell/TempiAvvio.h"

#include "services/Impostazioni.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    shell::SegnaTappaAvvioOra("main");
    // The checking mode: no window, no settings, no archive; the package
    // database named on standard input is checked and the verdict written.
    if (argc == 2 && std::strcmp(argv[1], scambio::OpzioneControllo) == 0) {
        QCoreApplication controllo(argc, argv);
        return scambio::EseguiControlloPacchetto();
    }
    // The environment is changed before any other thread runs, and never
    // again once one does.
    MarcaBusSessioneIrraggiungibile();
    PreparazioneAvvio preparazione;
    QApplication app(argc, argv);
    shell::SegnaTappaAvvioOra("applicazione");
    QApplication::setApplicationName(QStringLiteral("Mestolix"));
    QApplication::setApplicationVersion(QStringLiteral(MESTOLIX_VERSION));

    InizializzaPercorsoProgramma();
    // Each user's settings (names, folders, the daily copy's day) are that
    // user's own, however the program was started.
    ImpostazioniPerUtente(true);
    RegistraSottosistemi();
    shell::SegnaTappaAvvioOra("registrati");

    std::unique_ptr<Main> principale(Avvio::AvviaProgramma());
    if (!principale)
        return 1;
    const int esito = app.exec();
    principale.reset();
    // Closed through its own close box the archive is released here.
    ChiudiArchivio();
    return esito;
}
