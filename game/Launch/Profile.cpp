/*
 * Decides which directory holds a profile, claims it for this process and sets an old profile's
 * files aside. The autoplay path is derived from the player's path, so the two move together. The
 * claim works through the data directory object, while setting aside works on plain paths and
 * reports failures as exceptions.
 */
#include "game/Launch/Profile.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/BackedUpFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Services/AnalyticsSink.h"

namespace Korvane::Launch {
namespace fs = std::filesystem;

fs::path PlayerProfileDirectory() {
    return Engine::DataDirectory::DefaultRoot();
}

fs::path AutoplayProfileDirectory() {
    fs::path player = PlayerProfileDirectory();
    // Only the last path component changes: ~/.local/share/korvane gives
    // ~/.local/share/korvane-autoplay.
    return player.parent_path() / (player.filename().string() + "-autoplay");
}

ProfileInUse::ProfileInUse(const fs::path& directory, const std::string& holder)
    : std::runtime_error("the profile in " + directory.string() + " is in use by " + holder +
                         "; one game at a time per profile (--data-dir names another)"),
      _holder(holder) {}

void ClaimProfile(Engine::DataDirectory& data, std::string_view role) {
    // ClaimWriter returns the current holder when the claim is refused; an empty result means this
    // process has it.
    if (std::optional<std::string> holder = data.ClaimWriter(role))
        throw ProfileInUse(data.Root(), *holder);
}

std::optional<fs::path> KeepProfileAside(const fs::path& directory) {
    const std::string units = std::string(Core::UnitsDataProvider::FILE_NAME) + ".json";
    const std::string backup = Engine::BackedUpFile::BACKUP_SUFFIX;
    // Both loops below use this list, so a profile file missing from it would stay behind in the
    // fresh profile.
    const std::string files[] = {Engine::KeyValueStore::kFileName,
                                 std::string(Engine::KeyValueStore::kFileName) + backup, units,
                                 units + backup, _3::Scripts::Services::AnalyticsSink::FILE_NAME};
    std::error_code ec;
    bool any = false;
    for (const std::string& file : files)
        any = any || fs::is_regular_file(directory / file, ec);
    // Returning before the folder is created leaves a directory without a profile unchanged.
    if (!any) return std::nullopt;

    fs::path previous = directory / PREVIOUS_PROFILE_FOLDER;
    fs::create_directories(previous, ec);
    if (ec)
        throw std::runtime_error("cannot make " + previous.string() + " (" + ec.message() + ")");
    // Only the game's own file names are touched, whatever else the folders hold.
    for (const std::string& file : files) {
        // The old copy goes even when no current file replaces it; otherwise a backup from an
        // earlier profile could end up beside a newer main file.
        fs::remove(previous / file, ec);
        if (!fs::is_regular_file(directory / file, ec)) continue;
        fs::rename(directory / file, previous / file, ec);
        if (ec)
            throw std::runtime_error("cannot move " + (directory / file).string() + " aside (" +
                                     ec.message() + ")");
    }
    return previous;
}

}  // namespace Korvane::Launch
