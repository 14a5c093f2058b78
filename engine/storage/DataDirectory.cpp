/*
 * Keeps whole files in one flat directory and replaces them through a temporary name and a rename,
 * so readers see the old or the new content. File names become paths through PathOf, which refuses
 * anything but a plain name. Changes that reach the directory are announced through Changed, while
 * failed atomic writes stay in _failedWrites until Succeeded clears them. ClaimWriter takes the
 * profile lock before it sweeps stale temporaries.
 */
#include "engine/storage/DataDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/storage/ProfileLock.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

// A temporary name of this directory's making, of any process or of builds before per-process
// names: "<name>.tmp", "<name>.<pid>.tmp", "<name>.link", "<name>.<pid>.link", and the probe.
bool IsLeftoverName(const std::string& name) {
    // The name must be longer than the ending: "a.json.812.tmp" matches, a file called just ".tmp"
    // does not.
    auto endsWith = [&](std::string_view end) {
        return name.size() > end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return name == ".write-test" || endsWith(".tmp") || endsWith(".link");
}

}  // namespace

DataDirectory::DataDirectory(fs::path root)
    : _root(root.empty() ? DefaultRoot() : std::move(root)) {}

// Defined here because the header only declares ProfileLock, and unique_ptr needs the complete
// type to delete it.
DataDirectory::~DataDirectory() = default;

std::string DataDirectory::TemporaryName(std::string_view fileName) {
    return std::string(fileName) + "." + std::to_string(::getpid()) + ".tmp";
}

// An empty result means success, a string names the holder. Once claimed, a further call succeeds
// at once and ignores its role.
std::optional<std::string> DataDirectory::ClaimWriter(std::string_view role) {
    if (_lock) return std::nullopt;
    std::string holder;
    std::optional<ProfileLock> lock = ProfileLock::TryAcquire(_root, role, &holder);
    if (!lock) return holder;
    _lock = std::make_unique<ProfileLock>(std::move(*lock));
    // Only after the lock is held: before that, a temporary may belong to a writer still at work.
    RemoveLeftovers();
    return std::nullopt;
}

std::vector<std::string> DataDirectory::RemoveLeftovers() const {
    std::vector<std::string> removed;
    std::error_code ec;
    // With the error code, a root that cannot be opened gives an empty loop rather than a throw.
    for (const auto& entry : fs::directory_iterator(_root, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || !IsLeftoverName(name)) continue;
        if (fs::remove(entry.path(), ignored)) removed.push_back(name);
    }
    if (!removed.empty()) Changed();
    return removed;
}

// The map holds one entry per name, so three failed writes of a file followed by a good one count
// as one recovery.
void DataDirectory::Succeeded(std::string_view fileName) const {
    if (auto it = _failedWrites.find(fileName); it != _failedWrites.end()) {
        _failedWrites.erase(it);
        ++_recoveredFailures;
    }
}

// A variable set to an empty string counts as unset; otherwise the path would become relative to
// the working directory.
fs::path DataDirectory::DefaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "korvane";
    return fs::current_path() / ".korvane-data";
}

fs::path DataDirectory::PathOf(std::string_view fileName) const {
    fs::path name(fileName);
    // Names come from the game's own code; a separator would escape the directory.
    if (name.empty() || name.has_parent_path() || name == "." || name == "..")
        throw std::invalid_argument("DataDirectory: not a plain file name: " +
                                    std::string(fileName));
    return _root / name;
}

bool DataDirectory::Exists(std::string_view fileName) const {
    std::error_code ec;
    return fs::is_regular_file(PathOf(fileName), ec);
}

