#pragma once
// One step of a run that goes on whatever happens: the refresh of the open
// windows, the loading of a dialog's fields, the main window's activation.

// Runs f; a failure it raises is skipped and the caller goes on with its next
// step. True when f ran to its end.
template <class F>
bool Passo(F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}
