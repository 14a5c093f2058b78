/*
 * Keeps each unit's level and unlock state in a JSON file and the selected unit of each type in
 * the key-value store. Init must run first: it restores the selections, applies the saved records,
 * then subscribes to unlocks and quit. From then on a changed entry goes through
 * HandleEntryUpdated, which replaces locked selections, posts a save for the main thread and
 * raises OnUpdated. Save writes the whole catalogue, and does nothing until Init has completed or
 * once ClearData has run.
 */
#include "game/Core/Catalogue/UnitsDataProvider.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Catalogue/PurchaseRecord.h"
#include "game/Core/Catalogue/UnitDataArray.h"

namespace Korvane::Core {

namespace {

// The stored key contains the type's name, so changing what NameOf returns makes earlier
// selections unreachable and the defaults take over.
std::string SelectedKey(UnitType type) {
    return Engine::Format(UnitsDataProvider::SELECTED_FORMAT, NameOf(type));
}

}  // namespace

// A copy shares no subscriptions: it starts uninitialised with the same catalogue.
UnitsDataProvider::UnitsDataProvider(const UnitsDataProvider& other)
    : Engine::Component(other), UnitConfigs(other.UnitConfigs) {}

// Starting with Unsubscribe lets Init run again without doubling handlers. It also lowers
// _isInitialised, so Save stays inactive until loading has finished, and remains so if a set-up
// error is thrown on the way.
void UnitsDataProvider::Init() {
    Unsubscribe();
    if (UnitConfigs.empty()) throw Engine::SetupError("UnitsDataProvider: the catalogue is empty");
    if (std::find(UnitConfigs.begin(), UnitConfigs.end(), nullptr) != UnitConfigs.end())
        throw Engine::SetupError("UnitsDataProvider: the catalogue has an empty entry");
    _jsonWriter.emplace(FILE_NAME);
    // _isSavePosted is deliberately not reset with the other flags: a posted save may still be
    // queued, and it lowers the flag itself when it runs.
    _selectedUnits.clear();
    _isCleared = false;
    _isDirty = false;

    auto& store = Engine::KeyValueStore::Current();
    for (UnitType type : ALL_UNIT_TYPES) {
        // Looked up even when a selection is stored, so each type in ALL_UNIT_TYPES needs an entry
        // opened by default or Init throws.
        UnitConfig& fallback = GetDefaultUnitOfType(type);
        int id = store.GetInt(SelectedKey(type), fallback.Id());
        UnitConfig* selected = FindById(id);
        if (!selected || selected->Type() != type) {
            // A unit removed from the catalogue (or moved to another branch) since it was chosen.
            Engine::Log::Warning(
                Engine::Format("[UnitsDataProvider] stored selection {0} names no {1} unit of the "
                               "catalogue; using {2}",
                               id, NameOf(type), fallback.Id()));
            selected = &fallback;
        }
        // Writes the id back to the store, which replaces a stale one, so the warning above does
        // not return at the next start.
        SelectUnit(*selected);
    }

    // The order matters: the selection check reads IsOpened, which is only loaded here, and it
    // must also see whatever CompletePending changes.
    LoadRecords();
    PurchaseRecord::CompletePending(*this);
    CheckLockedSelections();

    // OnUnlocked is shared by all configurations, so units outside this catalogue are filtered out
    // by address.
    _unlockedToken = UnitConfig::OnUnlocked.Add([this](UnitConfig& config) {
        if (std::find(UnitConfigs.begin(), UnitConfigs.end(), &config) != UnitConfigs.end())
            SelectUnit(config);
    });
    _quitToken = Engine::Runtime::Current().OnQuit.Add([this] { Save(); });
    _isInitialised = true;
    // LoadRecords only marks the file for rewriting; the write is posted here, after
    // _isInitialised allows Save to work.
    if (_isDirty) SaveSoon();
}

// Matches records to entries by id, taking each matched entry out of `pending`; what remains
// starts from defaults. With catalogue ids 1, 2, 3 and saved ids 2, 2, 9, the first 2 is applied,
// the second is reported as a repeat, 9 is reported as unknown, and 1 and 3 get defaults.
void UnitsDataProvider::LoadRecords() {
    std::vector<UnitConfig*> pending = UnitConfigs;
    std::optional<UnitDataArray> saved;
    std::vector<std::string> problems;
    auto result = _jsonWriter->Load([&](const ConfigReader::Node& root) {
        // Keeps only the last attempt's problems, should the reader be called more than once.
        problems.clear();
        saved = UnitDataArray::Read(root, &problems);
    });
    if (result == Engine::BackedUpFile::LoadResult::Damaged) saved.reset();
    for (const std::string& problem : problems)
        Engine::Log::Warning("[UnitsDataProvider] " + problem);
    if (saved) {
        for (const UnitData& record : saved->DataArray) {
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [&](UnitConfig* c) { return c->Id() == record.Id; });
            // An id that is in the catalogue but no longer in `pending` was used by an earlier
            // record; FindById tells this case from an unknown id.
            if (it == pending.end()) {
                Engine::Log::Warning(Engine::Format(
                    FindById(record.Id)
                        ? "[UnitsDataProvider] saved unit {0} appears twice; the first record "
                          "is used"
                        : "[UnitsDataProvider] saved unit {0} is not in the catalogue; skipped",
                    record.Id));
                continue;
            }
            UnitConfig& config = **it;
            pending.erase(it);
            InitEntry(config, record);
        }
    }
    // Entries without a saved record (first start, a dropped record, or added to the catalogue
    // since).
    for (UnitConfig* config : pending)
        InitEntry(*config, UnitData(config->Id(), config->IsOpenedByDefault()));
    // A restored or repaired file is written back whole.
    if (result == Engine::BackedUpFile::LoadResult::Restored || !problems.empty()) _isDirty = true;
}

