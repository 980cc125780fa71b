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
    void MostraSuggerimento(qint64 n);
    // The next tip in code order, the first after the last.
    void cmdNextTip_Click();
    // The highest tip code the archive's numbering (a Long) holds, 0 when
    // there is none: the draw goes up to it. A tip another tool numbered
    // beyond it is reached by the next-tip button, its code read whole.
    qint64 CodiceMassimo() const { return m_massimo; }
    qint64 CodiceCorrente() const;

protected:
    void done(int r) override;

private:
    void mostraTesto();

    dao::Database m_db;
    dao::Recordset m_tabella;
    qint64 m_massimo = 0;
};
