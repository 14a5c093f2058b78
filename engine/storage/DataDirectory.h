#pragma once
// The application's private data directory: whole-file text read, atomic write, exists, delete.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A damaged file that was renamed out of the way, and whether an older copy took its place.
struct SetAsideFile {
    std::string fileName;
    std::string asideName;
    bool restored = false;
};

class DataDirectory {
public:
    /// `root` empty: $XDG_DATA_HOME/korvane, else ~/.local/share/korvane.
    explicit DataDirectory(std::filesystem::path root = {});

    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& Root() const { return _root; }
    /// The full path of a file name inside the directory. Names are plain file names.
    std::filesystem::path PathOf(std::string_view fileName) const;

    bool Exists(std::string_view fileName) const;
    /// The whole file, or nothing when it does not exist or cannot be read.
    std::optional<std::string> ReadText(std::string_view fileName) const;
    /// Writes a temporary file, flushes it to disk and renames it over the old one, so a crash
    /// leaves either the old or the new file. Throws std::runtime_error naming the file and the
    /// system's reason; the failure is remembered until a write of that file succeeds.
    void WriteTextAtomic(std::string_view fileName, std::string_view text) const;
    /// Gives the file a second name, `copyName`, replacing what that name held, in one atomic step
    /// and without writing its data again: a copy of a file that is already on disk for good
    /// costs no flush. False when the file system cannot (no such file, no hard links); nothing
    /// has changed then.
    bool LinkCopy(std::string_view fileName, std::string_view copyName) const;
    /// Appends a line (creating the file); for logs of records. A file cut in the middle of a
    /// line gets the new line on a line of its own.
    void AppendLine(std::string_view fileName, std::string_view line) const;
    /// Returns true when a file was deleted.
    bool Delete(std::string_view fileName) const;
    /// Renames a damaged file to "<name>.damaged-<n>" (first free n) and returns the new name.
    std::string MoveAside(std::string_view fileName) const;

    /// Called after every change that reached the directory (write, append, delete, move): a back
    /// end whose files live in memory copies them to lasting storage then.
    void SetChangeListener(std::function<void()> listener) { _changed = std::move(listener); }

    /// Creates the directory and writes and removes a probe file; throws std::runtime_error
    /// saying why the directory cannot hold the game's files.
    void CheckWritable() const;
    /// Files whose last atomic write failed, with the reason.
    const std::map<std::string, std::string, std::less<>>& FailedWrites() const {
        return _failedWrites;
    }

    /// Damaged files set aside in this run, for telling the player once.
    void RecordSetAside(SetAsideFile file) const { _setAside.push_back(std::move(file)); }
    /// The files set aside since the last call; each is handed out once.
    std::vector<SetAsideFile> TakeSetAsideFiles() const;

private:
    void Changed() const {
        if (_changed) _changed();
    }

    std::filesystem::path _root;
    std::function<void()> _changed;
    // Bookkeeping of what happened to the files, not the directory's identity.
    mutable std::map<std::string, std::string, std::less<>> _failedWrites;
    mutable std::vector<SetAsideFile> _setAside;
};

}  // namespace Engine
