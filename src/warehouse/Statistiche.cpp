/*
 * Runs a statistic picked from a list over a period and sends the result to a report. Most codes
 * lead to an SQL text read from T_STATISTICHE, which is completed with title and dates, executed,
 * and followed by the print; one code skips the table and prints its report with a filter formula.
 * Each step must succeed before the next, so the print comes last.
 */
#include "warehouse/Statistiche.h"
#include "ui_Statistiche.h"

#include "warehouse/CampiPeriodo.h"
#include "warehouse/Giacenze.h"

#include "printing/StampaReport.h"
#include "services/ChiaveRecord.h"
#include "services/ComboArchivio.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

namespace {

// The statistic printed by the window itself: recipes whose products have
// open lots about to expire.
constexpr int kScadenze = 5;

} // namespace

Statistiche::Statistiche(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Statistiche"), QString(), parent)
    , ui(std::make_unique<Ui::Statistiche>())
{
    ui->setupUi(this);
    m_periodo = new CampiPeriodo(ui->Text1_0, ui->Text1_1, this);
    connect(ui->cmdConferma, &QAbstractButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(ui->cmdAnnulla, &QAbstractButton::clicked, this, [this] { cmdAnnulla_Click(); });
    installaMeccanicaInput();
    ClsMultilingua().CambiaLingua(this);
    Protetto(QString(), [&] { CaricaCombo(); });
}

Statistiche::~Statistiche() = default;

void Statistiche::CaricaCombo()
{
    ui->cboStatistiche->Clear();
    AggiungiRigheCombo(ui->cboStatistiche, QStringLiteral("SELECT Codice, Descrizione FROM T_STATISTICHE"),
                       QStringLiteral("Codice"));
    // No entry is preselected, and cmdConferma_Click reads the index -1 as no choice made.
    ui->cboStatistiche->setListIndex(-1);
}

void Statistiche::cmdConferma_Click()
{
    const bool scelta = ui->cboStatistiche->ListIndex() >= 0;
    // An untouched window does nothing and shows no message. A period without a statistic goes on
    // to the check of the dates and then to message 740.
    if (!scelta && m_periodo->Vuoti())
        return;
    if (!m_periodo->Verifica())
        return;
    if (!scelta) {
        MostraBox(TestoMessaggio(740), 48);
        ui->cboStatistiche->setFocus();
        return;
    }
    // the code read whole: one past 32 bits is not another statistic's
    const std::optional<qint64> codice = NumeroChiave(ui->cboStatistiche->SelectedCode());
    const QString titolo = ui->cboStatistiche->currentText().trimmed();
    const QDate oggi = m_oggi.isValid() ? m_oggi : QDate::currentDate();

    // A code that could not be read compares unequal here, and ends below as a statistic not
    // found.
    if (codice == kScadenze) {
        // From 2000 on when no start is given; open at the end without one.
        const QDate dal = m_periodo->Dal().isValid() ? m_periodo->Dal() : QDate(2000, 1, 1);
        StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("ElencoRicetteSC.rpt"),
                     QStringLiteral("Elenco ricette con prodotti in scadenza"), FormulaScadenze(dal, m_periodo->Al()));
        return;
    }

    // Two results are kept apart: trovata stays false when no row has the code (message 741),
    // while sql stays empty when the row exists but its text could not be completed (message 742).
    std::optional<QString> sql;
    bool trovata = false;
    if (!Protetto(QString(), [&] {
            if (!codice)
                return;   // no statistic has such a code
            dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT SQL FROM T_STATISTICHE WHERE Codice = ?"),
                                                     {*codice}, dao::dbOpenSnapshot);
            if (!rs.Eof()) {
                trovata = true;
                // Each missing end gets its own default: with only a start given, the period runs
                // from that start to today.
                const QDate dal = m_periodo->Dal().isValid() ? m_periodo->Dal() : InizioStatistiche(oggi);
                const QDate al = m_periodo->Al().isValid() ? m_periodo->Al() : oggi;
                sql = CompletaSqlElenchi(ValoreCampo(rs.Fields(0)), titolo, dal, al);
            }
            rs.Close();
        }))
        return;
    if (!trovata) {
        MostraBox(TestoMessaggio(741) + QLatin1Char('\n') + titolo, 48);
        return;
    }
    if (!sql) {
        MostraBox(TestoMessaggio(742) + QLatin1Char('\n') + titolo, 48);
        return;
    }
    // A failure has shown its error box: nothing from a half-filled table.
    if (!EseguiStatistica(*sql))
        return;
    StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("Statistiche.rpt"), titolo);
}

void Statistiche::cmdAnnulla_Click()
{
    m_periodo->Svuota();
    ui->cboStatistiche->setListIndex(-1);
}
