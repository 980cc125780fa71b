#include "warehouse/ElencoMovMag.h"
#include "ui_ElencoMovMag.h"

#include "warehouse/CampiPeriodo.h"
#include "warehouse/Giacenze.h"

#include "printing/StampaReport.h"
#include "services/BoxDopoEvento.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/TestiRicerca.h"

#include <QFocusEvent>

ElencoMovMag::ElencoMovMag(QWidget* parent)
    : FinestraLavoro(QStringLiteral("ElencoMovMag"), QString(), parent)
    , ui(std::make_unique<Ui::ElencoMovMag>())
{
    ui->setupUi(this);
    ui->lblIdProdotto->setVisible(false);
    m_periodo = new CampiPeriodo(ui->Text1_0, ui->Text1_1, this);
    // Typed text stays as typed: the list offers the matches when opened,
    // it never completes the text over what the user typed.
    ui->cboProdotti->setCompleter(nullptr);
    ui->cboProdotti->installEventFilter(this);
    connect(ui->cboProdotti, &widgets::CodedCombo::DropDown, this, [this] { cboProdotti_DropDown(); });
    connect(ui->cmdConferma, &QAbstractButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(ui->cmdAnnulla, &QAbstractButton::clicked, this, [this] { cmdAnnulla_Click(); });
    installaMeccanicaInput();
    ClsMultilingua().CambiaLingua(this);
}

ElencoMovMag::~ElencoMovMag() = default;

void ElencoMovMag::cboProdotti_DropDown()
{
    const QString testo = ui->cboProdotti->currentText().trimmed();
    const QSignalBlocker b(ui->cboProdotti);
    ui->cboProdotti->clear();
    if (testo.isEmpty())
        return;
    // One character: the names starting with it; more: the names holding it.
    Protetto(QString(), [&] {
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Descrizione LIKE ? ORDER BY Descrizione"),
            {ModelloRicerca(testo)}, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            ui->cboProdotti->addItem(ValoreCampo(rs.Fields(0)));
            rs.MoveNext();
        }
        rs.Close();
    });
    ui->cboProdotti->setCurrentIndex(-1);
    ui->cboProdotti->setEditText(testo);
}

bool ElencoMovMag::cboProdotti_LostFocus()
{
    ui->lblIdProdotto->clear();
    const QString testo = ui->cboProdotti->currentText().trimmed();
    if (testo.isEmpty())
        return true;
    // The description as typed; otherwise the descriptions holding it.
    QList<QPair<QString, QString>> trovati;
    Protetto(QString(), [&] {
        auto leggi = [&](const QString& sql, const QVariantList& p) {
            dao::Recordset rs = G().DB.OpenRecordset(sql, p, dao::dbOpenSnapshot);
            while (!rs.Eof() && trovati.size() < 2) {
                trovati << qMakePair(ValoreCampo(rs.Fields(0)), ValoreCampo(rs.Fields(1)));
                rs.MoveNext();
            }
            rs.Close();
        };
        leggi(QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione = ?"), {testo});
        if (trovati.isEmpty())
            leggi(QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione LIKE ?"),
                  {QStringLiteral("*") + TestoLike(testo) + QStringLiteral("*")});
    });
    if (trovati.size() != 1) {
        // (the window may be closed under the box: nothing of it is touched
        // after it; the focus goes back to the box by the check's rule)
        Messaggio(QStringLiteral("006"));
        return false;
    }
    const QSignalBlocker b(ui->cboProdotti);
    ui->cboProdotti->clear();
    ui->lblIdProdotto->setText(trovati[0].first);
    ui->cboProdotti->setEditText(trovati[0].second);
    return true;
}

void ElencoMovMag::cmdConferma_Click()
{
    if (ui->cboProdotti->currentText().trimmed().isEmpty() && m_periodo->Vuoti())
        return;
    if (!m_periodo->Verifica())
        return;
    const QDate dal = m_periodo->Dal().isValid() ? m_periodo->Dal() : QDate(2000, 1, 1);
    const QDate al = m_periodo->Al().isValid() ? m_periodo->Al() : QDate(2030, 12, 31);
    StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("ElencoMovMag.rpt"),
                 QStringLiteral("Elenco Movimenti di magazzino"), FormulaMovimenti(ui->lblIdProdotto->text(), dal, al));
}

void ElencoMovMag::cmdAnnulla_Click()
{
    m_periodo->Svuota();
    const QSignalBlocker b(ui->cboProdotti);
    ui->cboProdotti->clear();
    ui->cboProdotti->setEditText(QString());
    ui->lblIdProdotto->clear();
}

bool ElencoMovMag::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->cboProdotti && e->type() == QEvent::FocusOut) {
        // Leaving for another window, or for the box's own list, resolves
        // nothing; the product is looked up once the move is over (a box
        // run inside the focus change would let the program close windows
        // under the change still being delivered).
        if (FuocoLasciato(ui->cboProdotti, e))
            VerificaUscita(ui->cboProdotti, [this] { return cboProdotti_LostFocus(); });
    }
    return FinestraLavoro::eventFilter(o, e);
}
