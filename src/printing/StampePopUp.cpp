#include "printing/StampePopUp.h"

#include "printing/ControlloReport.h"
#include "printing/CostiStampati.h"
#include "printing/StampaReport.h"
#include "shell/LettureFinestre.h"
#include "shell/MenuPopUp.h"

#include "platform/dao/dao.h"
#include "services/Finestre.h"
#include "services/Globali.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// The selected search row's record id: its key without the kind's
// `caratteri` characters; "" when the list is empty or nothing is selected.
QString idRicerca(int caratteri)
{
    return MenuPopUp::ChiaveRicerca().mid(caratteri);
}

// A record id that may go into a selection formula: digits only.
bool idNumerico(const QString& id)
{
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    return cifre.match(id).hasMatch();
}

} // namespace

void StampaMenuTavolaRicerca()
{
    const QString id = idRicerca(1);
    if (!idNumerico(id))
        return;
    QString tipo;
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Id_TipoMenu FROM Menu WHERE Id_Menu = ?"),
                                             QVariantList{id.toLongLong()}, dao::dbOpenSnapshot);
    if (!rs.Eof())
        tipo = rs.Fields(0).Value().toString();
    rs.Close();
    const QString modello = tipo == QLatin1String("010") ? QStringLiteral("MenuC.rpt") : QStringLiteral("MenuB.rpt");
    stampe::StampaMenuDaTavola(modello, id);
}

void StampaElencoPreventiviRicerca()
{
    StampaReport(G().PercorsoProgramma + QStringLiteral("ElencoPreventivi.rpt"), QStringLiteral("Elenco Preventivi"));
}

void StampaPreventivoRicerca()
{
    const QString id = idRicerca(2);
    if (!idNumerico(id))
        return;
    stampe::StampaPreventivoCliente(id);
}

void StampaFotoRicetta()
{
    QWidget* ricette = nullptr;
    if (!FormAperta(QStringLiteral("Ricette"), &ricette) || !ricette)
        return;
    const QPixmap immagine = shell::FotoRicetta(ricette);
    if (immagine.isNull())
        return;
    // At the top-left corner of the page, at the picture's own size.
    QPrinter* stampante = ControlloReport::Istanza().Printer();
    QPainter p(stampante);
    const double scala = stampante->resolution() / double(ricette->logicalDpiX());
    p.drawPixmap(QRectF(0, 0, immagine.width() * scala, immagine.height() * scala), immagine, immagine.rect());
    p.end();
}
