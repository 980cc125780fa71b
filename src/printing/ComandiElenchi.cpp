#include "printing/ComandiElenchi.h"

#include "printing/SelStampe.h"
#include "printing/StampeProd.h"

#include "services/Globali.h"
#include "shell/Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Opens the registered window `nome`; a new one goes to the top left corner.
// A print dialog is a small form: it opens at its own size in front of a
// maximized window, which stays maximized behind it (the frame would
// otherwise stretch the dialog over the whole working area).
QWidget* apri(const QString& nome)
{
    Main* m = Main::Istanza();
    if (!m)
        return nullptr;
    const bool nuova = !FormAperta(nome);
    QMdiArea* area = m->AreaMdi();
    const bool comePrima = area && area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (area)
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    QWidget* w = m->ApriFinestra(nome);
    if (area)
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, comePrima);
    if (w && nuova)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->move(0, 0);
    return w;
}

} // namespace

StampeProd* ApriStampeProd(const QString& modo)
{
    auto* d = qobject_cast<StampeProd*>(apri(QStringLiteral("StampeProd")));
    if (d) {
        d->setTestMenu(modo);
        if (QWidget* cornice = d->parentWidget())
            cornice->raise();
        d->update();
    }
    return d;
}

SelStampe* ApriSelStampe(const QString& sottoTipo)
{
    struct Lista {
        const char* sottoTipo;
        const char* tipo;
        int entrata;
        int frame;
        bool fuoco;
    };
    // The complete recipe list moves no focus of its own.
    static const Lista liste[] = {{"RICOMP", "RIC", 467, 0, false},
                                  {"RICSINT", "RIC", 466, 0, true},
                                  {"MENU", "MENU", 468, 1, true},
                                  {"PREV", "PREV", 469, 2, true}};
    for (const Lista& l : liste) {
        if (sottoTipo != QLatin1String(l.sottoTipo))
            continue;
        if (!Main::Istanza())
            return nullptr;
        G().TipoStampa = QString::fromLatin1(l.tipo);
        G().SottoTipoStampa = sottoTipo;
        auto* d = qobject_cast<SelStampe*>(apri(QStringLiteral("SelStampe")));
        if (!d)
            return nullptr;
        QWidget* fuochi[] = {d->cboCategoria, d->CboTipoM, d->cboTipoMenuPrev};
        d->Mostra(l.entrata, l.frame, l.fuoco ? fuochi[l.frame] : nullptr);
        if (QWidget* cornice = d->parentWidget())
            cornice->raise();
        return d;
    }
    return nullptr;
}

QList<QPair<QString, std::function<void()>>> ComandiElenchi()
{
    return {
        {QStringLiteral("Menu_03_01_01"), [] { ApriStampeProd(QStringLiteral("A")); }},
        {QStringLiteral("Menu_03_01_02"), [] { ApriStampeProd(QStringLiteral("G")); }},
        {QStringLiteral("Menu_03_01_03"), [] { ApriStampeProd(QStringLiteral("M")); }},
        {QStringLiteral("Menu_03_02_01"), [] { ApriSelStampe(QStringLiteral("RICOMP")); }},
        {QStringLiteral("Menu_03_02_03"), [] { ApriSelStampe(QStringLiteral("RICSINT")); }},
        {QStringLiteral("Menu_03_03_01"), [] { ApriSelStampe(QStringLiteral("MENU")); }},
        {QStringLiteral("Menu_03_07_01"), [] { ApriSelStampe(QStringLiteral("PREV")); }},
    };
}
