/*
 * Keeps one table recordset open on T_Suggerimenti, and that recordset's current record is the
 * only memory of which tip is on screen. The constructor opens it and places it on a first tip,
 * the next-tip button moves it on, and mostraTesto copies the current record into the label.
 * Database errors are caught at each step, so an archive without the table still gives a dialog
 * that opens and closes, with an empty label.
 */
#include "shell/FrmTip.h"

#include "services/ChiaveRecord.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QRandomGenerator>

#include <algorithm>

FrmTip::FrmTip(QWidget* parent, dao::Database* db)
    : QDialog(parent)
{
    setupUi(this);
    m_db = db ? *db : G().DB;
    ClsMultilingua().CambiaLingua(this);
    chkLoadTipsAtStartup->setChecked(G().Impostazioni.Visualizza != 0);
    // A click changes only the setting in memory; done() writes it to the INI file when the dialog
    // ends, by OK or by closing the window.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this,
            [this](bool on) { G().Impostazioni.Visualizza = on ? 1 : 0; });
    connect(cmdNextTip, &QPushButton::clicked, this, &FrmTip::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    try {
        m_tabella = m_db.OpenRecordset(QStringLiteral("T_Suggerimenti"), dao::dbOpenTable);
        // Seek needs a current index, and MoveNext then follows that index too.
        m_tabella.setIndex(QStringLiteral("PrimaryKey"));
        dao::Recordset massimo = m_db.OpenRecordset(
            QStringLiteral("SELECT max(Codice) AS [Cod] FROM T_Suggerimenti WHERE Codice <= ?"), {UltimaChiave},
            dao::dbOpenSnapshot);
        // An aggregate query gives one row even over no records, so Eof alone does not reveal an
        // empty table: a missing or negative maximum ends as 0.
        if (!massimo.Eof())
            m_massimo = std::max<qint64>(NumeroChiave(massimo.Fields(QStringLiteral("Cod")).Value()).value_or(0), 0);
        massimo.Close();
    } catch (const dao::DaoError&) {
        m_massimo = 0;
    }
    // An empty table has no tip to show: the label stays empty. Tips only
    // another tool numbered (beyond the Long, or below 1) start from the
    // first.
    if (m_massimo > 0) {
        // generateDouble stays below 1, so the draw runs from 1 to m_massimo: with 10, 0.37 gives
        // 4 and 0.99 gives 10.
        MostraSuggerimento(qint64(double(m_massimo) * QRandomGenerator::global()->generateDouble()) + 1);
    } else if (m_tabella.isValid()) {
        try {
            if (m_tabella.RecordCount() > 0) {
                m_tabella.MoveFirst();
                if (!m_tabella.Eof())
                    mostraTesto();
            }
        } catch (const dao::DaoError&) {
        }
    }
}

FrmTip::~FrmTip()
{
    if (m_tabella.isValid())
        m_tabella.Close();
}

qint64 FrmTip::CodiceCorrente() const
{
    try {
        if (m_tabella.isValid() && !m_tabella.Eof() && !m_tabella.Bof())
            return NumeroChiave(m_tabella.Fields(QStringLiteral("Codice")).Value()).value_or(0);
    } catch (const dao::DaoError&) {
    }
    return 0;
}

void FrmTip::MostraSuggerimento(qint64 n)
{
    if (!m_tabella.isValid())
        return;
    try {
        // With codes 1, 2 and 5, asking for 4 lands on 2.
        m_tabella.Seek(QStringLiteral("<="), n);
        if (!m_tabella.NoMatch())
            mostraTesto();
    } catch (const dao::DaoError&) {
    }
}

void FrmTip::cmdNextTip_Click()
{
    if (!m_tabella.isValid())
        return;
    try {
        m_tabella.MoveNext();
        if (m_tabella.Eof())
            m_tabella.MoveFirst();
        // Still at the end after MoveFirst means there are no records.
        if (!m_tabella.Eof())
            mostraTesto();
    } catch (const dao::DaoError&) {
    }
}

void FrmTip::mostraTesto()
{
    const QString lingua = G().Impostazioni.Lingua;
    try {
        // A Null translation empties the label and returns; Descrizione is used only when the
        // language has no column or reading it throws.
        if (!lingua.isEmpty() && m_tabella.HasField(lingua)) {
            const QVariant v = m_tabella.Fields(lingua).Value();
            lblTipText->setText(v.isNull() ? QString() : TestoEntro(v.toString(), kMassimoMessaggio));
            return;
        }
    } catch (const dao::DaoError&) {
    }
    try {
        const QVariant v = m_tabella.Fields(QStringLiteral("Descrizione")).Value();
        lblTipText->setText(v.isNull() ? QString() : TestoEntro(v.toString(), kMassimoMessaggio));
    } catch (const dao::DaoError&) {
    }
}

void FrmTip::done(int r)
{
    ScriviIni(QStringLiteral("SUGGERIMENTI"), QStringLiteral("Visualizza"),
              G().Impostazioni.Visualizza != 0 ? QStringLiteral("1") : QStringLiteral("0"), FileIni());
    if (m_tabella.isValid())
        m_tabella.Close();
    // An empty recordset makes the isValid tests fail from here on, so the destructor does not
    // close the table twice.
    m_tabella = dao::Recordset();
    QDialog::done(r);
}
