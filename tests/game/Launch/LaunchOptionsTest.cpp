/*
 * Checks how a list of command-line words becomes a LaunchOptions value or a UsageError, and how
 * the files of a profile directory are moved into its "previous" folder. The parsing tests go
 * through two helpers: one fixes the working directory so that relative paths have a known result,
 * the other turns a refusal into text. Accepted command lines are compared field by field, refused
 * ones by the start of their message. The profile tests that move files do so in a temporary
 * directory, and their steps build on each other.
 */
#include "game/Launch/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "game/Launch/Profile.h"
#include "support/TestRuntime.h"

using namespace Korvane::Launch;

namespace {

// Relative paths resolve against this fixed directory, so the expected values don't depend on
// where the tests are run.
const std::filesystem::path CWD = "/home/player/games";

LaunchOptions Parse(std::vector<std::string> args) {
    return ParseLaunchOptions(args, CWD);
}

// A command line that is wrongly accepted yields "(accepted)", which matches no expected message,
// so the failure shows what happened. Exceptions other than UsageError pass through and fail the
// test.
std::string ErrorOf(std::vector<std::string> args) {
    try {
        Parse(std::move(args));
    } catch (const UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(LaunchOptions, ReadsEveryOptionWithDefaultsForTheRest) {
    LaunchOptions defaults = Parse({});
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.levels, 10);
    EXPECT_EQ(defaults.seed, 1u);
    EXPECT_TRUE(defaults.dataDirectory.empty());
    EXPECT_FALSE(defaults.IsAutoplay());

    LaunchOptions o = Parse(
        {"--headless", "--levels", "30", "--seed=7", "--data-dir", "runs/a", "--fresh", "--json"});
    // seedGiven tells a given seed from the default, which the value alone can't do: --seed=1
    // would look the same as no --seed.
    EXPECT_TRUE(o.headless && o.fresh && o.json && o.seedGiven);
    EXPECT_EQ(o.levels, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDirectory, CWD / "runs/a");  // from where the command was run
    EXPECT_TRUE(o.IsAutoplay());

    LaunchOptions shot = Parse(
        {"--screenshot", "../shot.png", "--frames", "900", "--width", "400", "--fixed-dt", "0.02"});
    // The ".." must be folded away: paths compare element by element, so
    // /home/player/games/../shot.png would not equal this one.
    EXPECT_EQ(shot.screenshot, "/home/player/shot.png");
    EXPECT_EQ(shot.frames, 900u);
    EXPECT_EQ(shot.width, 400);
    EXPECT_FLOAT_EQ(shot.fixedDt, 0.02f);
    // Neither --headless nor --autoplay is given here, so autoplay has to follow from the other
    // options.
    EXPECT_TRUE(shot.IsAutoplay());
    EXPECT_EQ(Parse({"--data-dir", "/abs"}).dataDirectory, "/abs");

    LaunchOptions bench =
        Parse({"--scene", "benchmark", "--headless", "--seconds", "2.5", "--quality", "low"});
    EXPECT_EQ(bench.scene, "benchmark");
    EXPECT_DOUBLE_EQ(bench.seconds, 2.5);
    EXPECT_EQ(bench.quality, "low");
    EXPECT_TRUE(Parse({"-h"}).help);
}

TEST(LaunchOptions, TheBalanceLabTakesItsSeedsLevelsWorkersAndFolders) {
    LaunchOptions defaults = Parse({"--balance"});
    EXPECT_TRUE(defaults.balance);
    EXPECT_EQ(defaults.firstSeed, 1u);
    EXPECT_EQ(defaults.lastSeed, 200u);
    // The default depends on the mode: 90 levels with --balance, 10 without it.
    EXPECT_EQ(defaults.levels, 90);
    EXPECT_EQ(defaults.out, CWD / "balance");
    LaunchOptions shard = Parse({"--balance", "--seed-range", "201..400", "--levels", "30",
                                 "--jobs", "8", "--out", "sweep/b"});
    EXPECT_EQ(shard.firstSeed, 201u);
    EXPECT_EQ(shard.lastSeed, 400u);
    EXPECT_EQ(shard.levels, 30);
    EXPECT_EQ(shard.jobs, 8);
    EXPECT_EQ(shard.out, CWD / "sweep/b");
    // --merge takes several values, up to the next option: "a" and "/runs/b" are collected, and
    // --out ends the list. Only the relative one gets the working directory in front.
    LaunchOptions merge = Parse({"--balance", "--merge", "a", "/runs/b", "--out", "all"});
    EXPECT_EQ(merge.merge, (std::vector<std::filesystem::path>{CWD / "a", "/runs/b"}));
    EXPECT_EQ(merge.out, CWD / "all");

    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--seeds", "5"}, "--seeds: needs --balance"},
        {{"--headless", "--merge", "a"}, "--merge: needs --balance"},
        {{"--balance", "--seeds", "5", "--seed-range", "1..5"}, "--seeds and --seed-range"},
        {{"--balance", "--seed-range", "9..2"}, "--seed-range: the last seed is below the first"},
        {{"--balance", "--seed-range", "7"}, "--seed-range: expected A..B: 7"},
        {{"--balance", "--headless"}, "--balance: plays its own seeds headless"},
        {{"--balance", "--data-dir", "p"}, "--balance: plays its own seeds headless"},
    };
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and a table entry may leave out the end of a message.
    for (const auto& [args, message] : refused)
        EXPECT_EQ(ErrorOf(args).rfind(message, 0), 0u) << ErrorOf(args);
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithWhatIsWrong) {
    // Near pairs are kept apart here: an empty value is "not a number" while an absent one "needs
    // a value", and "-5" after --seed is read as its value, not as an option. 99999999999999999999
    // is above the largest 64-bit number, 18446744073709551615, and must be refused rather than
    // wrap round.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--levels", "abc"}, "--levels: not a number: abc"},
        {{"--levels", "1.5"}, "--levels: not a whole number: 1.5"},
        {{"--levels", "0"}, "--levels: must be 1..100000: 0"},
        {{"--levels", ""}, "--levels: not a number: "},
        {{"--levels"}, "--levels: needs a value (N)"},
        {{"--seed", "-5"}, "--seed: must be 0..18446744073709551615: -5"},
        {{"--seed", "99999999999999999999"}, "--seed: must be 0..18446744073709551615"},
        {{"--frames", "0"}, "--frames: must be 1..100000000: 0"},
        {{"--fixed-dt", "2"}, "--fixed-dt: must lie in"},
        {{"--data-dir", ""}, "--data-dir: the path is empty"},
        {{"--screenshot="}, "--screenshot: the path is empty"},
        {{"--scene", "menu"}, "--scene: expected battle or benchmark: menu"},
        {{"--quality", "ultra"}, "--quality: expected none, low, medium or high: ultra"},
        {{"--levles", "3"}, "unknown option: --levles"},
        {{"-x"}, "unknown option: -x"},
        {{"--headless", "30"}, "unexpected argument: 30"},
        {{"--fresh=yes"}, "--fresh: takes no value"},
        {{"--panel", "victory", "--frames", "5"}, "--panel: needs --screenshot"},
    };
    for (const auto& [args, message] : cases)
        EXPECT_EQ(ErrorOf(args).rfind(message, 0), 0u) << ErrorOf(args);
}

