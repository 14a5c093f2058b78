#pragma once
// Where the game keeps a profile (progress and settings), and starting one afresh without
// losing the old one.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {
class DataDirectory;
}

namespace Korvane::Launch {

/// The player's own profile: $XDG_DATA_HOME/korvane, else ~/.local/share/korvane.
std::filesystem::path PlayerProfileDirectory();
/// The autoplay's profile beside it (korvane-autoplay), so an autoplay never plays on the
/// player's progress and settings.
std::filesystem::path AutoplayProfileDirectory();

/// Another process plays on the profile: what() names it and says what to do.
class ProfileInUse : public std::runtime_error {
public:
    ProfileInUse(const std::filesystem::path& directory, const std::string& holder);
    const std::string& Holder() const { return _holder; }

private:
    std::string _holder;
};

/// Makes this process the one writer of the profile in `data`, playing as `role` ("autoplay",
/// "window"), and clears the temporary files killed runs left there. Throws ProfileInUse when
/// another process holds it (a run that must go on then sets `data` read-only and says so).
void ClaimProfile(Engine::DataDirectory& data, std::string_view role);

/// The folder inside a profile where KeepProfileAside keeps the previous profile.
inline constexpr const char* PREVIOUS_PROFILE_FOLDER = "previous";

/// Moves the game's files of the profile in `directory` (preferences, unit progress, their last
/// good generations, analytics) into its "previous" folder, replacing what was kept there
/// before; other files are not touched. Returns that folder, or nothing when there was no
/// profile. Throws std::runtime_error when the files cannot be moved.
std::optional<std::filesystem::path> KeepProfileAside(const std::filesystem::path& directory);

}  // namespace Korvane::Launch
