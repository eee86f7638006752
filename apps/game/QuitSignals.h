#pragma once

namespace deckstar {

// SIGTERM and SIGINT as a request to quit: the frame loop sees Received() and ends the way a
// closed window does (quit hooks, saved files, exit code 0) instead of the process dying.
class QuitSignals {
public:
    // Installed first thing in main, so a signal during start-up is a quit request too.
    static void Install();
    static bool Received();
    // The signal that arrived (SIGTERM or SIGINT), 0 for none.
    static int Signal();
    static const char* Name(int signal);
};

}  // namespace deckstar
