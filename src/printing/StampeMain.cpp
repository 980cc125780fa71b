/*
 * Runs one print command by its menu name, checked against a fixed list, while the shared report
 * control holds the requested destination. The command itself comes from the caller's two
 * functions.
 */
#include "printing/StampeMain.h"
#include "printing/ControlloReport.h"
#include "services/Messaggi.h"

const QStringList& NomiStampa()
{
    static const QStringList nomi = {
        QStringLiteral("Menu_03_02_02"), QStringLiteral("Menu_03_03_02"), QStringLiteral("Menu_03_05"),
        QStringLiteral("Menu_03_07_02"), QStringLiteral("Menu_03_08"), QStringLiteral("Menu_03_09"),
        QStringLiteral("Menu_03_10"), QStringLiteral("Menu_03_11"), QStringLiteral("Menu_03_12"),
        QStringLiteral("Menu_03_14"), QStringLiteral("Menu_03_01_01"), QStringLiteral("Menu_03_16_03"),
        QStringLiteral("Menu_03_17_02"), QStringLiteral("Menu_03_18_02"), QStringLiteral("Menu_03_19_02")};
    return nomi;
}

void StampeMain(const QString& nome, int destinazione, const VociStampa& voci)
{
    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(destinazione);
    // The destructor puts the preview back on every way out, the early returns and an exception
    // included.
    struct Ripristino {
        ControlloReport& c;
        ~Ripristino() { c.setDestination(ControlloReport::Anteprima); }
    } ripristino{c};

    if (nome.isEmpty())
        return;
    if (NomiStampa().contains(nome)) {
        // An empty `abilitata` or `esegui` counts as a disabled item; calling an empty
        // std::function would throw.
        if (voci.abilitata && voci.abilitata(nome) && voci.esegui)
            voci.esegui(nome);
        return;
    }
    // the text of entry 213 as it stands, with the exclamation icon
    Messaggio(TestoMessaggio(213));
}
