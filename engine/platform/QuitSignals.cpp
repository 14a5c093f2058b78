#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace Engine {
namespace {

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
    Handle(SIGINT, OnQuitSignal, SA_RESETHAND);
    Handle(SIGTERM, OnQuitSignal, SA_RESETHAND);
}

int QuitSignals::Received() {
    return g_received;
}

void QuitSignals::Reset() {
    g_received = 0;
    Handle(SIGINT, SIG_DFL, 0);
    Handle(SIGTERM, SIG_DFL, 0);
}

}  // namespace Engine
