#pragma once
// Long work on the window's thread, or a wait for work on another, keeps the
// frame drawn: the window system's events (expose, resize, move) and the
// program's own repaints are served, while the keyboard and the mouse reach
// no window and no timer fires, so nothing can start a second operation,
// close a window the work returns to, or write beside it. A key pressed
// meanwhile is dropped, not kept for the question that follows.
//
//     InputFermo fermo;                  // for as long as the work lasts
//     for (...) { ...; ServiSchermo(); }
//
//     const archiviozip::Esito e = EseguiServendoSchermo([&] { return Estrai(...); });

#include <QObject>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class InputFermo : public QObject {
public:
    InputFermo();
    ~InputFermo() override;
    InputFermo(const InputFermo&) = delete;
    InputFermo& operator=(const InputFermo&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* e) override;
};

// Serves the screen once, at most every few hundredths of a second however
// often it is called (`subito`: now, whenever it last did, so that no key
// pressed during the work is left for what follows); user input is dropped
// while it does.
void ServiSchermo(bool subito = false);

// Runs `lavoro` on a thread of its own; meanwhile this thread serves the
// screen (timers too: nothing of this thread's work is under way), user
// input held off. Without an application, on this thread.
void EseguiServendoSchermo(const std::function<void()>& lavoro);

template <class F>
    requires(!std::is_void_v<std::invoke_result_t<F&>>)
auto EseguiServendoSchermo(F lavoro) -> std::invoke_result_t<F&>
{
    std::optional<decltype(lavoro())> risultato;
    EseguiServendoSchermo(std::function<void()>([&] { risultato.emplace(lavoro()); }));
    return std::move(*risultato);
}
