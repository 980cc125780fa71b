#include "shell/Strumenti.h"

#include "platform/shell/Shell.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

namespace shell {

namespace {
QStringList Calcolatrici()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
}
} // namespace

QString ProgrammaCalcolatrice()
{
    if (G().PercorsoProgramma.isEmpty() || !QFileInfo::exists(FileIni()))
        return trovaProgramma(Calcolatrici());
    const QString configurato =
        LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("Calcolatrice"), QString(), FileIni()).trimmed();
    if (!configurato.isEmpty()) {
        // The setting may carry arguments after the program ("xcalc -rpn").
        const QStringList parti = QProcess::splitCommand(configurato);
        return parti.isEmpty() ? QString() : trovaProgramma({parti.first()});
    }
    return trovaProgramma(Calcolatrici());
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
