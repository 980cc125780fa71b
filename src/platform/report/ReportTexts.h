#pragma once
// The texts the report engine shows or puts in its errors when a print
// cannot be made. The program installs a provider at start that gives them
// in the user's language from its own message table; without one (a tool,
// a test of the engine alone) they are the built-in Italian ones.

#include <QString>

#include <functional>

namespace report {

enum class ReportText {
    NoPages,               // nothing to print on
    PrinterNotResponding,  // the printer refused the job or did not finish it
    FolderMissing,         // followed by the folder
    CannotWrite,           // followed by the file
    NoPrinter,             // no printer installed in the system
};

using ReportTextProvider = std::function<QString(ReportText)>;

// Installs the provider (an empty one goes back to the built-in texts).
void setReportTextProvider(ReportTextProvider provider);
// The text, from the provider when it gives one.
QString reportText(ReportText which);

} // namespace report
