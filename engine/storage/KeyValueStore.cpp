/*
 * Keeps typed preferences in a map, answers reads from it, and writes the whole map out as one
 * JSON text. A setter that changes something marks the store dirty and posts one flush to the main
 * thread, which calls Save(). Focus loss and quit call Save() as well, which is harmless because
 * it returns at once when nothing is dirty. The dirty flag falls only after a successful write, so
 * a failed save stays pending and a delayed retry picks it up.
 */
#include "engine/storage/KeyValueStore.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/time/DelayedAction.h"

namespace Engine {
using json = nlohmann::json;

// File layout: {"version": 1, "values": {"key": {"int": 3}, "other": {"float": 0.5}, ...}}.

KeyValueStore::KeyValueStore(Runtime& runtime)
    : _runtime(runtime), _file(runtime.Data(), kFileName) {
    Load();
    _focusToken = runtime.OnApplicationFocus.Add([this](bool hasFocus) {
        if (!hasFocus) Save();
    });
    // Save() logs only the first failure of a streak, so one that began earlier would pass
    // unmentioned here; this line reports that the data is still unsaved at the end.
    _quitToken = runtime.OnQuit.Add([this] {
        Save();
        if (_saveFailure)
            Log::Error("[KeyValueStore] the preferences could not be saved: " + *_saveFailure);
    });
}

// Both handlers capture this, so they must be removed before the members they use are destroyed.
KeyValueStore::~KeyValueStore() {
    _runtime.OnApplicationFocus.Remove(_focusToken);
    _runtime.OnQuit.Remove(_quitToken);
}

KeyValueStore& KeyValueStore::Current() {
    return Runtime::Current().Service<KeyValueStore>();
}

// No conversion between kinds: a key stored as the float 3.0 reads as absent here and yields the
// default.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

// The out-of-range value stays in the map; only this read is replaced. With a stored 150, a range
// of 0..100 and a default of 80, the caller gets 80. The default must lie inside the range itself,
// because for an absent key it goes through the same check.
int KeyValueStore::GetInt(std::string_view key, int defaultValue, IntRange range) const {
    int value = GetInt(key, defaultValue);
    if (range.Contains(value)) return value;
    ReportOutOfRange(key, std::to_string(value) + " is outside " + std::to_string(range.min) +
                              ".." + std::to_string(range.max));
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue, FloatRange range) const {
    float value = GetFloat(key, defaultValue);
    if (range.Contains(value)) return value;  // false for NaN too
    ReportOutOfRange(key, std::to_string(value) + " is outside " + std::to_string(range.min) +
                              ".." + std::to_string(range.max));
    return defaultValue;
}

void KeyValueStore::ReportOutOfRange(std::string_view key, const std::string& value) const {
    // emplace reports false for a key already in the set, which silences repeated reads. Set()
    // takes the key out again, so a newly stored bad value is logged afresh.
    if (!_reportedKeys.emplace(key).second) return;
    Log::Warning("[KeyValueStore] stored " + std::string(key) + " " + value +
                 "; using its default");
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    // Storing an equal value costs no write. The comparison covers the kind too, so replacing the
    // int 1 with the float 1.0 counts as a change.
    if (it != _values.end() && it->second == value) return;
    _values.insert_or_assign(std::string(key), std::move(value));
    _reportedKeys.erase(std::string(key));
    MarkDirty();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// Deleting a missing key leaves the store clean, so no write follows.
void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        MarkDirty();
    }
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    _reportedKeys.clear();
    MarkDirty();
}

// Progress is written as it is made: a killed game keeps everything up to its last frame.
void KeyValueStore::MarkDirty() {
    _dirty = true;
    // Ten changes before the queue runs post one flush, and that flush writes the final state of
    // all ten.
    if (_flushPosted) return;
    _flushPosted = true;
    _runtime.MainThread().Post([this] {
        // Lowered before saving, so the next change can post a flush of its own whatever the
        // outcome of this one.
        _flushPosted = false;
        Save();
    });
}

