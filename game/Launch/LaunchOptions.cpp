#include "game/Launch/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "game/Launch/Profile.h"
#include "game/Scenes/Panels/PanelGallery.h"

namespace Korvane::Launch {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t HELP_COLUMN = 24;
constexpr std::size_t LINE_WIDTH = 80;

struct Option {
    const char* name;
    /// The value's placeholder in the usage; null for a flag.
    const char* value;
    std::string help;
    std::function<void(LaunchOptions&, const std::string& value, const fs::path& cwd)> apply;
};

template <typename T>
T WholeNumber(const std::string& option, const std::string& text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    bool whole = !text.empty() && error == std::errc() && stop == end;
    if (!whole) {
        double number = 0.0;
        std::istringstream in(text);
        if (in >> number && in.eof() && std::isfinite(number)) {
            if (number < static_cast<double>(min) || number > static_cast<double>(max))
                throw UsageError(option + ": must be " + std::to_string(min) + ".." +
                                 std::to_string(max) + ": " + text);
            throw UsageError(option + ": not a whole number: " + text);
        }
        throw UsageError(option + ": not a number: " + text);
    }
    if (value < min || value > max)
        throw UsageError(option + ": must be " + std::to_string(min) + ".." + std::to_string(max) +
                         ": " + text);
    return value;
}

double Seconds(const std::string& option, const std::string& text, double min, double max) {
    double value = 0.0;
    std::istringstream in(text);
    if (text.empty() || !(in >> value) || !in.eof() || !std::isfinite(value))
        throw UsageError(option + ": not a number: " + text);
    if (value < min || value > max)
        throw UsageError(option + ": must lie in " + std::to_string(min) + ".." +
                         std::to_string(max) + " seconds: " + text);
    return value;
}

fs::path Path(const std::string& option, const std::string& text, const fs::path& cwd) {
    if (text.empty()) throw UsageError(option + ": the path is empty");
    fs::path path(text);
    return (path.is_absolute() ? path : cwd / path).lexically_normal();
}

std::string PanelNames();

// One line per option: adding an option is adding a line here and a field to LaunchOptions.
const std::vector<Option>& Options() {
    using O = LaunchOptions;
    using S = const std::string&;
    using P = const fs::path&;
    static const std::vector<Option> options = {
        {"--help", nullptr, "show this text and exit", [](O& o, S, P) { o.help = true; }},
        {"--headless", nullptr,
         "play without a window: the autoplay plays --levels levels and reports each",
         [](O& o, S, P) { o.headless = true; }},
        {"--autoplay", nullptr, "the autoplay plays in the window",
         [](O& o, S, P) { o.autoplay = true; }},
        {"--levels", "N", "levels the headless autoplay plays (1..100000; default 10)",
         [](O& o, S v, P) { o.levels = WholeNumber<int>("--levels", v, 1, 100000); }},
        {"--seed", "S",
         "seed of the random choices, a whole number (default 1), so a run can be repeated",
         [](O& o, S v, P) {
             o.seed = WholeNumber<std::uint64_t>("--seed", v, 0,
                                                 std::numeric_limits<std::uint64_t>::max());
             o.seedGiven = true;
         }},
        {"--data-dir", "DIR",
         "the profile (progress, settings) to use; default: the player's profile for play, "
         "the autoplay's own profile for --headless, --autoplay and --screenshot",
         [](O& o, S v, P cwd) { o.dataDirectory = Path("--data-dir", v, cwd); }},
        {"--fresh", nullptr,
         "start from an empty profile; the previous one is kept in its \"previous\" folder",
         [](O& o, S, P) { o.fresh = true; }},
        {"--json", nullptr,
         "headless: standard output carries only JSON, one object per level and the summary "
         "last; text goes to standard error",
         [](O& o, S, P) { o.json = true; }},
        {"--startup-timings", nullptr,
         "print where the time from start to the battle's first frame went, phase by phase, "
         "and stop there (headless with --headless, else offscreen)",
         [](O& o, S, P) { o.startupTimings = true; }},
        {"--screenshot", "FILE.png",
         "render offscreen with the autoplay and write the last frame as a PNG",
         [](O& o, S v, P cwd) { o.screenshot = Path("--screenshot", v, cwd); }},
        {"--panel", "NAME",
         "with --screenshot: the picture shows this screen (" + PanelNames() + ")",
         [](O& o, S v, P) {
             try {
                 Scenes::Panels::PanelGallery::Check(v);
             } catch (const std::invalid_argument& e) {
                 throw UsageError(std::string("--panel: ") + e.what());
             }
             o.panel = v;
         }},
        {"--frames", "N", "frames to run (default: one for a screenshot, else until closed)",
         [](O& o, S v, P) { o.frames = WholeNumber<std::uint64_t>("--frames", v, 1, 100000000); }},
        {"--fixed-dt", "SECONDS",
         "seconds per frame (default: real time; 1/60 with --screenshot or --frames)",
         [](O& o, S v, P) {
             o.fixedDt = static_cast<float>(Seconds("--fixed-dt", v, 0.0001, 1.0));
         }},
        {"--width", "W", "window width in screen units (16..8192; default 540)",
         [](O& o, S v, P) { o.width = WholeNumber<int>("--width", v, 16, 8192); }},
        {"--height", "H", "window height in screen units (16..8192; default 960)",
         [](O& o, S v, P) { o.height = WholeNumber<int>("--height", v, 16, 8192); }},
        {"--scene", "NAME", "battle (default) or benchmark, the crowd benchmark (headless)",
         [](O& o, S v, P) {
             if (v != "battle" && v != "benchmark")
                 throw UsageError("--scene: expected battle or benchmark: " + v);
             o.scene = v;
         }},
        {"--seconds", "S", "benchmark: game seconds to run (default 60)",
         [](O& o, S v, P) { o.seconds = Seconds("--seconds", v, 0.0, 1e7); }},
        {"--speedup-every", "S", "benchmark: seconds between speed-ups, 0 never (default 5)",
         [](O& o, S v, P) { o.speedUpEvery = Seconds("--speedup-every", v, 0.0, 1e7); }},
        {"--quality", "Q", "benchmark: avoidance quality none, low, medium or high (default high)",
         [](O& o, S v, P) {
             if (v != "none" && v != "low" && v != "medium" && v != "high")
                 throw UsageError("--quality: expected none, low, medium or high: " + v);
             o.quality = v;
         }},
    };
    return options;
}

std::string PanelNames() {
    std::string names;
    for (const std::string& name : Scenes::Panels::PanelGallery::Names())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

const Option* Find(const std::string& name) {
    for (const Option& option : Options())
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args,
                                 const fs::path& workingDirectory) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i] == "-h" ? "--help" : args[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const Option* option = Find(name);
        if (!option) {
            if (name.rfind("-", 0) == 0) throw UsageError("unknown option: " + args[i]);
            throw UsageError("unexpected argument: " + args[i]);
        }
        std::string value;
        if (option->value) {
            if (hasInlineValue) {
                value = inlineValue;
            } else {
                if (i + 1 >= args.size())
                    throw UsageError(name + ": needs a value (" + option->value + ")");
                value = args[++i];
            }
        } else if (hasInlineValue) {
            throw UsageError(name + ": takes no value");
        }
        option->apply(options, value, workingDirectory);
    }
    // Without a picture to show it in, the screen would be dropped for a headless run.
    if (!options.panel.empty() && options.screenshot.empty())
        throw UsageError("--panel: needs --screenshot (the screen is shown in a picture)");
    return options;
}

