#pragma once
// The menu wizard driven as a cook drives it: its first pages filled for a
// banquet, and a dish picked on a course's page. A check that fails stops
// the helper; the caller stops on QTest::currentTestFailed().

#include "support/Attese.h"
#include "support/Digitare.h"
#include "platform/widgets/CodedItems.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/frmWizardMenu.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace supporto {

// A button of a wizard clicked, and the wizard done with it.
inline void CliccaNelDialogo(QDialog* d, const char* nome)
{
    auto* b = d->findChild<QAbstractButton*>(QLatin1String(nome));
    QVERIFY2(b && b->isEnabled(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(Assestato(d));
}

// The name typed, the banquet menu (type 020) chosen by the keys, the
// banquet's weights by the space bar; on the next page the covers, the VAT
// and the food cost typed. The wizard is left on that page.
inline void BanchettoNelWizard(frmWizardMenu* z, const QString& nome, const QString& coperti, const QString& iva,
                               const QString& doruVaze)
{
    auto casella = [z](const char* n) { return z->findChild<QLineEdit*>(QLatin1String(n)); };
    Digita(casella("txtDescr"), nome);
    auto* tipoMenu = z->findChild<widgets::CodedCombo*>(QStringLiteral("cboMenu"));
    QVERIFY(tipoMenu);
    tipoMenu->setFocus();
    QTest::keyClick(tipoMenu, Qt::Key_Home);
    for (int i = 0; i < tipoMenu->count() && tipoMenu->SelectedCode() != QLatin1String("020"); ++i)
        QTest::keyClick(tipoMenu, Qt::Key_Down);
    QCOMPARE(tipoMenu->SelectedCode(), QStringLiteral("020"));
    auto* banchetto = z->findChild<QAbstractButton*>(QStringLiteral("optGram_2"));
    QVERIFY(banchetto && banchetto->isEnabled());
    banchetto->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banchetto, Qt::Key_Space);
    QVERIFY(Assestato(z));
    QVERIFY2(banchetto->isChecked(), qPrintable(banchetto->geometry().isEmpty() ? "no size" : "unchecked"));
    CliccaNelDialogo(z, "cmdAvanti");
    if (QTest::currentTestFailed())
        return;
    Digita(casella("txtNumPorz"), coperti);
    Digita(casella("txtIva"), iva);
    Digita(casella("txtDoruVaze"), doruVaze);
}

// On the page of course `corso` (shown), the dish `descrizione` clicked
// among the candidates and moved into the menu with the course's arrow.
inline void ScegliNelWizard(frmWizardMenu* z, int corso, const QString& descrizione)
{
    QListWidget* candidati = z->Lista(corso, 0);
    QListWidgetItem* piatto = nullptr;
    for (int i = 0; i < candidati->count() && !piatto; ++i)
        if (wizards::LeggiCandidato(candidati->item(i)->text()).descrizione == descrizione)
            piatto = candidati->item(i);
    QVERIFY2(piatto, qPrintable(descrizione));
    QTest::mouseClick(candidati->viewport(), Qt::LeftButton, {}, candidati->visualItemRect(piatto).center());
    CliccaNelDialogo(z, qPrintable(QStringLiteral("SSSuGiu_%1").arg(wizards::CorsiWizardMenu()[corso].giu)));
}

} // namespace supporto
