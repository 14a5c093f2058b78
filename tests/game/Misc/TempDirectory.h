/*
 * Ties a folder on disk to an object's lifetime: the constructor makes it, Write and Read work on
 * paths inside it, and the destructor clears it away.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace KorvaneTests {

class TempDirectory {
public:
    TempDirectory() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() /
                ("korvane-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        // With an error_code, remove_all reports a failure instead of throwing, and a throw from a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Writes `text` to `relative` (creating folders) and returns the full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view text) const {
        std::filesystem::path full = _path / relative;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    std::string Read(const std::filesystem::path& relative) const {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(_path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _path;
};

}  // namespace KorvaneTests
