#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace Engine {
namespace {

// A closed terminal (SIGHUP) ends the game as a polite kill does: saved, not cut off.
constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int signal) {
    g_received = signal;
}

void Handle(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void QuitSignals::Install() {
    // SA_RESETHAND: the handler runs once, so a second Ctrl-C stops a stuck save for good.
    for (int signal : QUIT_SIGNALS)
        Handle(signal, OnQuitSignal, SA_RESETHAND);
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

int QuitSignals::Received() {
    return g_received;
}

void QuitSignals::Reset() {
    g_received = 0;
    for (int signal : QUIT_SIGNALS)
        Handle(signal, SIG_DFL, 0);
}

}  // namespace Engine
