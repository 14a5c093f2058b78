// The korvane executable: the game headless (autoplay) or the crowd benchmark scene.

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Autoplay/AutoplayRunner.h"
#include "game/Benchmark/HeadlessBenchmark.h"

namespace {

void Usage() {
    std::puts(
        "usage: korvane [--headless] [--levels N] [--seed S] [--data-dir DIR] [--fresh] [--json]\n"
        "       korvane --scene benchmark --headless [--seconds S]");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            Usage();
            return 0;
        }
    }
    try {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--scene" && args[i + 1] == "benchmark")
                return Korvane::Benchmark::RunHeadlessBenchmark(
                    Korvane::Benchmark::ParseBenchmarkArgs(argc, argv));
        Korvane::Autoplay::AutoplayOptions options = Korvane::Autoplay::ParseAutoplayArgs(args);
        std::cout << "korvane: no window in this build yet; playing headless with the autoplay\n";
        Korvane::Autoplay::RunAutoplay(options, std::cout);
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        Usage();
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    }
}
