#pragma once
// SIGINT, SIGTERM and SIGHUP ask the running frame loop to stop, so the game saves and quits as
// it does when its window is closed.

namespace Engine {

class QuitSignals {
public:
    /// Installs the handlers; the first signal only sets a flag (async-signal-safe) that the
    /// loops read between frames, and a second one ends the process at once.
    static void Install();
    /// The signal that asked to stop, or 0.
    static int Received();
    /// "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* Name(int signal);
    /// Forgets a received signal and puts the default handlers back (tests).
    static void Reset();
};

}  // namespace Engine
