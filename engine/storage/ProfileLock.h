#pragma once
// The mark of a profile's one writer: an OS lock on a file in the profile, holding the holder's
// process id and program. The system drops the lock when the holder ends, however it ends, so a
// crashed game never keeps the profile from the next one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class ProfileLock {
public:
    static constexpr const char* FILE_NAME = "profile.lock";

    /// Takes the lock of the profile in `directory` (created if missing) for this process, which
    /// plays there as `role` ("autoplay"). Nothing when another process holds it, and `holder`
    /// (when given) then says who: "korvane (autoplay, pid 1234)". Throws std::runtime_error
    /// when the lock file cannot be made at all.
    static std::optional<ProfileLock> TryAcquire(const std::filesystem::path& directory,
                                                 std::string_view role,
                                                 std::string* holder = nullptr);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    /// Gives the profile up.
    ~ProfileLock();

private:
    explicit ProfileLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace Engine
