#include "shell/Strumenti.h"

#include "platform/shell/Shell.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QApplication>
#include <QFileInfo>

namespace shell {

QString ProgrammaCalcolatrice()
{
    const QString configurato =
        LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("Calcolatrice"), QString(), FileIni()).trimmed();
    if (!configurato.isEmpty())
        return trovaProgramma({configurato});
    return trovaProgramma({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                           QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                           QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")});
}

void ApriCalcolatrice()
{
    AvviaCalcolatrice();
}

void chiudiCalcolatrice()
{
    if (CalcolatriceAperta())
        ChiudiCalcolatrice();
}

void ApriManuale(const QString& percorso)
{
    if (EsisteFile(percorso))
        RunFile(nullptr, percorso, QString(), QString(), 1);
}

void ImpostaPuntatore(bool attesa)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (attesa)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace shell
