#pragma once
// One write of the reference windows inside a transaction of the program's
// workspace. Only a busy archive (another session holds the file) is worth
// waiting for: the work is rolled back and run again a second later, up to
// ten times, while the window events keep running. Any other failure rolls
// back at once and reaches the caller, which reports it: a wrong value does
// not become right by waiting.

#include <functional>

namespace dao { class Workspace; }

namespace reference {

// How long a retry waits (tests shorten it); the default lets the events run
// for a second.
using Attesa = std::function<void()>;

// Runs lavoro between BeginTrans and CommitTrans on ws (the program's
// workspace when none is given), with the retries above.
void InTransazione(const std::function<void()>& lavoro, dao::Workspace* ws = nullptr);

// The wait between two tries, and the number of tries after the first.
Attesa& AttesaRiprova();
constexpr int kRiprove = 10;

} // namespace reference