// Subscribes only after config.Init, so filling in the loaded data cannot count as a change and
// trigger a save.
void UnitsDataProvider::InitEntry(UnitConfig& config, const UnitData& data) {
    config.Init(data);
    _entryTokens.emplace_back(&config, config.OnUpdated.Add([this] { HandleEntryUpdated(); }));
}

// Selections are corrected before OnUpdated is raised, so listeners do not find a locked unit
// selected. A correction raises OnUpdated itself, so one change can notify listeners more than
// once.
void UnitsDataProvider::HandleEntryUpdated() {
    CheckLockedSelections();
    SaveSoon();
    OnUpdated.Raise();
}

// Progress is written as it is made, once at the end of the frame however many entries changed.
void UnitsDataProvider::SaveSoon() {
    // Set before the early return, so a change made while a save is queued is still marked as
    // unsaved.
    _isDirty = true;
    if (_isSavePosted) return;
    _isSavePosted = true;
    // The task may run after this component is gone, so it holds a Ref and checks it instead of
    // capturing `this`.
    Engine::Ref<UnitsDataProvider> self(this);
    Engine::Runtime::Current().MainThread().Post([self] {
        if (UnitsDataProvider* provider = self.Get()) {
            // Lowered before saving so that later changes can post again. The save is skipped when
            // a focus change or quit has already written the progress.
            provider->_isSavePosted = false;
            if (provider->_isDirty) provider->Save();
        }
    });
}

void UnitsDataProvider::CheckLockedSelections() {
    // Iterates over a copy because SelectUnit writes to the map and raises OnUpdated, whose
    // listeners may select units too.
    auto snapshot =
        std::vector<std::pair<UnitType, UnitConfig*>>(_selectedUnits.begin(), _selectedUnits.end());
    for (auto [type, config] : snapshot)
        if (!config->Data().IsOpened) SelectUnit(GetDefaultUnitOfType(type));
}

// Does not check that the unit is unlocked. The choice is stored at once and leaves _isDirty
// alone, since selections are not part of the progress file.
void UnitsDataProvider::SelectUnit(UnitConfig& config) {
    _selectedUnits[config.Type()] = &config;
    Engine::KeyValueStore::Current().SetInt(SelectedKey(config.Type()), config.Id());
    OnUpdated.Raise();
}

