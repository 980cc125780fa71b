#pragma once
// Every command button of a working window, found at run time whatever its
// name (a line strip's, a row's, Ricalcola, Applica, a toolbar's Salva),
// and pressed as a cook presses it, with whatever the press shows answered.
//
// What is pressed, decided in one place (DaPremere and Premi):
// - every visible, enabled button inside the window that runs a command: a
//   push or tool button that is not checkable (a check box, an option or a
//   toggle sets a choice, it runs nothing), the window's own toolbar's
//   buttons among them; the controls' inner buttons (a tab bar's arrows, a
//   toolbar's overflow, a box's clear button) are the controls' business;
// - a button is left out by what its press did, seen when it was pressed:
//   it closed the window, or opened a file dialog or another window (a
//   print's preview): it leaves the window's figures, so the walk presses
//   it no more in that window (Pressione::fuori says why).
// What a press shows is answered: a question whether to save (Yes, No,
// Cancel) with Yes, so that the save must refuse what it cannot store; a
// confirmation (Yes/No, OK/Cancel) declined, so that no delete or reset
// takes away the record the walk types into; any modal dialog closed as
// Cancel does, a menu popped up closed, a window opened closed again.

#include "services/Globali.h"
#include "support/Attese.h"
#include "support/RegistroBox.h"

#include <sqlcipher/sqlite3.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace supporto {

// A button's name for the report and for knowing it again once its window
// is opened anew: its object name, or its class and caption.
inline QString ChiavePulsante(const QAbstractButton* b)
{
    if (!b->objectName().isEmpty())
        return b->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(b->metaObject()->className()), b->text());
}

// The buttons of `finestra` a cook can press now to run a command, in the
// order the window holds them; those in `fuori` left out.
inline QList<QAbstractButton*> DaPremere(QWidget* finestra, const QSet<QString>& fuori = {})
{
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->isCheckable())
            continue;
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
            continue;
        if (b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool interno = false;
        for (QWidget* p = b->parentWidget(); p && p != finestra; p = p->parentWidget())
            interno = interno || qobject_cast<QTabBar*>(p) || qobject_cast<QScrollBar*>(p)
                      || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QLineEdit*>(p);
        if (interno || fuori.contains(ChiavePulsante(b)))
            continue;
        r << b;
    }
    return r;
}

// The changes written to the archive so far: a press that leaves it the
// same stored nothing, and the walk reads the archive no more for it.
inline qint64 ScrittureArchivio()
{
    return qint64(sqlite3_total_changes(G().DB.handle()));
}

// What a press did.
struct Pressione {
    QString fuori;          // why the button is pressed no more here ("" pressed again)
    QStringList dialoghi;   // the modal dialogs it showed, by name
};

// `b` pressed with the mouse, what it shows answered (see above), and the
// window done with what the press set off. The boxes it showed go into
// `registro`.
inline Pressione Premi(RegistroBox& registro, QWidget* finestra, QAbstractButton* b)
{
    Pressione p;
    const QPointer<QWidget> guardata(finestra);
    QList<QPointer<QWidget>> prima;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible())
            prima << t;
    // the questions answered as said above, each box recorded
    const auto presentatore = G().Presentatore;
    G().Presentatore = [&registro](const QString& testo, int stile, const QString& titolo) {
        registro.boxes.append({testo, stile, titolo});
        switch (stile & 7) {
        case 3: return 6;   // Yes, save
        case 4: return 7;   // No
        case 1: return 2;   // Cancel
        default: return 1;
        }
    };
    QObject contesto;
    bool file = false;
    auto* attesa = new QTimer(&contesto);
    attesa->setInterval(10);
    QObject::connect(attesa, &QTimer::timeout, &contesto, [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // (the window pressed in may be a modal dialog itself)
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            d && d->isVisible() && guardata && d != guardata->window()) {
            p.dialoghi << (d->objectName().isEmpty() ? QLatin1String(d->metaObject()->className()) : d->objectName());
            file = file || qobject_cast<QFileDialog*>(d);
            d->done(QDialog::Rejected);
        }
    });
    attesa->start();
    QTest::mouseClick(b, Qt::LeftButton);
    if (guardata)
        FinitoDaSe(guardata);
    attesa->stop();
    G().Presentatore = presentatore;
    // a window the press opened (a preview), closed again
    QStringList aperte;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || prima.contains(t) || t->windowType() == Qt::ToolTip || t->windowType() == Qt::Popup)
            continue;
        aperte << (t->objectName().isEmpty() ? QLatin1String(t->metaObject()->className()) : t->objectName());
        t->close();
    }
    if (!guardata || !guardata->isVisible())
        p.fuori = QStringLiteral("closes the window");
    else if (file)
        p.fuori = QStringLiteral("opens a file dialog");
    else if (!aperte.isEmpty())
        p.fuori = QStringLiteral("opens %1").arg(aperte.join(QStringLiteral(", ")));
    return p;
}

} // namespace supporto
