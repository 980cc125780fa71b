#pragma once
// A dialog a command shows modally runs in its own loop, so what a test
// does in it is put in before the command: `fai` runs on the dialog once
// `trova` finds it shown, however long a loaded machine takes to show it,
// and a dialog `fai` leaves open is closed after it (Rejected). The watch
// ends with the guard returned (or with `contesto`), so that `fai` never
// runs on what the test has left behind.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace supporto {

class GuardiaDialogo {
public:
    explicit GuardiaDialogo(QTimer* attesa) : m_attesa(attesa) {}
    GuardiaDialogo(const GuardiaDialogo&) = delete;
    GuardiaDialogo& operator=(const GuardiaDialogo&) = delete;
    ~GuardiaDialogo() { delete m_attesa.data(); }

private:
    QPointer<QTimer> m_attesa;
};

[[nodiscard]] inline GuardiaDialogo NelDialogo(QObject* contesto, std::function<QDialog*()> trova,
                                               std::function<void(QDialog*)> fai)
{
    auto* attesa = new QTimer(contesto);
    attesa->setInterval(10);
    QObject::connect(attesa, &QTimer::timeout, contesto,
                     [attesa, trova = std::move(trova), fai = std::move(fai)] {
                         QDialog* d = trova();
                         if (!d || !d->isVisible())
                             return;
                         attesa->stop();
                         attesa->deleteLater();
                         fai(d);
                         // closed without the dialog's own question on
                         // cancelling: the test is done with it
                         if (d->isVisible())
                             d->done(QDialog::Rejected);
                     });
    attesa->start();
    return GuardiaDialogo(attesa);
}

// The same for the modal dialog named `nome`, made the active window before
// `fai` runs, as the cook's keys reach it.
[[nodiscard]] inline GuardiaDialogo NelDialogo(QObject* contesto, const QString& nome,
                                               std::function<void(QDialog*)> fai)
{
    return NelDialogo(
        contesto,
        [nome] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return d && d->objectName() == nome ? d : nullptr;
        },
        [nome, fai = std::move(fai)](QDialog* d) {
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d))
                qWarning("%s was not made active", qPrintable(nome));
            fai(d);
        });
}

// The same for whatever modal dialog the command shows first.
[[nodiscard]] inline GuardiaDialogo NelDialogo(QObject* contesto, std::function<void(QDialog*)> fai)
{
    return NelDialogo(
        contesto, [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }, std::move(fai));
}

} // namespace supporto