// Also works before Init, hence the writer created on demand. Entries and selections in memory
// keep their values, and saving stays off until Init runs again.
void UnitsDataProvider::ClearData() {
    if (!_jsonWriter) _jsonWriter.emplace(FILE_NAME);
    _jsonWriter->RemoveFile();
    Engine::KeyValueStore::Current().DeleteAll();
    // The in-memory progress is stale now; writing it back would undo the clearing.
    _isCleared = true;
}

UnitConfig* UnitsDataProvider::FindById(int id) const {
    for (UnitConfig* config : UnitConfigs)
        if (config->Id() == id) return config;
    return nullptr;
}

UnitConfig& UnitsDataProvider::GetUnitById(int id) const {
    if (UnitConfig* config = FindById(id)) return *config;
    throw Engine::ArgumentError("UnitsDataProvider: no unit with id " + std::to_string(id));
}

UnitConfig& UnitsDataProvider::GetDefaultUnitOfType(UnitType type) const {
    for (UnitConfig* config : UnitConfigs)
        if (config->Type() == type && config->IsOpenedByDefault()) return *config;
    throw Engine::SetupError("UnitsDataProvider: no unit of type " + std::string(NameOf(type)) +
                             " is opened by default");
}

UnitConfig& UnitsDataProvider::GetSelectedUnitOfType(UnitType type) const {
    auto it = _selectedUnits.find(type);
    if (it == _selectedUnits.end())
        throw Engine::SetupError("UnitsDataProvider: no unit of type " + std::string(NameOf(type)) +
                                 " is selected (Init not run)");
    return *it->second;
}

// Locked entries add nothing: open units at levels 3 and 5 beside a locked one at level 1 give 8.
// Without open units the result is 0.
int UnitsDataProvider::GetLevelOfUnitType(UnitType type) const {
    int level = 0;
    for (const UnitConfig* config : UnitConfigs)
        if (config->Type() == type && config->Data().IsOpened) level += config->Data().Level;
    return level;
}

std::vector<UnitConfig*> UnitsDataProvider::GetConfigsOfUnitType(UnitType type) const {
    std::vector<UnitConfig*> out;
    for (UnitConfig* config : UnitConfigs)
        if (config->Type() == type) out.push_back(config);
    return out;
}

// Saves on both gaining and losing focus, whether or not anything has changed.
void UnitsDataProvider::OnApplicationFocus(bool /*hasFocus*/) {
    Save();
}

// Exceptions derived from std::exception do not leave this method. After a failure _isDirty keeps
// its value, so HasUnsavedProgress still reports a waiting change.
void UnitsDataProvider::Save() {
    if (!_isInitialised || _isCleared) return;
    UnitDataArray array;
    for (const UnitConfig* config : UnitConfigs)
        array.DataArray.push_back(config->Data());
    std::string failure;
    // A second attempt rides out a passing fault; after that the next change, focus change or
    // quit tries again, and the failure is reported once per run of failures.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            _jsonWriter->SerializeData(array);
            _isDirty = false;
            if (_isSaveFailing) Engine::Log::Info("[UnitsDataProvider] progress is saved again");
            _isSaveFailing = false;
            return;
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    // Three failed saves in a row log one error, and the next success logs the recovery. A failure
    // while quitting is logged regardless.
    if (!_isSaveFailing || Engine::Runtime::Current().QuitRequested())
        Engine::Log::Error(
            Engine::Format("[UnitsDataProvider] cannot save progress: {0}", failure));
    _isSaveFailing = true;
}

// The configurations outlive this component and their handlers capture `this`, so they must be
// removed before it goes away.
void UnitsDataProvider::Unsubscribe() {
    for (auto& [config, token] : _entryTokens)
        config->OnUpdated.Remove(token);
    _entryTokens.clear();
    UnitConfig::OnUnlocked.Remove(_unlockedToken);
    _unlockedToken = {};
    // The runtime may already be gone when the scene is torn down, so Current is only called when
    // there is one.
    if (_quitToken && Engine::Runtime::HasCurrent())
        Engine::Runtime::Current().OnQuit.Remove(_quitToken);
    _quitToken = {};
    _isInitialised = false;
}

void UnitsDataProvider::OnDestroy() {
    Unsubscribe();
}

}  // namespace Korvane::Core
