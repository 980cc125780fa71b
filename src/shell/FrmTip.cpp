#include "shell/FrmTip.h"

#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Multilingua.h"

#include <QRandomGenerator>

FrmTip::FrmTip(QWidget* parent, dao::Database* db)
    : QDialog(parent)
{
    setupUi(this);
    m_db = db ? *db : G().DB;
    ClsMultilingua().CambiaLingua(this);
    chkLoadTipsAtStartup->setChecked(G().Impostazioni.Visualizza != 0);
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this,
            [this](bool on) { G().Impostazioni.Visualizza = on ? 1 : 0; });
    connect(cmdNextTip, &QPushButton::clicked, this, &FrmTip::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    try {
        m_tabella = m_db.OpenRecordset(QStringLiteral("T_Suggerimenti"), dao::dbOpenTable);
        m_tabella.setIndex(QStringLiteral("PrimaryKey"));
        dao::Recordset massimo =
            m_db.OpenRecordset(QStringLiteral("SELECT max(Codice) AS [Cod] FROM T_Suggerimenti"), dao::dbOpenSnapshot);
        if (!massimo.Eof() && !massimo.Fields(QStringLiteral("Cod")).isNull())
            m_massimo = massimo.Fields(QStringLiteral("Cod")).Value().toInt();
        massimo.Close();
    } catch (const dao::DaoError&) {
        m_massimo = 0;
    }
    // An empty table has no tip to show: the label stays empty.
    if (m_massimo > 0)
        MostraSuggerimento(int(m_massimo * QRandomGenerator::global()->generateDouble()) + 1);
}

FrmTip::~FrmTip()
{
    if (m_tabella.isValid())
        m_tabella.Close();
}

int FrmTip::CodiceCorrente() const
{
    try {
        if (m_tabella.isValid() && !m_tabella.Eof() && !m_tabella.Bof())
            return m_tabella.Fields(QStringLiteral("Codice")).Value().toInt();
    } catch (const dao::DaoError&) {
    }
    return 0;
}

void FrmTip::MostraSuggerimento(int n)
{
    if (!m_tabella.isValid())
        return;
    try {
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
        if (!m_tabella.Eof())
            mostraTesto();
    } catch (const dao::DaoError&) {
    }
}

void FrmTip::mostraTesto()
{
    const QString lingua = G().Impostazioni.Lingua;
    try {
        if (!lingua.isEmpty() && m_tabella.HasField(lingua)) {
            const QVariant v = m_tabella.Fields(lingua).Value();
            lblTipText->setText(v.isNull() ? QString() : v.toString());
            return;
        }
    } catch (const dao::DaoError&) {
    }
    try {
        const QVariant v = m_tabella.Fields(QStringLiteral("Descrizione")).Value();
        lblTipText->setText(v.isNull() ? QString() : v.toString());
    } catch (const dao::DaoError&) {
    }
}

void FrmTip::done(int r)
{
    ScriviIni(QStringLiteral("SUGGERIMENTI"), QStringLiteral("Visualizza"),
              G().Impostazioni.Visualizza != 0 ? QStringLiteral("1") : QStringLiteral("0"), FileIni());
    if (m_tabella.isValid())
        m_tabella.Close();
    m_tabella = dao::Recordset();
    QDialog::done(r);
}
