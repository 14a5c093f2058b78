/*
 * Carries the game's data directory into the browser's IndexedDB and back through asynchronous
 * JavaScript calls that report to two exported C functions. Load resets the shared StorageState
 * and starts a mount, whose result reaches korvane_storage_loaded; that function either schedules
 * another try or hands the outcome to the ready callback. Afterwards each data change goes through
 * StorageSync, whose hook starts a flush, and korvane_storage_flushed tells it how the flush
 * ended.
 */
#include "engine/platform/WebStorage.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageSync.h"

namespace Engine {
namespace {

// clang-format off
EM_JS(void, korvane_storage_mount, (const char* root), {
    var path = UTF8ToString(root);
    var report = function(ok, error) {
        Module["ccall"]("korvane_storage_loaded", null, ["number", "string"], [ok, error]);
    };
    var describe = function(e) { return String((e && (e.message || e.name || e.code)) || e); };
    try {
        // A retry after a failed sync must not mount the same path twice, which Emscripten
        // refuses. The flag is set only once the mount succeeds, so a failed mount is tried again.
        if (!Module["korvaneStorageMounted"]) {
            FS.mkdirTree(path);
            FS.mount(IDBFS, {}, path);
            Module["korvaneStorageMounted"] = true;
        }
    } catch (e) {
        report(0, describe(e));
        return;
    }
    FS.syncfs(true, function(e) { report(e ? 0 : 1, e ? describe(e) : ""); });
});
EM_JS(void, korvane_storage_flush, (), {
    FS.syncfs(false, function(e) {
        var error = e ? String((e.message || e.name || e.code) || e) : "";
        Module["ccall"]("korvane_storage_flushed", null, ["number", "string"], [e ? 0 : 1, error]);
    });
});
// clang-format on

struct StorageState {
    std::string root;
    std::function<void(bool)> ready;
    int attempts = 0;
    bool loaded = false;
    std::unique_ptr<StorageSync> sync;
};

StorageState& StorageStateOf() {
    static StorageState state;
    return state;
}

void RetryStorageFlush(void*) {
    if (StorageStateOf().sync) StorageStateOf().sync->RetryDue();
}

void MountStorage(void*) {
    ++StorageStateOf().attempts;
    korvane_storage_mount(StorageStateOf().root.c_str());
}

}  // namespace

void WebStorage::Load(const std::filesystem::path& root, std::function<void(bool)> ready) {
    StorageState& state = StorageStateOf();
    state.root = root.string();
    state.ready = std::move(ready);
    state.attempts = 0;
    state.sync = std::make_unique<StorageSync>(StorageSync::Hooks{
        [] { korvane_storage_flush(); },
        [](int delayMs) { emscripten_set_timeout(RetryStorageFlush, delayMs, nullptr); }});
    // Comes last because a mount that throws reports back before this call returns, and the
    // handler needs the state above to be set.
    MountStorage(nullptr);
}

void WebStorage::Attach(DataDirectory& data) {
    data.SetChangeListener([] {
        // Changes made before loading succeeds are not queued for later. Once `loaded` is true
        // `sync` exists, since Load creates it before mounting.
        if (StorageStateOf().loaded) StorageStateOf().sync->Request();
    });
}

nlohmann::json WebStorage::Status() {
    const StorageState& state = StorageStateOf();
    nlohmann::json status = {{"loaded", state.loaded}};
    if (state.sync) {
        status["flushed"] = state.sync->Flushed();
        status["failuresInARow"] = state.sync->FailuresInARow();
        status["unflushed"] = state.sync->Unflushed();
    }
    return status;
}

}  // namespace Engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void korvane_storage_loaded(int ok, const char* error) {
    Engine::StorageState& state = Engine::StorageStateOf();
    if (!ok && state.attempts < Engine::WebStorage::LOAD_ATTEMPTS) {
        Engine::Log::Warning(Engine::Format(
            "[Storage] could not load saved data ({0}); trying again", error ? error : ""));
        // Waits longer after each failure: 300 ms after the first, 600 ms after the second. With
        // three attempts allowed, the third failure falls through to the final report.
        emscripten_set_timeout(Engine::MountStorage, 300.0 * state.attempts, nullptr);
        return;
    }
    state.loaded = ok != 0;
    if (!ok)
        Engine::Log::Warning(Engine::Format(
            "[Storage] could not load saved data ({0}); this session's progress will not be kept",
            error ? error : ""));
    // The callback is moved out before it runs, so one that calls Load again can store a new
    // callback without replacing the function being executed.
    if (auto ready = std::move(state.ready)) ready(state.loaded);
}

EMSCRIPTEN_KEEPALIVE void korvane_storage_flushed(int ok, const char* error) {
    if (auto& sync = Engine::StorageStateOf().sync) sync->Finished(ok != 0, error ? error : "");
}

}  // extern "C"
