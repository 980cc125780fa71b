/*
 * Looks up the wording of the engine's messages. The installed provider is asked first; the
 * Italian text kept here is used when there is no provider or its answer is empty.
 */
#include "platform/report/ReportTexts.h"

namespace report {

namespace {

// A local static is built on first use, so a provider can be installed even during start-up of
// other statics.
ReportTextProvider& installedProvider()
{
    static ReportTextProvider provider;
    return provider;
}

QString builtInText(ReportText which)
{
    switch (which) {
    case ReportText::NoPages:
        return QStringLiteral("Nessuna pagina da stampare.");
    case ReportText::PrinterNotResponding:
        return QStringLiteral("La stampante non risponde: la stampa non è stata eseguita.");
    case ReportText::FolderMissing:
        return QStringLiteral("La cartella non esiste:");
    case ReportText::CannotWrite:
        return QStringLiteral("Impossibile scrivere il file:");
    case ReportText::NoPrinter:
        return QStringLiteral("Nessuna stampante è installata nel sistema.");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

} // namespace

void setReportTextProvider(ReportTextProvider provider)
{
    installedProvider() = std::move(provider);
}

QString reportText(ReportText which)
{
    if (const ReportTextProvider& p = installedProvider()) {
        const QString t = p(which);
        if (!t.isEmpty())
            return t;
    }
    return builtInText(which);
}

} // namespace report
