#pragma once
// The configuration dialog as File > Configurazione opens it, modally, over
// the frame (Cornice.h), with the company data and folders a save asks for.

#include "settings/Configurazione.h"
#include "shell/Main.h"
#include "support/NelDialogo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStringList>

#include <functional>

namespace supporto {

// Settings lines of a kitchen past its first start: an images folder that
// exists, so that Conferma can save.
inline QStringList IniCartelle()
{
    return {QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoImmagini=") + QDir::tempPath()};
}

// The company data the dialog asks for, as the cook keeps them, in the
// fields left empty.
inline void CompilaDitta(Configurazione* d)
{
    const QStringList ditta = {QStringLiteral("Osteria del Ponte"), QStringLiteral("Rossi Gino"),
                               QStringLiteral("Via Roma 1"), QStringLiteral("47121"), QStringLiteral("Forli"),
                               QStringLiteral("FC")};
    for (int i = 0; i < ditta.size(); ++i)
        if (d->txt1(i)->text().trimmed().isEmpty())
            d->txt1(i)->setText(ditta.at(i));
}

// Runs `fai` on the dialog once the menu entry has opened it; a dialog
// `fai` leaves open is closed after it. True when it was opened.
inline bool NellaConfigurazione(Main* m, const std::function<void(Configurazione*)>& fai)
{
    bool visto = false;
    const auto guardia = NelDialogo(
        m, [] { return qobject_cast<Configurazione*>(QApplication::activeModalWidget()); },
        [&](QDialog* dialogo) {
            visto = true;
            auto* d = static_cast<Configurazione*>(dialogo);
            fai(d);
            if (d->isVisible())
                d->done(1);
        });
    QAction* voce = m->Voce(QStringLiteral("Menu_01_07"));
    if (voce && voce->isEnabled())
        voce->trigger();
    return visto;
}

} // namespace supporto
