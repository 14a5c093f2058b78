#pragma once
// The data directory of the web build: an in-memory folder mounted on the browser's IndexedDB
// (Emscripten's IDBFS), loaded before the game reads it and flushed after every save through a
// StorageSync (failed flushes are logged and retried).

#include <filesystem>
#include <functional>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class DataDirectory;

class WebStorage {
public:
    static constexpr int LOAD_ATTEMPTS = 3;

    /// Mounts `root` and loads what IndexedDB holds into it, then calls `ready(true)`. When loading
    /// keeps failing, `ready(false)` comes after a logged warning, and nothing is ever flushed: an
    /// empty folder must not overwrite progress that may still be stored.
    static void Load(const std::filesystem::path& root, std::function<void(bool loaded)> ready);
    /// Flushes after every change to `data`.
    static void Attach(DataDirectory& data);
    /// Loaded, flushes done, failures in a row, unflushed saves.
    static nlohmann::json Status();
};

}  // namespace Engine