std::optional<std::string> DataDirectory::ReadText(std::string_view fileName) const {
    std::ifstream in(PathOf(fileName), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, and so returns an empty string
    // rather than nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

void DataDirectory::WriteTextAtomic(std::string_view fileName, std::string_view text) const {
    // Resolved before the read-only check, so a bad name throws in a read-only run too.
    fs::path target = PathOf(fileName);
    if (_readOnly) return;
    const fs::path temp = PathOf(TemporaryName(fileName));
    std::error_code ec;
    // An error is not checked here: if the directory is still missing, the open below fails and
    // reports it.
    fs::create_directories(_root, ec);
    // Never returns: it drops the temporary, records the reason and throws. Callers save errno
    // before close, which may overwrite it.
    auto fail = [&](const char* what, int error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        std::string reason = std::string("DataDirectory: ") + what + " " + target.string() + " (" +
                             std::strerror(error) + ")";
        _failedWrites.insert_or_assign(std::string(fileName), reason);
        throw std::runtime_error(reason);
    };

    // A temporary left by a crash (of an earlier process with this id) may be a second name of a
    // live file: truncating it would truncate that file, so it goes first and the write gets a
    // file of its own.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot create a temporary file for", errno);
    const char* data = text.data();
    std::size_t left = text.size();
    // A write may take only part of the data: after 4096 of 10000 bytes, the loop goes on with the
    // remaining 5904.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            fail("cannot write", error);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Must come before the rename, or a crash could leave the final name pointing at data that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        fail("cannot flush", error);
    }
    if (::close(fd) != 0) fail("cannot flush", errno);
    fs::rename(temp, target, ec);
    if (ec) fail("cannot replace", ec.value());
    Succeeded(fileName);
    Changed();
}

// Both names share one file afterwards. They act as separate copies because WriteTextAtomic
// replaces a name instead of editing its data; an AppendLine to either would show in both.
bool DataDirectory::LinkCopy(std::string_view fileName, std::string_view copyName) const {
    const fs::path source = PathOf(fileName);
    const fs::path target = PathOf(copyName);
    // Reported as done, so BackedUpFile::Save does not turn to its fallback write.
    if (_readOnly) return true;
    const fs::path temp = PathOf(TemporaryName(copyName));
    ::unlink(temp.c_str());
    // A link cannot replace an existing name, so it is made under the temporary name and renamed
    // over the target.
    if (::link(source.c_str(), temp.c_str()) != 0) return false;
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        ::unlink(temp.c_str());
        return false;
    }
    // The copy holds the file's text now, whatever an earlier write of it met.
    Succeeded(copyName);
    Changed();
    return true;
}

void DataDirectory::AppendLine(std::string_view fileName, std::string_view line) const {
    if (_readOnly) return;
    std::error_code ec;
    fs::create_directories(_root, ec);
    fs::path path = PathOf(fileName);
    // A record cut by a crash must not swallow the next one: start it on a line of its own.
    bool cut = false;
    // Opened at the end, so tellg gives the size; a missing or empty file has no last byte to look
    // at.
    if (std::ifstream in(path, std::ios::binary | std::ios::ate); in && in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        cut = in.get() != '\n';
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (cut) out << '\n';
    out << line << '\n';
    // Hands the line to the system without an fsync, so unlike WriteTextAtomic it does not wait
    // for the disk.
    out.flush();
    if (!out) throw std::runtime_error("DataDirectory: cannot append to " + path.string());
    Changed();
}

bool DataDirectory::Delete(std::string_view fileName) const {
    const fs::path path = PathOf(fileName);
    if (_readOnly) return false;
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    // A file that was not there is no error either, so its remembered failure ends as well.
    if (!ec) Succeeded(fileName);
    if (removed) Changed();
    return removed;
}

std::string DataDirectory::MoveAside(std::string_view fileName) const {
    // Throws rather than skipping, because the caller expects a new name; BackedUpFile::Load
    // catches this.
    if (_readOnly)
        throw std::runtime_error("DataDirectory: " + PathOf(fileName).string() +
                                 " is left as it is (this run writes nothing)");
    for (int n = 1;; ++n) {
        std::string aside = std::string(fileName) + ".damaged-" + std::to_string(n);
        // A rename would replace an earlier damaged copy, so taken numbers are passed over: with 1
        // and 2 present, the file becomes "<name>.damaged-3".
        if (Exists(aside)) continue;
        std::error_code ec;
        fs::rename(PathOf(fileName), PathOf(aside), ec);
        if (ec)
            throw std::runtime_error("DataDirectory: cannot move aside " +
                                     PathOf(fileName).string());
        Changed();
        return aside;
    }
}

void DataDirectory::CheckWritable() const {
    std::error_code ec;
    if (_root.empty()) throw std::runtime_error("the data directory is an empty path");
    if (fs::exists(_root, ec) && !fs::is_directory(_root, ec))
        throw std::runtime_error(_root.string() + " is not a directory");
    fs::create_directories(_root, ec);
    if (ec) throw std::runtime_error("cannot create " + _root.string() + " (" + ec.message() + ")");
    // The name ends in ".tmp", so RemoveLeftovers also finds a probe left by a killed run.
    const fs::path probe = PathOf(TemporaryName(".write-test"));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Stops at the first step that fails, and errno is saved before the cleanup can change it.
    if (fd < 0 || ::write(fd, "ok\n", 3) != 3 || ::fsync(fd) != 0) {
        int error = errno;
        if (fd >= 0) ::close(fd);
        fs::remove(probe, ec);
        throw std::runtime_error("cannot write in " + _root.string() + " (" + std::strerror(error) +
                                 ")");
    }
    ::close(fd);
    fs::remove(probe, ec);
}

std::vector<SetAsideFile> DataDirectory::TakeSetAsideFiles() const {
    std::vector<SetAsideFile> taken;
    // Swapping with an empty list hands the records over and clears them in one step.
    taken.swap(_setAside);
    return taken;
}

}  // namespace Engine