void KeyValueStore::Save() {
    if (!_dirty) return;
    json values = json::object();
    for (const auto& [key, value] : _values) {
        // Each value becomes an object with one member whose name is its kind, which is how
        // Parse() knows which alternative of the variant to rebuild.
        if (const int* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
        if (const float* f = std::get_if<float>(&value)) values[key] = {{"float", *f}};
        if (const std::string* s = std::get_if<std::string>(&value)) values[key] = {{"string", *s}};
    }
    json root = {{"version", 1}, {"values", values}};
    const std::string text = root.dump(2) + "\n";
    std::string failure;
    // A second attempt rides out a passing fault (an interrupted call, a full disk being freed).
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            _file.Save(text);
            // Reached only when the write did not throw; otherwise the changes stay marked for the
            // next attempt.
            _dirty = false;
            if (_saveFailure) Log::Info("[KeyValueStore] the preferences are saved again");
            _saveFailure.reset();
            return;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Tested before the new reason is stored, so a long streak of failures logs one error rather
    // than one every two seconds.
    if (!_saveFailure)
        Log::Error("[KeyValueStore] cannot save the preferences: " + failure + "; retrying");
    _saveFailure = failure;
    ScheduleRetry();
}

void KeyValueStore::ScheduleRetry() {
    // At most one retry is outstanding, however many saves fail meanwhile, and none is started
    // once quitting has been requested.
    if (_retryPending || _runtime.QuitRequested()) return;
    _retryPending = true;
    ExecuteAfterDelay(SAVE_RETRY_SECONDS, [this] {
        // Must be cleared before Save(): if that fails again it calls ScheduleRetry(), which would
        // otherwise return early and end the chain of retries.
        _retryPending = false;
        Save();
    });
}

std::map<std::string, std::variant<int, float, std::string>, std::less<>> KeyValueStore::Parse(
    std::string_view text, std::vector<std::string>* dropped) {
    // The false argument turns off parse exceptions; malformed text comes back as a discarded
    // value and is reported as a DataError below.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw DataError("not a JSON object");
    if (!root.contains("version") || root["version"] != 1)
        throw DataError("missing or unknown version");
    if (!root.contains("values") || !root["values"].is_object()) throw DataError("missing values");
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, entry] : root["values"].items()) {
        std::optional<Value> value;
        // An entry needs exactly one member, so {"int": 3, "float": 0.5} is ambiguous and gets
        // dropped.
        if (entry.is_object() && entry.size() == 1) {
            // The object's own iterator: a structured binding into items() would outlive its proxy.
            const auto first = entry.begin();
            const std::string& kind = first.key();
            const json& v = first.value();
            // The parser holds non-negative integers as unsigned, so each form is compared in its
            // own type: 2147483648 fails the first test and -2147483649 the second. A literal 3.0
            // is not an integer to the parser and is dropped.
            if (kind == "int" && v.is_number_integer()) {
                // Whole numbers past 32 bits would wrap into a different value.
                if (v.is_number_unsigned()
                        ? v.get<std::uint64_t>() <= INT_MAX
                        : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX)
                    value = static_cast<int>(v.get<std::int64_t>());
            } else if (kind == "float" && v.is_number()) {
                // Integers are accepted as well, so {"float": 1} loads as 1.0f.
                double d = v.get<double>();
                // The range is checked before the cast, since converting a double beyond the float
                // range is undefined; 1e39 is dropped here.
                if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) value = static_cast<float>(d);
            } else if (kind == "string" && v.is_string()) {
                value = v.get<std::string>();
            }
        }
        if (value)
            values.emplace(key, std::move(*value));
        else if (dropped)
            dropped->push_back(key + ": " + entry.dump());
    }
    return values;
}

void KeyValueStore::Load() {
    std::vector<std::string> dropped;
    auto result = _file.Load([&](const std::string& text) {
        // The callback may run for more than one text, so entries dropped from a rejected one must
        // not be reported against the one that is accepted.
        dropped.clear();
        _values = Parse(text, &dropped);
    });
    // With nothing usable on disk the store starts empty and the getters fall back to their
    // defaults.
    if (result == BackedUpFile::LoadResult::Damaged) _values.clear();
    // One bad entry costs only itself.
    for (const std::string& entry : dropped)
        Log::Warning("[KeyValueStore] dropped a bad entry of " + std::string(kFileName) + ": " +
                     entry);
    // A restored or cleaned file is written back soon, so it is whole again on disk.
    if (result == BackedUpFile::LoadResult::Restored || !dropped.empty()) MarkDirty();
}

}  // namespace Engine
