#pragma once
// Persistent preferences: ints, floats and strings by key, in one file of the data directory.

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Event.h"
#include "engine/platform/Runtime.h"

namespace Engine {

class KeyValueStore final : public RuntimeService {
public:
    static constexpr const char* kFileName = "preferences.json";

    /// Loads the file now; saves on focus loss and on quit.
    explicit KeyValueStore(Runtime& runtime);
    ~KeyValueStore() override;

    /// The store of the current runtime.
    static KeyValueStore& Current();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the file atomically if anything changed since the last save.
    void Save();

    /// Parses the file's text; throws DataError on anything that is not a valid store.
    static std::map<std::string, std::variant<int, float, std::string>, std::less<>> Parse(
        std::string_view text);

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    Runtime& _runtime;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    EventToken _focusToken;
    EventToken _quitToken;
};

}  // namespace Engine
