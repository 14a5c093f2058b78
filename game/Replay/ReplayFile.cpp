/*
 * Turns a replay's structs into lines of text and back. The Format functions make whole lines,
 * newline included, that can be appended to a file one after another. ParseReplay walks the text
 * once: the first line must be the magic, the second goes to ReadHeader, and a LineReader takes
 * the later ones apart. The first value found damaged, out of range or out of order throws
 * Engine::DataError, so no half-read ReplayFile is returned.
 */
#include "game/Replay/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"

namespace Korvane::Replay {
namespace {

using Kind = Engine::Input::Kind;

// Used for writing and for reading, so the letters must be unique, and changing one changes what
// existing recordings mean. 't' is taken: ParseReplay tests for a timing line before it looks
// here.
constexpr std::pair<Kind, char> KIND_LETTERS[] = {
    {Kind::Began, 'b'},     {Kind::Moved, 'm'},   {Kind::Ended, 'e'},    {Kind::Canceled, 'c'},
    {Kind::MouseDown, 'd'}, {Kind::MouseUp, 'u'}, {Kind::MouseMove, 'p'}};
// Far beyond any level (about 19 days at 60 fps), so a damaged number is caught.
constexpr std::uint64_t MAX_FRAME = 100'000'000;

char Letter(Kind kind) {
    for (auto [k, letter] : KIND_LETTERS)
        if (k == kind) return letter;
    // Not in the table, so ParseReplay refuses a line that holds it.
    return '?';
}

// Shortest text that reads back to the same number.
std::string Exact(double value) {
    char buffer[32];
    // 17 significant digits bring back any finite double: 0.1 is written as 0.10000000000000001.
    // The longest such text has 24 characters, so it fits.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}
std::string Exact(float value) {
    char buffer[32];
    // A float needs only nine: the one nearest 1/60 is written as 0.0166666675 and reads back to
    // the same bits.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// Takes one line apart word by word, in the order of the calls. It keeps only a reference to
// `where`, so that string must outlive the reader; ParseReplay holds it in a local beside it.
class LineReader {
public:
    LineReader(std::string_view line, const std::string& where)
        : _in(std::string(line)), _where(where) {}

    // The whole word must be a number that fits T: "12x" fails because reading stops at the x, and
    // "-1" fails for an unsigned type.
    template <typename T>
    T Number(const char* field) {
        std::string word;
        if (!(_in >> word)) Fail(field, "missing");
        T value{};
        if constexpr (std::is_floating_point_v<T>) {
            char* stop = nullptr;
            const double d = std::strtod(word.c_str(), &stop);
            // strtod also accepts "inf" and "nan" and turns 1e999 into infinity; the finite test
            // refuses all three.
            if (stop != word.c_str() + word.size() || !std::isfinite(d)) Fail(field, word);
            value = static_cast<T>(d);
            // A finite double can still be too large for a float, as 1e39 is.
            if (!std::isfinite(value)) Fail(field, word);
        } else {
            auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
            if (error != std::errc() || end != word.data() + word.size()) Fail(field, word);
        }
        return value;
    }
    std::string Word(const char* field) {
        std::string word;
        if (!(_in >> word)) Fail(field, "missing");
        return word;
    }
    // Call it after the last expected field: a line with words left over is refused.
    void Done() {
        std::string rest;
        if (_in >> rest) Fail("end of line", rest);
    }
    [[noreturn]] void Fail(const char* field, const std::string& found) const {
        throw Engine::DataError(_where + ": " + field + ": not valid: " + found.substr(0, 40));
    }

private:
    std::istringstream _in;
    const std::string& _where;
};

// The fields asked for here must all be present; others are ignored. Types are tested before get,
// so a wrong one gives a DataError naming the field instead of the JSON library's own exception.
// The random states are only checked to be strings: PlayBack tests their content.
ReplayHeader ReadHeader(std::string_view line, const std::string& where) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(line);
    } catch (const nlohmann::json::exception&) {
        throw Engine::DataError(where + ": the level's start is not JSON");
    }
    if (!root.is_object()) throw Engine::DataError(where + ": the level's start is not an object");
    // The reference points into `root`, so what is kept must be copied out before this function
    // returns.
    auto field = [&](const char* name, auto check) -> const nlohmann::json& {
        auto it = root.find(name);
        if (it == root.end() || !check(*it))
            throw Engine::DataError(where + ": " + name + ": missing or of the wrong type");
        return *it;
    };
    auto isString = [](const nlohmann::json& j) { return j.is_string(); };
    auto isWhole = [](const nlohmann::json& j) { return j.is_number_integer(); };
    auto isNumber = [](const nlohmann::json& j) { return j.is_number(); };
    ReplayHeader h;
    h.build = field("build", isString).get<std::string>();
    h.data = field("data", isString).get<std::string>();
    h.seed = field("seed", [](const nlohmann::json& j) {
                 // The JSON library stores a whole number without a minus sign as unsigned, so
                 // this refuses negatives yet takes the full 64-bit range.
                 return j.is_number_unsigned();
             }).get<std::uint64_t>();
    auto levelNumber = [&](const char* name) {
        // A number from 2^63 up turns negative here and fails the lower bound, so the cast to int
        // below sees only 1 to 100000.
        const auto value = field(name, isWhole).get<std::int64_t>();
        if (value < 1 || value > 100000)
            throw Engine::DataError(where + ": " + name + ": out of range");
        return static_cast<int>(value);
    };
    h.level = levelNumber("level");
    h.streak = levelNumber("streak");
    const double step = field("step", isNumber).get<double>();
    if (!(step > 0.0 && step <= 1.0)) throw Engine::DataError(where + ": step: out of range");
    h.step = static_cast<float>(step);
    h.clockSeconds = field("clock", isNumber).get<double>();
    if (!std::isfinite(h.clockSeconds) || std::abs(h.clockSeconds) > 1e12)
        throw Engine::DataError(where + ": clock: out of range");
    h.dayNumber = field("day", isWhole).get<std::int64_t>();
    if (h.dayNumber < 0 || h.dayNumber > 10'000'000)
        throw Engine::DataError(where + ": day: out of range");
    h.randomAtCreate = field("random_create", isString).get<std::string>();
    h.sceneFrames = field("scene_frames", [](const nlohmann::json& j) {
                        return j.is_number_unsigned();
                    }).get<std::uint64_t>();
    if (h.sceneFrames > MAX_FRAME) throw Engine::DataError(where + ": scene_frames: out of range");
    h.builtFrames = field("built_frames", [](const nlohmann::json& j) {
                        return j.is_number_unsigned();
                    }).get<std::uint64_t>();
    if (h.builtFrames > MAX_FRAME) throw Engine::DataError(where + ": built_frames: out of range");
    h.randomAtStart = field("random_start", isString).get<std::string>();
    const auto& location = field("location", [](const nlohmann::json& j) {
        return j.is_array() && j.size() == 3 &&
               std::all_of(j.begin(), j.end(),
                           [](const nlohmann::json& v) { return v.is_number(); });
    });
    for (int i = 0; i < 3; ++i) {
        const double v = location[static_cast<std::size_t>(i)].get<double>();
        if (!std::isfinite(v) || std::abs(v) > 1e7)
            throw Engine::DataError(where + ": location: out of range");
        h.location[i] = static_cast<float>(v);
    }
    const auto& profile = field("profile", [](const nlohmann::json& j) { return j.is_object(); });
    for (const auto& [name, text] : profile.items()) {
        // ScratchProfile makes a file of this name in its folder, so it must be one plain path
        // part: "save.json" passes, "a/b.json" and ".." do not.
        const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos &&
                           name != "." && name != "..";
        if (!plain || !text.is_string())
            throw Engine::DataError(where + ": profile: not a file's text: " + name.substr(0, 40));
        h.profile[name] = text.get<std::string>();
    }
    return h;
}

}  // namespace

std::string HashText(std::uint64_t hash) {
    // 16 digits with zeros in front, as ParseReplay demands: 255 becomes 00000000000000ff.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, hash);
    return buffer;
}

std::string FormatHeader(const ReplayHeader& h) {
    // dump without an indent writes one line and escapes newlines inside strings, so a profile
    // file of many lines cannot break the format. Floats widen to double exactly and read back the
    // same. Strings must be UTF-8, or dump throws.
    nlohmann::ordered_json root = {{"build", h.build},
                                   {"data", h.data},
                                   {"seed", h.seed},
                                   {"level", h.level},
                                   {"streak", h.streak},
                                   {"step", h.step},
                                   {"clock", h.clockSeconds},
                                   {"day", h.dayNumber},
                                   {"random_create", h.randomAtCreate},
                                   {"scene_frames", h.sceneFrames},
                                   {"built_frames", h.builtFrames},
                                   {"random_start", h.randomAtStart},
                                   {"location", {h.location.x, h.location.y, h.location.z}},
                                   {"profile", h.profile}};
    return std::string(REPLAY_MAGIC) + "\n" + root.dump() + "\n";
}

std::string FormatInput(const ReplayInput& in) {
    const auto& e = in.event;
    // Frame 12, mouse down, id 0 at (100.5, 200) gives "12 d 0 100.5 200".
    return std::to_string(in.frame) + ' ' + Letter(e.kind) + ' ' + std::to_string(e.id) + ' ' +
           Exact(e.position.x) + ' ' + Exact(e.position.y) + '\n';
}

std::string FormatTiming(const ReplayTiming& t) {
    return std::to_string(t.frame) + " t " + Exact(t.dt) + ' ' + Exact(t.clockSeconds) + '\n';
}

std::string FormatEnd(const ReplayEnd& end) {
    return std::to_string(end.frame) + " end " + end.outcome + ' ' + HashText(end.hash) + '\n';
}

ReplayFile ParseReplay(std::string_view text, const std::string& fileName) {
    ReplayFile file;
    // A last line without its newline was being written when the game stopped: left out.
    if (!text.empty() && text.back() != '\n') {
        const auto cut = text.rfind('\n');
        // The last newline itself is kept. With no newline at all nothing is left, and the test of
        // the first line below fails.
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(0, cut + 1);
        file.cutShort = true;
    }
    std::size_t lineNumber = 0, pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        // The text is empty or ends in a newline by now, so find succeeds and `stop` is a real
        // position.
        const auto stop = text.find('\n', pos);
        line = text.substr(pos, stop - pos);
        pos = stop + 1;
        ++lineNumber;
        return true;
    };
    auto where = [&] { return fileName + ":" + std::to_string(lineNumber); };
    std::string_view line;
    if (!nextLine(line) || line != REPLAY_MAGIC)
        throw Engine::DataError(fileName + ": not a replay (its first line is not \"" +
                                std::string(REPLAY_MAGIC) + "\")");
    if (!nextLine(line)) throw Engine::DataError(fileName + ": the level's start is missing");
    file.header = ReadHeader(line, where());
    while (nextLine(line)) {
        const std::string at = where();
        if (file.end) throw Engine::DataError(at + ": a line after the level's end");
        LineReader reader(line, at);
        const auto frame = reader.Number<std::uint64_t>("frame");
        // Frames may repeat but not fall: PlayBack walks the inputs and timings forward once.
        if (frame > MAX_FRAME || frame < file.lastFrame)
            reader.Fail("frame", std::to_string(frame) + " (out of order)");
        file.lastFrame = frame;
        const std::string kind = reader.Word("kind");
        if (kind == "t") {
            // Braces evaluate from left to right, so dt is read before the clock.
            ReplayTiming t{frame, reader.Number<float>("dt"), reader.Number<double>("clock")};
            if (!(t.dt > 0.0f && t.dt <= 1.0f)) reader.Fail("dt", std::to_string(t.dt));
            file.timings.push_back(t);
        } else if (kind == "end") {
            ReplayEnd end{frame, reader.Word("outcome"), 0};
            if (end.outcome != "victory" && end.outcome != "defeat" && end.outcome != "crash")
                reader.Fail("outcome", end.outcome);
            const std::string hash = reader.Word("hash");
            auto [stop, error] =
                std::from_chars(hash.data(), hash.data() + hash.size(), end.hash, 16);
            // The length test refuses a hash that lost digits, which would still parse as a
            // smaller number.
            if (error != std::errc() || stop != hash.data() + hash.size() || hash.size() != 16)
                reader.Fail("hash", hash);
            file.end = end;
        } else {
            auto found =
                std::find_if(std::begin(KIND_LETTERS), std::end(KIND_LETTERS),
                             [&](auto pair) { return kind == std::string(1, pair.second); });
            if (found == std::end(KIND_LETTERS)) reader.Fail("kind", kind);
            ReplayInput in{frame, {found->first, reader.Number<int>("id"), {}}};
            in.event.position.x = reader.Number<float>("x");
            in.event.position.y = reader.Number<float>("y");
            file.inputs.push_back(in);
        }
        reader.Done();
    }
    return file;
}

}  // namespace Korvane::Replay
