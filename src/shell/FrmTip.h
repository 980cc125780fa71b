#pragma once
// The tip of the day: a random tip from table T_Suggerimenti, in the
// current language's column when the table has one, else Descrizione.

#include "ui_FrmTip.h"

#include "platform/dao/dao.h"

#include <QDialog>

class FrmTip : public QDialog, public Ui::frmTip {
    Q_OBJECT
public:
    // Opens the table on `db` (the global archive when null) and shows a
    // random tip.
    explicit FrmTip(QWidget* parent = nullptr, dao::Database* db = nullptr);
    ~FrmTip() override;

    // Shows the last tip whose code is at most n (gaps are skipped back).
    void MostraSuggerimento(int n);
    // The next tip in code order, the first after the last.
    void cmdNextTip_Click();
    // The highest tip code, 0 for an empty table.
    int CodiceMassimo() const { return m_massimo; }
    int CodiceCorrente() const;

protected:
    void done(int r) override;

private:
    void mostraTesto();

    dao::Database m_db;
    dao::Recordset m_tabella;
    int m_massimo = 0;
};
