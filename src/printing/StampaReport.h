#pragma once
// The one procedure through which every report is previewed or printed.

#include <QPageLayout>
#include <QString>
#include <QVariantMap>

// Previews or prints the template at `percorso` (its full path) with the
// destination set on the report control (ControlloReport), the window title
// `titolo` and the selection formula (none: every row; a formula of an
// earlier report never stays). Shows status 174 and the hourglass while it
// works; a failure shows message 034 with "Codice=" and the error number
// (and, for a failure to write the output, what went wrong); a template
// that cannot be read as one is named in message 975.
// An empty path does nothing at all.
void StampaReport(const QString& percorso, const QString& titolo, const QString& formula = QString());
// The same with values the template reads as param('Name') besides the
// company data (a recipe card's covers and weight to prepare).
void StampaReport(const QString& percorso, const QString& titolo, const QString& formula,
                  const QVariantMap& parametri);

// The orientation a template prints in: landscape when its file name (the
// folder does not count) holds "A5" in any case, portrait otherwise.
QPageLayout::Orientation OrientamentoReport(const QString& percorso);

// The report engine's part of StampaReport: reads and lays the report out
// and sends it to the control's destination. 0 on success, else the error
// number (also left in ControlloReport::UltimoErrore). Shows no message.
int PrintReport(const QString& percorso, const QString& titolo, const QString& formula,
                QPageLayout::Orientation orientamento, const QVariantMap& parametri = QVariantMap());
