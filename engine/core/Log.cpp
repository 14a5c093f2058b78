/*
 * Passes each line to the console, if enabled, and then to the registered sinks. Info, Warning and
 * Error all go through Write, which reads one process-wide state made on first use. The console
 * switches affect only the console, so sinks get a line even when nothing is printed. LogCapture
 * is itself a sink: it registers on construction, gathers lines in its own list and unregisters on
 * destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace Engine {
namespace {

// The stackTraces array is indexed by LogKind, so its order must follow the enumeration, as must
// the prefixes in Write.
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    bool plainConsole = true;
    bool stackTraces[3] = {false, true, true};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogKind::Plain, text);
}
void Log::Warning(std::string_view text) {
    Write(LogKind::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogKind::Error, text);
}

void Log::Write(LogKind kind, std::string_view text) {
    LogState& state = State();
    LogLine line{kind, std::string(text)};
    if (state.console && (kind != LogKind::Plain || state.plainConsole)) {
        static const char* const prefixes[] = {"", "Warning: ", "Error: "};
        std::fprintf(kind == LogKind::Plain ? stdout : stderr, "%s%s\n",
                     prefixes[static_cast<int>(kind)], line.text.c_str());
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = state.sinks;
    // Ids only grow and the map is ordered by them, so sinks run in the order they were added. One
    // removed during the loop still gets this line; one added starts with the next.
    for (auto& [id, sink] : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}
void Log::SetPlainConsoleEnabled(bool enabled) {
    State().plainConsole = enabled;
}
void Log::SetStackTraceEnabled(LogKind kind, bool enabled) {
    State().stackTraces[static_cast<int>(kind)] = enabled;
}
bool Log::IsStackTraceEnabled(LogKind kind) {
    return State().stackTraces[static_cast<int>(kind)];
}

bool Log::IsDebugBuild() {
#ifdef KORVANE_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

// The sink holds this object's address, so a capture cannot be copied and must unregister before
// it dies.
LogCapture::LogCapture()
    : _sinkId(Log::AddSink([this](const LogLine& l) { _lines.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
}

std::vector<std::string> LogCapture::Texts(LogKind kind) const {
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        if (line.kind == kind) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : _lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogKind kind, std::string_view text) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.kind == kind && line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace Engine
