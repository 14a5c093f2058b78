#include "engine/storage/ProfileLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;
namespace {

// The process that holds a whole-file lock on `fd`'s file, from the system's list of locks
// ("1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"); empty when it is not there.
std::string LockHolderPid(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind >> mode >> access >> pid >> where;
        if (kind == "FLOCK" && where == file) return pid;
    }
    return {};
}

std::string ProcessNameOf(const std::string& pid) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "a process" : name;
}

// Who holds the lock, from what the holder wrote: "korvane (autoplay, pid 1234)".
std::string DescribeHolder(int fd) {
    char buffer[512];
    ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::istringstream text(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0));
    std::string pid, process, role;
    std::getline(text, pid);
    std::getline(text, process);
    std::getline(text, role);
    if (pid.empty()) {
        // A holder that has only just taken the lock has not written its name yet: the system
        // knows who it is.
        pid = LockHolderPid(fd);
        if (pid.empty()) return "another process";
        process = ProcessNameOf(pid);
    }
    return process + " (" + (role.empty() ? "" : role + ", ") + "pid " + pid + ")";
}

}  // namespace

std::optional<ProfileLock> ProfileLock::TryAcquire(const fs::path& directory, std::string_view role,
                                                   std::string* holder) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    const fs::path path = directory / FILE_NAME;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.string() + " (" + std::strerror(errno) +
                                 ")");
    // flock, not fcntl: its lock belongs to this open file, so a second claim in the same
    // process is refused too, and a child that inherits nothing (close-on-exec) holds nothing.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) {
            if (holder) *holder = DescribeHolder(fd);
            ::close(fd);
            return std::nullopt;
        }
        ::close(fd);
        throw std::runtime_error("cannot lock " + path.string() + " (" + std::strerror(error) +
                                 ")");
    }
    const std::string text =
        std::to_string(::getpid()) + "\n" + ProcessNameOf("self") + "\n" + std::string(role) + "\n";
    // The name is for the message of a process refused; the lock stands without it.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
    return ProfileLock(fd);
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept : _fd(other._fd) {
    other._fd = -1;
}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

ProfileLock::~ProfileLock() {
    // Closing the file drops the lock; the file stays, so no later claim races its removal.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Engine
