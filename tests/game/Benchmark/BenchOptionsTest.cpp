/*
 * Feeds made-up command lines to BenchOptions and checks the values it returns or the message it
 * exits with. Line turns words into an argv, and the options object then reads from that storage.
 */
#include "bench/BenchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the words that argv points into, so it must outlive the options made from it, and words
// must not change once argv is filled. The first entry stands for the program name.
struct Line {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit Line(std::vector<std::string> w) : words(std::move(w)) {
        argv.push_back(const_cast<char*>("bench"));
        for (auto& word : words)
            argv.push_back(word.data());
    }
    Bench::BenchOptions Options() {
        return {"bench_x", "bench_x [--json] [--frames N]", static_cast<int>(argv.size()),
                argv.data()};
    }
};

// Finish comes last because an unknown word can be told apart only once the known options have
// been asked for.
void ParseAll(std::vector<std::string> words) {
    Line line(std::move(words));
    auto options = line.Options();
    options.Flag("--json");
    options.Count("--frames", 120, 1, 1000);
    options.Counts("--counts", {1}, 1, 100);
    options.Finish();
}

}  // namespace

TEST(BenchOptions, ReadsFlagsNumbersAndLists) {
    Line line({"--frames", "30", "--json", "--counts", "5,10"});
    auto options = line.Options();
    EXPECT_TRUE(options.Flag("--json"));
    EXPECT_EQ(options.Count("--frames", 120, 1, 1000), 30);
    EXPECT_EQ(options.Counts("--counts", {}, 1, 100), (std::vector<int>{5, 10}));
    EXPECT_EQ(options.Count("--warmup", 7, 0, 10), 7);
    options.Finish();
}

TEST(BenchOptionsDeathTest, RefusesBadValuesWithAMessageBeforeMeasuring) {
    struct Case {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--frames", "abc"}, "--frames: not a whole number: abc"},
        {{"--frames", "0"}, "--frames: must be from 1 to 1000, got 0"},
        {{"--frames", "12x"}, "--frames: not a whole number: 12x"},
        {{"--frames"}, "--frames: a value is missing"},
        {{"--counts", "5,,6"}, "--counts: not a whole number: "},
        {{"--fast"}, "unknown option: --fast"},
    };
    // Each case runs in a child process, so its exit with code 2 does not end the test program.
    for (const auto& c : cases)
        EXPECT_EXIT(ParseAll(c.words), ::testing::ExitedWithCode(2), c.message);
}
