/*
 * Turns the command line into a LaunchOptions record and builds the usage text from the same
 * table. Options() holds an entry per option with its name, placeholder, help and a function that
 * checks the value and stores it. ParseLaunchOptions walks the arguments from left to right, looks
 * names up with Find and calls that function. Rules that span several options are tested after the
 * loop, so the order of options on the command line does not affect them. Bad input ends in a
 * UsageError.
 */
#include "game/Launch/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <tuple>

#include "game/Launch/Profile.h"
#include "game/Scenes/Panels/PanelGallery.h"

namespace Korvane::Launch {
namespace {

namespace fs = std::filesystem;

// Column at which the help text starts. With LINE_WIDTH it leaves 80 - 24 = 56 characters of help
// per line.
constexpr std::size_t HELP_COLUMN = 24;
constexpr std::size_t LINE_WIDTH = 80;

// One row of the option table, used both for parsing and for the usage, so the two cannot list
// different options.
struct Option {
    const char* name;
    /// The value's placeholder in the usage; null for a flag.
    const char* value;
    // Owned text rather than a literal, because the help of --panel is put together at run time
    // from the gallery's names.
    std::string help;
    // Checks the value and writes it into the options, or throws UsageError. A flag gets an empty
    // value; cwd is the base for relative paths.
    std::function<void(LaunchOptions&, const std::string& value, const fs::path& cwd)> apply;
    /// The value may be followed by more values (up to the next option).
    bool many = false;
};

// Parses a whole number in min..max, both ends included. The entire text must be consumed, so "7x"
// fails although it begins with a digit.
template <typename T>
T WholeNumber(const std::string& option, const std::string& text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    bool whole = !text.empty() && error == std::errc() && stop == end;
    if (!whole) {
        // The number is already refused here; reading it again as a double only picks the clearest
        // message. For --levels, "200000000000" overflows int and is reported as out of range,
        // "2.5" as not a whole number, and "abc" as not a number. A negative seed such as "-1"
        // does not parse as unsigned, so it also gets the range message.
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

// Accepts fractions and exponents, such as "0.5" or "1e3", with both bounds included. The eof test
// refuses trailing text, so "5s" is not a number.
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

// Relative paths are resolved against the cwd passed in, not the process's own directory.
// Normalising works on the text alone and does not look at the disk: "../out" under /work/run
// becomes /work/out.
fs::path Path(const std::string& option, const std::string& text, const fs::path& cwd) {
    if (text.empty()) throw UsageError(option + ": the path is empty");
    fs::path path(text);
    return (path.is_absolute() ? path : cwd / path).lexically_normal();
}

// "A..B": seeds A to B inclusive.
std::pair<std::uint64_t, std::uint64_t> SeedRange(const std::string& text) {
    // Splits at the first "..": in "5..9" it is found at 1, so the parts are "5" and, from
    // position 3, "9". A missing side is an empty text, which WholeNumber refuses. Equal ends are
    // valid and mean one seed.
    const auto dots = text.find("..");
    if (dots == std::string::npos) throw UsageError("--seed-range: expected A..B: " + text);
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    auto first = WholeNumber<std::uint64_t>("--seed-range", text.substr(0, dots), 0, MAX);
    auto last = WholeNumber<std::uint64_t>("--seed-range", text.substr(dots + 2), 0, MAX);
    if (last < first) throw UsageError("--seed-range: the last seed is below the first: " + text);
    return {first, last};
}

// Declared ahead because the --panel entry in Options() calls it while the table is being built.
std::string PanelNames();

// One line per option: adding an option is adding a line here and a field to LaunchOptions.
const std::vector<Option>& Options() {
    using O = LaunchOptions;
    using S = const std::string&;
    using P = const fs::path&;
    // Built once, on the first call, and constant from then on, so the pointers that Find returns
    // stay valid. The order of the entries is also their order in the usage.
    static const std::vector<Option> options = {
        {"--help", nullptr, "show this text and exit", [](O& o, S, P) { o.help = true; }},
        {"--headless", nullptr,
         "play without a window: the autoplay plays --levels levels and reports each",
         [](O& o, S, P) { o.headless = true; }},
        {"--autoplay", nullptr, "the autoplay plays in the window",
         [](O& o, S, P) { o.autoplay = true; }},
        {"--levels", "N",
         "levels the headless autoplay plays (1..100000; default 10); with --balance the level "
         "each seed plays until it has won (default 90)",
         [](O& o, S v, P) {
             o.levels = WholeNumber<int>("--levels", v, 1, 100000);
             // Records that the value was typed, since --levels 10 equals the usual default but
             // must not be replaced by the 90 of --balance.
             o.levelsGiven = true;
         }},
        {"--seed", "S",
         "seed of the random choices, a whole number (default 1), so a run can be repeated",
         [](O& o, S v, P) {
             o.seed = WholeNumber<std::uint64_t>("--seed", v, 0,
                                                 std::numeric_limits<std::uint64_t>::max());
             // Lets CheckBalanceOptions refuse --seed even when the value typed is the default.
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
             // The gallery reports an unknown name as std::invalid_argument; it is turned into a
             // UsageError here so that it counts as a command line error like the others.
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
             // The lower bound is above zero, so a fixed step always has a positive length.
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
        {"--balance", nullptr,
         "the balance lab: the autoplay from fresh profiles over many seeds on every core, "
         "written to --out as levels.jsonl, summary.json and report.html",
         [](O& o, S, P) { o.balance = true; }},
        {"--seeds", "N", "balance: seeds 1..N (default 200)",
         [](O& o, S v, P) {
             // Sets both ends, so --seeds 50 means the same as --seed-range 1..50.
             o.firstSeed = 1;
             o.lastSeed = WholeNumber<std::uint64_t>("--seeds", v, 1, 1000000);
         }},
        {"--seed-range", "A..B", "balance: seeds A to B, one shard of a sweep (see --merge)",
         [](O& o, S v, P) { std::tie(o.firstSeed, o.lastSeed) = SeedRange(v); }},
        {"--max-attempts", "N", "balance: attempts a seed may make in all (default 3 per level)",
         [](O& o, S v, P) { o.maxAttempts = WholeNumber<int>("--max-attempts", v, 1, 1000000); }},
        {"--jobs", "J", "balance: worker processes (default: one per core)",
         [](O& o, S v, P) { o.jobs = WholeNumber<int>("--jobs", v, 1, 4096); }},
        {"--out", "DIR", "balance: the folder written (default balance/ here)",
         [](O& o, S v, P cwd) { o.out = Path("--out", v, cwd); }},
        {"--merge", "DIR...",
         "balance: merge the folders of several shards into --out instead of playing",
         [](O& o, S v, P cwd) { o.merge.push_back(Path("--merge", v, cwd)); }, true},
        {"--replay", "FILE",
         "play a recorded level back from its file (a profile's replays/ folder) and say "
         "whether it ended as recorded: status 0 when it did, 3 when not",
         [](O& o, S v, P cwd) { o.replay = Path("--replay", v, cwd); }},
        {"--force", nullptr, "with --replay: play a file of another build or authored data",
         [](O& o, S, P) { o.force = true; }},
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

// The balance options mean nothing without --balance; --seeds and --seed-range exclude each other.
void CheckBalanceOptions(const std::vector<std::string>& args, LaunchOptions& options,
                         const fs::path& cwd) {
    // Searches the raw arguments, because a parsed field does not tell a typed value from a
    // default. The name must match whole or be followed by "=", so "--seeds=5" counts for --seeds,
    // while "--seed-range=1..5" does not.
    auto given = [&](const char* name) {
        for (const std::string& arg : args)
            if (arg == name || arg.rfind(std::string(name) + "=", 0) == 0) return true;
        return false;
    };
    if (!options.balance) {
        for (const char* name :
             {"--seeds", "--seed-range", "--max-attempts", "--jobs", "--out", "--merge"})
            if (given(name)) throw UsageError(std::string(name) + ": needs --balance");
        return;
    }
    if (given("--seeds") && given("--seed-range"))
        throw UsageError("--seeds and --seed-range: give one of the two");
    // Each of these picks another mode, seed, scene, profile or output form, which conflicts with
    // a sweep over many seeds, so the combination is refused rather than partly ignored.
    if (options.headless || options.autoplay || !options.screenshot.empty() || options.seedGiven ||
        options.scene != "battle" || !options.dataDirectory.empty() || options.fresh ||
        options.json)
        throw UsageError("--balance: plays its own seeds headless; drop the other mode options");
    // These defaults depend on --balance and can only be filled in once all arguments have been
    // read.
    if (!options.levelsGiven) options.levels = 90;
    if (options.out.empty()) options.out = (cwd / "balance").lexically_normal();
}

// Matches the full name only; abbreviations are not accepted. Returns null for an unknown name,
// and the caller chooses the message.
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
        // Splits "--name=value" at the first "=", so "--out=a=b" gives the value "a=b". Arguments
        // that do not begin with "--" are left whole.
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            // Kept apart from the text because the value may be empty: "--json=" must still be
            // refused as a flag with a value.
            hasInlineValue = true;
        }
        const Option* option = Find(name);
        if (!option) {
            // The messages quote args[i] rather than name, so the user sees what was typed,
            // including any "=value" part.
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
                // The next argument is taken as the value even if it begins with "-", so "--seed
                // -1" is reported as a bad number and not as an unknown option. Advancing i keeps
                // it from being read again as an option.
                value = args[++i];
            }
        } else if (hasInlineValue) {
            throw UsageError(name + ": takes no value");
        }
        // Runs in command line order, so for options that hold a single value the last one given
        // wins, while --merge adds to its list.
        option->apply(options, value, workingDirectory);
        // With "--merge a b --out c" the first value a is already applied; this loop takes b and
        // stops at --out because of its dash.
        while (option->many && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
            option->apply(options, args[++i], workingDirectory);
    }
    // Without a picture to show it in, the screen would be dropped for a headless run.
    if (!options.panel.empty() && options.screenshot.empty())
        throw UsageError("--panel: needs --screenshot (the screen is shown in a picture)");
    CheckBalanceOptions(args, options, workingDirectory);
    return options;
}

// Builds the whole text as a string and leaves the printing to the caller. The profile folders are
// asked for on each call, so the text names the actual paths.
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
        // "  --seed S" has 10 characters and gets 14 spaces. A head of 24 or more would leave no
        // gap, so its help would start on the next line.
        if (head.size() < HELP_COLUMN)
            out << std::string(HELP_COLUMN - head.size(), ' ');
        else
            out << "\n" << std::string(HELP_COLUMN, ' ');
        // Words wrapped to the terminal's customary width.
        std::istringstream words(option.help);
        // Counts the characters already on the line, indent included, and has to be updated with
        // everything written below.
        std::size_t column = HELP_COLUMN;
        bool first = true;
        for (std::string word; words >> word; first = false) {
            // The 1 is the space before the word. From column 70 a word of 9 letters ends exactly
            // at 80 and stays; one of 10 moves to the next line. The first word never breaks,
            // which avoids an empty line.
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
