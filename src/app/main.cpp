// Mestolix: the program. Registers every subsystem with the main window,
// then starts with the splash window.

#include "app/Registrazioni.h"

#include "shell/Avvio.h"
#include "shell/Main.h"
#include "shell/TempiAvvio.h"

#include "services/Impostazioni.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[])
{
    shell::SegnaTappaAvvioOra("main");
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
