#include "engine/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"

namespace Engine {
using json = nlohmann::json;

// File layout: {"version": 1, "values": {"key": {"int": 3}, "other": {"float": 0.5}, ...}}.

KeyValueStore::KeyValueStore(Runtime& runtime) : _runtime(runtime) {
    Load();
    _focusToken = runtime.OnApplicationFocus.Add([this](bool hasFocus) {
        if (!hasFocus) Save();
    });
    _quitToken = runtime.OnQuit.Add([this] { Save(); });
}

KeyValueStore::~KeyValueStore() {
    _runtime.OnApplicationFocus.Remove(_focusToken);
    _runtime.OnQuit.Remove(_quitToken);
}

KeyValueStore& KeyValueStore::Current() {
    return Runtime::Current().Service<KeyValueStore>();
}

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

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), value);
    _dirty = true;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
    _dirty = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    _dirty = true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    _dirty = true;
}

void KeyValueStore::Save() {
    if (!_dirty) return;
    json values = json::object();
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
        if (const float* f = std::get_if<float>(&value)) values[key] = {{"float", *f}};
        if (const std::string* s = std::get_if<std::string>(&value)) values[key] = {{"string", *s}};
    }
    json root = {{"version", 1}, {"values", values}};
    try {
        _runtime.Data().WriteTextAtomic(kFileName, root.dump(2) + "\n");
        _dirty = false;
    } catch (const std::exception& e) {
        Log::Error(std::string("[KeyValueStore] save failed: ") + e.what());
    }
}

std::map<std::string, std::variant<int, float, std::string>, std::less<>> KeyValueStore::Parse(
    std::string_view text) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw DataError("not a JSON object");
    if (!root.contains("version") || root["version"] != 1)
        throw DataError("missing or unknown version");
    if (!root.contains("values") || !root["values"].is_object()) throw DataError("missing values");
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, entry] : root["values"].items()) {
        if (!entry.is_object() || entry.size() != 1) throw DataError("bad entry " + key);
        if (entry.contains("int") && entry["int"].is_number_integer())
            values.emplace(key, entry["int"].get<int>());
        else if (entry.contains("float") && entry["float"].is_number())
            values.emplace(key, entry["float"].get<float>());
        else if (entry.contains("string") && entry["string"].is_string())
            values.emplace(key, entry["string"].get<std::string>());
        else
            throw DataError("bad entry " + key);
    }
    return values;
}

void KeyValueStore::Load() {
    std::optional<std::string> text = _runtime.Data().ReadText(kFileName);
    if (!text) return;
    try {
        _values = Parse(*text);
    } catch (const std::exception& e) {
        // Keep the damaged file for inspection and start from defaults.
        _values.clear();
        std::string aside;
        try {
            aside = _runtime.Data().MoveAside(kFileName);
        } catch (const std::exception&) {
            aside = "(could not move it)";
        }
        Log::Warning(std::string("[KeyValueStore] damaged preferences file (") + e.what() +
                     "), kept as " + aside + "; starting from defaults");
    }
}

}  // namespace Engine