std::string LaunchUsage() {
    std::ostringstream out;
    out << "usage: korvane [OPTION]...\n"
           "  Plays Korvane in a window; with no display (or --headless) the autoplay plays it.\n"
           "  The player's profile: "
        << PlayerProfileDirectory().string()
        << "\n"
           "  The autoplay's profile: "
        << AutoplayProfileDirectory().string() << "\n\noptions:\n";
    for (const Option& option : Options()) {
        std::string head = std::string("  ") + option.name;
        if (option.value) head += std::string(" ") + option.value;
        out << head;
        if (head.size() < HELP_COLUMN)
            out << std::string(HELP_COLUMN - head.size(), ' ');
        else
            out << "\n" << std::string(HELP_COLUMN, ' ');
        // Words wrapped to the terminal's customary width.
        std::istringstream words(option.help);
        std::size_t column = HELP_COLUMN;
        bool first = true;
        for (std::string word; words >> word; first = false) {
            if (!first && column + 1 + word.size() > LINE_WIDTH) {
                out << "\n" << std::string(HELP_COLUMN, ' ');
                column = HELP_COLUMN;
            } else if (!first) {
                out << ' ';
                ++column;
            }
            out << word;
            column += word.size();
        }
        out << "\n";
    }
    out << "\nexit status: 0 done, 1 a failure (a profile that cannot be written, a failed "
           "save),\n2 a bad command line, 128+N stopped by signal N (progress saved)\n";
    return out.str();
}

}  // namespace Korvane::Launch
