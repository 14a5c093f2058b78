#pragma once
// The platform log: plain, warning and error lines, with sinks that tests can capture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogKind { Plain, Warning, Error };

struct LogLine {
    LogKind kind;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogKind kind, std::string_view text);

    /// Adds a sink; returns an id for RemoveSink. The console sink is present by default.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Turns the default console sink on or off (tests keep their output quiet).
    static void SetConsoleEnabled(bool enabled);
    /// Turns plain lines on the console (standard output) on or off; warnings and errors still
    /// reach standard error. Headless runs keep their output to their own report.
    static void SetPlainConsoleEnabled(bool enabled);
    /// Whether lines of a kind carry a stack trace; plain lines never do by default.
    static void SetStackTraceEnabled(LogKind kind, bool enabled);
    static bool IsStackTraceEnabled(LogKind kind);

    static bool IsDebugBuild();
};

/// Records every line logged during its life (a test listener).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Texts(LogKind kind) const;
    bool Contains(std::string_view text) const;
    /// Lines of the kind whose text contains `text`.
    int Count(LogKind kind, std::string_view text = {}) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sinkId;
};

}  // namespace Engine
