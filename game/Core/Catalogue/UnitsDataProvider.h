#pragma once
// The unit catalogue at run time: progress loaded from and saved to the data directory, and the
// selected unit of each type kept in the preferences.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Misc/JsonFileWriter.h"

namespace Korvane::Core {

class UnitsDataProvider : public Engine::Component {
public:
    static constexpr const char* SELECTED_FORMAT = "Selected_{0}";
    static constexpr const char* FILE_NAME = "UnitsData";

    /// The catalogue in catalogue order (set by the scene assembly; the configurations outlive
    /// the scene).
    std::vector<UnitConfig*> UnitConfigs;

    /// Loads the selections and the saved progress; start-up calls it once, after the battle
    /// systems are wired.
    void Init();

    const std::vector<UnitConfig*>& Configs() const { return UnitConfigs; }
    /// Makes `config` the selected unit of its own type.
    void SelectUnit(UnitConfig& config);
    /// Deletes the saved file and every preference; the next scene load starts afresh.
    void ClearData();

    /// The first entry with `id`; an unknown id is an argument error.
    UnitConfig& GetUnitById(int id) const;
    /// The first entry with `id`, or null.
    UnitConfig* FindById(int id) const;
    /// The first entry of `type` opened by default; none is a set-up error.
    UnitConfig& GetDefaultUnitOfType(UnitType type) const;
    /// The current selection; before Init it is a set-up error.
    UnitConfig& GetSelectedUnitOfType(UnitType type) const;
    /// The sum of the levels of the unlocked entries of `type`.
    int GetLevelOfUnitType(UnitType type) const;
    std::vector<UnitConfig*> GetConfigsOfUnitType(UnitType type) const;
    /// True while a change has not reached the saved file yet.
    bool HasUnsavedProgress() const { return _isDirty; }

    /// Raised when a selection or any entry's data changes.
    Engine::Event<> OnUpdated;

    UnitsDataProvider() = default;
    UnitsDataProvider(const UnitsDataProvider& other);

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void LoadRecords();
    void InitEntry(UnitConfig& config, const UnitData& data);
    void CheckLockedSelections();
    void HandleEntryUpdated();
    void Save();
    void SaveSoon();
    void Unsubscribe();

    std::map<UnitType, UnitConfig*> _selectedUnits;
    std::optional<Misc::JsonFileWriter> _jsonWriter;
    std::vector<std::pair<UnitConfig*, Engine::EventToken>> _entryTokens;
    Engine::EventToken _unlockedToken;
    Engine::EventToken _quitToken;
    bool _isInitialised = false;
    bool _isCleared = false;
    bool _isDirty = false;
    bool _isSavePosted = false;
    bool _isSaveFailing = false;
};

}  // namespace Korvane::Core
