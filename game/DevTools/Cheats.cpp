/*
 * Runs the development shortcuts through the same unit and wallet calls as the game, so their
 * events and saving still happen. Each action first checks the reference it needs and throws a
 * setup error if it is empty. Clearing data also removes files from the data directory and reloads
 * the active scene.
 */
#include "game/DevTools/Cheats.h"

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Services/AnalyticsSink.h"

namespace Korvane {
namespace {

// The files the game writes, with their temporary, damaged and backup copies (named after them).
void DeleteSavedFiles(const Engine::DataDirectory& data) {
    const std::array<std::string, 3> names{
        Engine::KeyValueStore::kFileName, _3::Scripts::Services::AnalyticsSink::FILE_NAME,
        std::string(Core::UnitsDataProvider::FILE_NAME) + ".json"};
    // The error-code overloads report failures without throwing, so an unreadable directory gives
    // no entries and one file that cannot be deleted does not stop the rest.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data.Root(), error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string file = entry.path().filename().string();
        // Matches by prefix, which is how the copies named after a file are found; files that
        // start with none of the three names are kept.
        for (const std::string& name : names)
            if (file.rfind(name, 0) == 0) {
                std::filesystem::remove(entry.path(), error);
                if (error)
                    Engine::Log::Warning("[Cheats] could not delete " + file + ": " +
                                         error.message());
                break;
            }
    }
}

}  // namespace

void Cheats::UnlockAllUnits() {
    if (!DataProvider) throw Engine::SetupError("Cheats: no UnitsDataProvider");
    // Unlock returns early for a unit that is already open, so only newly opened ones raise
    // events.
    for (Core::UnitConfig* config : DataProvider->Configs())
        config->Unlock();
}

void Cheats::AddMoney() {
    if (!PlayerWallet) throw Engine::SetupError("Cheats: no PlayerWallet");
    for (Core::Currencies currency : {Core::Currencies::Soft, Core::Currencies::Hard}) {
        const float balance = PlayerWallet->Balance(currency);
        // Adds the difference to the target: a balance of 20 receives 50 and ends at 70, and an
        // empty one ends at 10.
        PlayerWallet->Add(currency, 2.0f * balance + 10.0f);
    }
}

void Cheats::ClearData() {
    if (!DataProvider) throw Engine::SetupError("Cheats: no UnitsDataProvider");
    DataProvider->ClearData();
    // The files go after the provider's own clear and before the reload, so the new scene does not
    // start from the deleted files.
    DeleteSavedFiles(Engine::Runtime::Current().Data());
    Engine::Log::Info("[Cheats] all saved data cleared");
    auto& scenes = Engine::Runtime::Current().Scenes();
    scenes.LoadScene(scenes.ActiveSceneIndex());
}

}  // namespace Korvane
