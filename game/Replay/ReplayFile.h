#pragma once
// A level's replay on disk: a first line naming the format, one JSON line of what the level
// started from, then one line per input event or timing change with its frame, and an end line.
// Lines are appended as the level goes, so a file cut by a kill keeps all but its last lines.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace Korvane::Replay {

/// The first line of every replay file.
inline constexpr std::string_view REPLAY_MAGIC = "korvane replay 1";

/// What the level started from.
struct ReplayHeader {
    std::string build;
    std::string data;  // hash of the authored data
    std::uint64_t seed = 0;
    int level = 0;               // the level number
    int streak = 0;              // the streak level at the start
    float step = 0.0f;           // the first frame's seconds
    double clockSeconds = 0.0;   // the wall clock at the start
    std::int64_t dayNumber = 0;  // the calendar's day
    std::string randomAtCreate;  // the shared random source when the level was built
    /// Frames from the scene's first to the level's start: timers that run since the scene
    /// began (energy regeneration, the camera's glide) stand where they stood.
    std::uint64_t sceneFrames = 0;
    /// Frames from the level's building to its start (the location before it goes 3 s after).
    std::uint64_t builtFrames = 0;
    /// Where the level's location stands (each continues the one before it).
    glm::vec3 location{0.0f};
    std::string randomAtStart;  // and when it started
    /// The profile's files at the start, by name.
    std::map<std::string, std::string> profile;
};

/// Frame counts from the level's start (0: the frame it started in).
struct ReplayInput {
    std::uint64_t frame = 0;
    Engine::Input::Event event;
};

/// A frame whose step or wall clock is not what the previous frames predict.
struct ReplayTiming {
    std::uint64_t frame = 0;
    float dt = 0.0f;
    double clockSeconds = 0.0;
};

struct ReplayEnd {
    std::uint64_t frame = 0;
    /// "victory", "defeat", or "crash" (the game stopped there).
    std::string outcome;
    std::uint64_t hash = 0;
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;
    std::vector<ReplayTiming> timings;
    std::optional<ReplayEnd> end;
    /// Frames the recording reaches (the end's, or the last event's).
    std::uint64_t lastFrame = 0;
    /// Set when the last line was cut short (a kill) and left out.
    bool cutShort = false;
};

/// The text of the first two lines.
std::string FormatHeader(const ReplayHeader& header);
std::string FormatInput(const ReplayInput& input);
std::string FormatTiming(const ReplayTiming& timing);
std::string FormatEnd(const ReplayEnd& end);

/// Reads a replay's text; throws Engine::DataError naming `fileName`, the line and the field.
ReplayFile ParseReplay(std::string_view text, const std::string& fileName);

std::string HashText(std::uint64_t hash);

}  // namespace Korvane::Replay