TEST(LaunchOptions, TheUsageNamesEveryOptionWithItsDefaultAndBothProfiles) {
    // Help texts wrap: compare with the whitespace runs made single blanks.
    std::string usage;
    // A blank is added only if the text so far is not empty and doesn't end in one, so "a\n   b"
    // becomes "a b". The cast is needed because std::isspace is undefined for negative char
    // values.
    for (char c : LaunchUsage())
        if (!std::isspace(static_cast<unsigned char>(c)) || (!usage.empty() && usage.back() != ' '))
            usage += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    for (const char* option : {"--help", "--headless", "--autoplay", "--levels N", "--seed S",
                               "--data-dir DIR", "--fresh", "--json", "--screenshot FILE.png",
                               "--frames N", "--fixed-dt SECONDS", "--width W", "--height H",
                               "--scene NAME", "--seconds S", "--speedup-every S", "--quality Q"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find("(1..100000; default 10)"), std::string::npos);
    EXPECT_NE(usage.find(AutoplayProfileDirectory().string()), std::string::npos);
    EXPECT_NE(usage.find(PlayerProfileDirectory().string()), std::string::npos);
}

// The two directories are siblings under one parent, so neither lies inside the other.
TEST(Profile, TheAutoplaysProfileIsNotThePlayers) {
    EXPECT_NE(AutoplayProfileDirectory(), PlayerProfileDirectory());
    EXPECT_EQ(AutoplayProfileDirectory().parent_path(), PlayerProfileDirectory().parent_path());
}

TEST(Profile, AFreshStartKeepsThePreviousProfileAsideAndTouchesNothingElse) {
    Testing::TempDir dir;
    EXPECT_FALSE(KeepProfileAside(dir.Path()));  // nothing to keep
    // Each file holds its own name as text. The temporary stream closes at the end of the
    // statement, so the content is written out before the move.
    for (const char* name : {"preferences.json", "preferences.json.bak", "UnitsData.json",
                             "analytics.jsonl", "notes.txt"})
        std::ofstream(dir.Path() / name) << name;
    auto previous = KeepProfileAside(dir.Path());
    ASSERT_TRUE(previous);
    EXPECT_EQ(*previous, dir.Path() / "previous");
    for (const char* name :
         {"preferences.json", "preferences.json.bak", "UnitsData.json", "analytics.jsonl"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
        EXPECT_TRUE(std::filesystem::exists(*previous / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "notes.txt"));
    // The next fresh start replaces what was kept with the newer profile.
    std::ofstream(dir.Path() / "preferences.json") << "newer";
    KeepProfileAside(dir.Path());
    std::ifstream kept(*previous / "preferences.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "newer");
    // The folder holds one profile, not a mix of two: the second profile had no UnitsData.json, so
    // the one kept by the first call must be gone as well.
    EXPECT_FALSE(std::filesystem::exists(*previous / "UnitsData.json"));
}
