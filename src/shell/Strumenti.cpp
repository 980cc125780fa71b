#include "shell/Strumenti.h"

#include "platform/shell/Shell.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QApplication>
#include <QElapsedTimer>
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

namespace {
QString cercaCalcolatrice(const QString& configurato)
{
    if (!configurato.isEmpty()) {
        // The setting may carry arguments after the program ("xcalc -rpn").
        const QStringList parti = QProcess::splitCommand(configurato);
        return parti.isEmpty() ? QString() : trovaProgramma({parti.first()});
    }
    return trovaProgramma(Calcolatrici());
}
} // namespace

QString ProgrammaCalcolatrice()
{
    QString configurato;
    if (!G().PercorsoProgramma.isEmpty() && QFileInfo::exists(FileIni()))
        configurato =
            LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("Calcolatrice"), QString(), FileIni()).trimmed();
    // Asked at every switch of the command groups (over twenty times while
    // the program starts), and each search walks every folder of the search
    // path for each candidate: an answer serves a few seconds for the same
    // setting and path, so a calculator installed meanwhile is found soon.
    struct Risposta {
        QString configurato, percorsi, programma;
        QElapsedTimer eta;
    };
    static Risposta ultima;
    const QString percorsi = qEnvironmentVariable("PATH");
    if (!ultima.eta.isValid() || ultima.eta.hasExpired(5000) || ultima.configurato != configurato
        || ultima.percorsi != percorsi) {
        ultima.programma = cercaCalcolatrice(configurato);
        ultima.configurato = configurato;
        ultima.percorsi = percorsi;
        ultima.eta.start();
    }
    return ultima.programma;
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
