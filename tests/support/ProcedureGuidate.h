#pragma once
// The two wizards as a cook starts them, a row each: the menu entry of the
// window they start from (its Nuovo shows them), the setting that turns
// them on and the dialog shown.

#include <QString>
#include <QTest>

namespace supporto {

inline void ProcedureGuidate()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("dialogo");
    QTest::newRow("recipe wizard") << "Menu_06_02" << "Wizard" << "frmWizard";
    QTest::newRow("menu wizard") << "Menu_06_03" << "WizardMenu" << "frmWizardMenu";
}

} // namespace supporto
