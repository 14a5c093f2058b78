#pragma once
// Persistent preferences: ints, floats and strings by key, in one file of the data directory.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Runtime.h"
#include "engine/storage/BackedUpFile.h"

namespace Engine {

/// The values a stored number may take; anything else reads as absent.
struct IntRange {
    int min;
    int max;
    bool Contains(int value) const { return value >= min && value <= max; }
};
struct FloatRange {
    float min;
    float max;
    bool Contains(float value) const { return value >= min && value <= max; }
};

class KeyValueStore final : public RuntimeService {
public:
    static constexpr const char* kFileName = "preferences.json";
    /// Seconds between attempts while saving fails.
    static constexpr float SAVE_RETRY_SECONDS = 2.0f;

    /// Loads the file now (restoring the last good generation when it is damaged). Changes are
    /// written at the end of the frame they were made in, and on focus loss and on quit.
    explicit KeyValueStore(Runtime& runtime);
    ~KeyValueStore() override;

    /// The store of the current runtime.
    static KeyValueStore& Current();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// A stored value outside `range` reads as absent (the default); each such key is logged
    /// once.
    int GetInt(std::string_view key, int defaultValue, IntRange range) const;
    float GetFloat(std::string_view key, float defaultValue, FloatRange range) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the file atomically if anything changed since the last save. A failure is logged
    /// as an error and retried every SAVE_RETRY_SECONDS until a save succeeds.
    void Save();
    /// Why the last save failed; empty once a save has succeeded.
    const std::optional<std::string>& SaveFailure() const { return _saveFailure; }

    /// Parses the file's text; throws DataError when it is not a store at all. Entries that are
    /// not valid (a misspelt kind, a wrong type, a number out of its type's range) are dropped,
    /// each described in `dropped` when given.
    static std::map<std::string, std::variant<int, float, std::string>, std::less<>> Parse(
        std::string_view text, std::vector<std::string>* dropped = nullptr);

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(std::string_view key, Value value);
    void MarkDirty();
    void ScheduleRetry();
    void ReportOutOfRange(std::string_view key, const std::string& value) const;

    Runtime& _runtime;
    BackedUpFile _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    bool _flushPosted = false;
    bool _retryPending = false;
    std::optional<std::string> _saveFailure;
    mutable std::set<std::string, std::less<>> _reportedKeys;
    EventToken _focusToken;
    EventToken _quitToken;
};

}  // namespace Engine
