#include "engine/storage/DataDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;

DataDirectory::DataDirectory(fs::path root)
    : _root(root.empty() ? DefaultRoot() : std::move(root)) {}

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
    if (in.bad()) return std::nullopt;
    return text.str();
}

void DataDirectory::WriteTextAtomic(std::string_view fileName, std::string_view text) const {
    fs::path target = PathOf(fileName);
    fs::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    fs::create_directories(_root, ec);
    auto fail = [&](const char* what) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw std::runtime_error(std::string("DataDirectory: ") + what + " " + target.string());
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot create a temporary file for");
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            ::close(fd);
            fail("cannot write");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) fail("cannot flush");
    fs::rename(temp, target, ec);
    if (ec) fail("cannot replace");
    Changed();
}

void DataDirectory::AppendLine(std::string_view fileName, std::string_view line) const {
    std::error_code ec;
    fs::create_directories(_root, ec);
    std::ofstream out(PathOf(fileName), std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out)
        throw std::runtime_error("DataDirectory: cannot append to " + PathOf(fileName).string());
    Changed();
}

bool DataDirectory::Delete(std::string_view fileName) const {
    std::error_code ec;
    bool removed = fs::remove(PathOf(fileName), ec);
    if (removed) Changed();
    return removed;
}

std::string DataDirectory::MoveAside(std::string_view fileName) const {
    for (int n = 1;; ++n) {
        std::string aside = std::string(fileName) + ".damaged-" + std::to_string(n);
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

}  // namespace Engine
