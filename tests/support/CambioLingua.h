#pragma once
// The language switched as a cook switches it: File > Configurazione from
// the frame's menu, the language chosen by the keyboard in the dialog's
// list, confirmed and the dialog left with the mouse.

#include "platform/dao/dao.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "settings/Configurazione.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

namespace supporto {

inline void CambiaLinguaDalMenu(Main& m, const QString& lingua)
{
    bool fatto = false;
    QTimer::singleShot(0, &m, [&] {
        auto* d = qobject_cast<Configurazione*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(0, &m, [] {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
            });
            return;
        }
        // Whatever happens, the dialog goes, so that the menu command returns.
        struct Chiudi {
            Configurazione* d;
            ~Chiudi()
            {
                if (d->isVisible())
                    d->close();
            }
        } chiudi{d};
        QComboBox* cmb = d->CmbLingua();
        cmb->setFocus();
        QTest::keyClick(cmb, Qt::Key_Home);
        for (int i = 0; i < cmb->count() && cmb->currentText() != lingua; ++i)
            QTest::keyClick(cmb, Qt::Key_Down);
        QCOMPARE(cmb->currentText(), lingua);
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
        fatto = true;
    });
    QAction* voce = m.Voce(QStringLiteral("Menu_01_07"));
    QVERIFY(voce && voce->isEnabled());
    voce->trigger();
    QVERIFY(fatto);
    QCOMPARE(G().Impostazioni.Lingua, lingua);
}

// The company's data whole in the program's archive, read by the program:
// the configuration takes a switch of language only then.
inline void UtenteCompleto()
{
    G().DB.Execute(QStringLiteral("UPDATE Utente SET CognomeNome = 'Rossi Gino', Indirizzo = 'Via Roma 1', "
                                  "Cap = '20100', Localita = 'Milano', Provincia = 'MI'"),
                   {}, dao::dbFailOnError);
    LeggiUtente();
}

// Italian again as the test ends, whatever it switched to, for the tests
// that run after it.
struct ItalianoAllaFine {
    Main* m;
    ~ItalianoAllaFine()
    {
        if (m && G().Impostazioni.Lingua != QLatin1String("Italiano"))
            CambiaLinguaDalMenu(*m, QStringLiteral("Italiano"));
    }
};

} // namespace supporto
