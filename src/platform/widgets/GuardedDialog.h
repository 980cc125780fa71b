#pragma once
// Runs a modal dialog made on the heap as a child of a window that deletes
// itself when it is closed. Such a window can be closed while the dialog is
// open (a window command, the program ending): it then deletes the dialog
// with itself. A dialog made on the caller's stack would be freed a second
// time when the caller's frame ends; one made here is not, and `after` runs
// only when the dialog outlived its run. The caller checks (with a QPointer
// of its own) that its window is still there before touching it again.

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace widgets {

// The mark a window closed while a modal loop runs over it carries: its
// frame keeps it (hidden) until every modal loop has ended, so that the code
// below the loop, still running on it, frees nothing; but it is done with.
inline constexpr char kClosedUnderModal[] = "widgetsClosedUnderModal";

// Whether `o`, or the window it belongs to, was closed under a modal loop.
inline bool closedUnderModal(const QObject* o)
{
    for (; o; o = o->parent())
        if (o->property(kClosedUnderModal).toBool())
            return true;
    return false;
}

// Runs `loop`, anything that runs a modal loop of its own (a message box, a
// dialog, a wizard, a function that shows one), on behalf of `owner`: a
// window, or a part of one, that can be closed, and deleted, while the loop
// runs. True when `owner` is still there and open afterwards; otherwise the
// caller goes on touching nothing of it (no member, no control, no focus),
// and stores nothing.
template <class Loop>
bool outlives(const QObject* owner, Loop&& loop)
{
    const QPointer<const QObject> alive(owner);
    loop();
    return alive && !closedUnderModal(alive.data());
}

// Shows `dialog` modally; when it is still there afterwards, calls
// after(result, *dialog) and deletes it. True when it was still there.
template <class Dialog, class After>
bool runGuarded(Dialog* dialog, After after)
{
    QPointer<Dialog> alive(dialog);
    const int result = dialog->exec();
    if (!alive)
        return false;
    after(result, *alive);
    delete alive.data();
    return true;
}

template <class Dialog>
bool runGuarded(Dialog* dialog)
{
    return runGuarded(dialog, [](int, Dialog&) {});
}

// The file picked to open, as QFileDialog::getOpenFileName gives it, from
// a dialog run as above: empty when cancelled or when the parent went.
inline QString openFileGuarded(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter)
{
    QString file;
    auto* dialog = new QFileDialog(parent, title, folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    runGuarded(dialog, [&](int result, QFileDialog& d) {
        if (result == QDialog::Accepted && !d.selectedFiles().isEmpty())
            file = d.selectedFiles().constFirst();
    });
    return file;
}

} // namespace widgets
