#pragma once
// The command line of a benchmark: flags and whole numbers within a range. A bad or unknown
// option ends the program with a message and the usage (status 2), before anything is measured.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace Bench {

class BenchOptions {
public:
    BenchOptions(const char* program, const char* usage, int argc, char** argv)
        : _program(program), _usage(usage), _args(argv + 1, argv + argc) {}

    /// True when `name` was given.
    bool Flag(std::string_view name) {
        for (auto it = _args.begin(); it != _args.end(); ++it)
            if (*it == name) {
                _args.erase(it);
                return true;
            }
        return false;
    }

    /// True when `name` is among the options not read yet.
    bool Has(std::string_view name) const {
        for (const std::string& arg : _args)
            if (arg == name) return true;
        return false;
    }

    /// The whole number after `name`, or `fallback` when `name` is absent.
    int Count(std::string_view name, int fallback, int min, int max) {
        std::vector<int> values = Counts(name, {fallback}, min, max);
        if (values.size() != 1) Fail(std::string(name) + ": expected one number");
        return values[0];
    }

    /// A comma-separated list of whole numbers after `name`.
    std::vector<int> Counts(std::string_view name, std::vector<int> fallback, int min, int max) {
        for (auto it = _args.begin(); it != _args.end(); ++it) {
            if (*it != name) continue;
            if (it + 1 == _args.end()) Fail(std::string(name) + ": a value is missing");
            std::string text = *(it + 1);
            _args.erase(it, it + 2);
            std::vector<int> values;
            std::size_t pos = 0;
            do {
                std::size_t comma = text.find(',', pos);
                values.push_back(Whole(name, text.substr(pos, comma - pos), min, max));
                pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
            } while (pos <= text.size());
            return values;
        }
        return fallback;
    }

    /// A comma-separated list of words after `name`, each one of `allowed`.
    std::vector<std::string> Words(std::string_view name, std::vector<std::string> fallback,
                                   const std::vector<std::string>& allowed) {
        for (auto it = _args.begin(); it != _args.end(); ++it) {
            if (*it != name) continue;
            if (it + 1 == _args.end()) Fail(std::string(name) + ": a value is missing");
            std::string text = *(it + 1);
            _args.erase(it, it + 2);
            std::vector<std::string> words;
            std::size_t pos = 0;
            do {
                std::size_t comma = text.find(',', pos);
                std::string word = text.substr(pos, comma - pos);
                bool known = false;
                for (const std::string& a : allowed)
                    known = known || a == word;
                if (!known) {
                    std::string choices;
                    for (const std::string& a : allowed)
                        choices += (choices.empty() ? "" : ", ") + a;
                    Fail(std::string(name) + ": unknown value '" + word + "' (one of " + choices +
                         ")");
                }
                words.push_back(word);
                pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
            } while (pos <= text.size());
            return words;
        }
        return fallback;
    }

    /// With --help: prints the usage and `details`, then ends the program (status 0).
    void Help(const char* details) {
        if (!Flag("--help")) return;
        std::printf("usage: %s\n%s", _usage, details);
        std::exit(0);
    }

    /// Call after the last option: anything left over is an error.
    void Finish() {
        if (!_args.empty()) Fail("unknown option: " + _args.front());
    }

    /// Ends the program with `message` and the usage (status 2).
    [[noreturn]] void Fail(const std::string& message) {
        std::fprintf(stderr, "%s: %s\nusage: %s\n", _program, message.c_str(), _usage);
        std::exit(2);
    }

private:
    int Whole(std::string_view name, const std::string& text, int min, int max) {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Fail(std::string(name) + ": not a whole number: " + text);
        if (value < min || value > max)
            Fail(std::string(name) + ": must be from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", got " + text);
        return value;
    }

    const char* _program;
    const char* _usage;
    std::vector<std::string> _args;
};

}  // namespace Bench
