/*
 * Turns a signal into a stored number that other code polls: the handler installed here writes it,
 * and Received and Signal read it. Nothing sets it back to 0, so a quit request stands until the
 * process ends.
 */
#include "QuitSignals.h"

#include <atomic>
#include <csignal>

namespace deckstar {

namespace {

std::atomic<int> received{0};

void OnSignal(int signal) { received.store(signal); }

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A thread started later inherits this mask: make sure the signals are not blocked here.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
}

bool QuitSignals::Received() { return received.load() != 0; }

int QuitSignals::Signal() { return received.load(); }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

}  // namespace deckstar
