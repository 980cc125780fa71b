#pragma once
// The one error type of the report engine. Its number is what the printing
// service shows to the user ("Codice=<number>"), so the numbers are fixed.

#include "platform/NumberedError.h"

namespace report {

namespace code {
constexpr int TemplateNotFound = 501;   // no file at the template's path
constexpr int TemplateUnreadable = 502; // the file cannot be read
constexpr int TemplateInvalid = 503;    // not a template of ours, or a wrong entry in it
constexpr int ExpressionSyntax = 504;   // an expression of the template does not parse
constexpr int FormulaSyntax = 510;      // the selection formula does not parse
constexpr int FormulaField = 511;       // the formula names a table the template does not read
constexpr int DataError = 520;          // the database refused the query (missing column, ...)
constexpr int NoDatabase = 521;         // no database to read from
constexpr int OutputError = 530;        // the PDF file or the printer could not be written
constexpr int NoPages = 531;            // nothing to print on
// A sound template whose print would go past what one report may build
// (ReportEngine.h): which limit it passed.
constexpr int TooManyPages = 540;          // MaxReportPages
constexpr int TooManyRows = 541;           // MaxReportRows
constexpr int TooManySubreports = 542;     // MaxReportSubreports
constexpr int TooManyBands = 543;          // MaxReportBands
constexpr int TooManyCharacters = 544;     // MaxReportCharacters
constexpr int TooManyBandCharacters = 545; // MaxBandCharacters
// A template that asks for more than the program lays out (a sound one,
// not a damaged one): which limit of the template it passed.
constexpr int TooLargeMeasure = 546;       // MaxTemplateMillimetres
constexpr int TooLargeFont = 547;          // MaxFontPoints
constexpr int TooThickPen = 548;           // MaxPenMillimetres
constexpr int TooDeepExpression = 549;     // MaxExpressionDepth
constexpr int TooLongExpression = 550;     // MaxExpressionLength
constexpr int TooDeepSubreports = 551;     // MaxSubReportDepth
}

class ReportError : public NumberedError {
public:
    ReportError(int number, const QString& description) : NumberedError(number, description, description) {}
    // A failure of the database under the report's own: its number and
    // description are kept, so the caller can say what the archive met.
    ReportError(int number, const QString& description, int causeNumber, const QString& causeDescription)
        : NumberedError(number, description, description), m_causeNumber(causeNumber),
          m_causeDescription(causeDescription)
    {
    }
    int causeNumber() const { return m_causeNumber; }
    QString causeDescription() const { return m_causeDescription; }

private:
    int m_causeNumber = 0;
    QString m_causeDescription;
};

} // namespace report
