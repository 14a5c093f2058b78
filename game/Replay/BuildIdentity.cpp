/*
 * Produces two strings that identify what a run was made with: the build's name and a hash over
 * the authored files. The hash is one running FNV-1a value, fed file by file and cached per
 * directory for the life of the process.
 */
#include "game/Replay/BuildIdentity.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "game/Core/Config/ConfigReader.h"
#include "game/Replay/ReplayFile.h"

#ifndef KORVANE_BUILD_COMMIT
#define KORVANE_BUILD_COMMIT "unknown"
#endif

namespace Korvane::Replay {

namespace fs = std::filesystem;

std::string BuildName() {
#ifdef NDEBUG
    constexpr const char* TYPE = "release";
#else
    constexpr const char* TYPE = "debug";
#endif
    return std::string(KORVANE_BUILD_COMMIT) + " " + TYPE;
}

std::string AuthoredDataHash(const fs::path& assetsDirectory) {
    static std::mutex mutex;
    static std::map<fs::path, std::string> known;
    // Held during the whole computation, so a second caller waits and then finds the finished
    // entry.
    std::lock_guard lock(mutex);
    if (auto it = known.find(assetsDirectory); it != known.end()) return it->second;
    std::vector<fs::path> files;
    for (const char* folder : {"config", "levels"}) {
        std::error_code ec;
        // A folder that cannot be opened sets ec and contributes no files.
        for (fs::recursive_directory_iterator it(assetsDirectory / folder, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    // Directory iteration has no specified order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv1a("");
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The relative path keeps the hash independent of where the assets lie; the trailing zero
        // byte separates fields, so "ab" then "c" differs from "a" then "bc".
        hash = Fnv1a(fs::relative(file, assetsDirectory).generic_string() + '\0', hash);
        hash = Fnv1a(text.str() + '\0', hash);
    }
    return known[assetsDirectory] = HashText(hash);
}

std::string AuthoredDataHash() {
    return AuthoredDataHash(Core::ConfigReader::DefaultAssetsDirectory());
}

}  // namespace Korvane::Replay
