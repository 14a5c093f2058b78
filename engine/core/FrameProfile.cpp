/*
 * Splits time among frame parts by charging the gap between two clock readings to whichever part
 * was running. A scope's constructor calls Enter, and its destructor hands the returned part back
 * to Leave, so nested scopes must close in reverse order.
 */
#include "engine/core/FrameProfile.h"

namespace Engine {

void FrameProfile::SetEnabled(bool enabled) {
    s_enabled = enabled;
    s_running = -1;
    Clear();
}

void FrameProfile::Clear() {
    s_totalsMs.fill(0.0);
}

double FrameProfile::Milliseconds(FramePart part) {
    return s_totalsMs[static_cast<std::size_t>(part)];
}

const char* FrameProfile::Name(FramePart part) {
    switch (part) {
        case FramePart::Simulation:
            return "simulation";
        case FramePart::Animation:
            return "animation";
        case FramePart::InterfaceLayout:
            return "interface layout";
        case FramePart::InterfaceDrawing:
            return "interface drawing";
        case FramePart::SceneSubmission:
            return "scene submission";
        case FramePart::GlCalls:
            return "GL calls";
        case FramePart::Page:
            return "page";
        case FramePart::Count:
            break;
    }
    return "?";
}

// With Animation entered at 0 ms, GlCalls entered inside it at 3 and left at 5, and Animation left
// at 6, Animation gets 3 + 1 = 4 ms and GlCalls 2.
void FrameProfile::ChargeUntil(ClockType::time_point now) {
    // At -1 no part is running: the gap is dropped, yet `s_since` still moves on.
    if (s_running >= 0)
        s_totalsMs[static_cast<std::size_t>(s_running)] +=
            std::chrono::duration<double, std::milli>(now - s_since).count();
    s_since = now;
}

int FrameProfile::Enter(FramePart part) {
    ChargeUntil(ClockType::now());
    const int outer = s_running;
    s_running = static_cast<int>(part);
    return outer;
}

void FrameProfile::Leave(int outer) {
    ChargeUntil(ClockType::now());
    s_running = outer;
}

}  // namespace Engine
