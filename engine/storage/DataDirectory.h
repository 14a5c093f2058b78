#pragma once
// The application's private data directory: whole-file text read, atomic write, exists, delete.
// Temporary files carry this process's id, so two processes never share one; only the profile's
// writer (ClaimWriter) removes the leftovers of killed runs.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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

class ProfileLock;

class DataDirectory {
public:
    /// `root` empty: $XDG_DATA_HOME/korvane, else ~/.local/share/korvane.
    explicit DataDirectory(std::filesystem::path root = {});
    ~DataDirectory();

    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& Root() const { return _root; }
    /// The full path of a file name inside the directory. Names are plain file names.
    std::filesystem::path PathOf(std::string_view fileName) const;

    /// The name a write of `fileName` goes through in this process ("<name>.<pid>.tmp").
    static std::string TemporaryName(std::string_view fileName);

    /// Makes this process the directory's one writer (a ProfileLock, playing as `role`) and
    /// removes the temporary files that killed runs left. Nothing on success; otherwise who holds
    /// it ("korvane (autoplay, pid 1234)"), and nothing was touched. Throws std::runtime_error
    /// when the lock cannot be made at all.
    std::optional<std::string> ClaimWriter(std::string_view role);
    bool IsClaimed() const { return _lock != nullptr; }
    /// Removes the leftovers of this directory's own temporary names (`*.tmp`, `*.link`);
    /// returns their names. Only for the directory's writer: they may be another's live files.
    std::vector<std::string> RemoveLeftovers() const;

    /// A read-only directory reads as ever and writes nothing: every write, append, delete or move
    /// is skipped (for a run that plays on a profile another process keeps).
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    bool IsReadOnly() const { return _readOnly; }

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
    /// Files whose last atomic write failed, with the reason; a later write, second name or
    /// deletion of that file clears it.
    const std::map<std::string, std::string, std::less<>>& FailedWrites() const {
        return _failedWrites;
    }
    /// How many failures of FailedWrites() a later success has ended.
    int RecoveredFailures() const { return _recoveredFailures; }

    /// Damaged files set aside in this run, for telling the player once.
    void RecordSetAside(SetAsideFile file) const { _setAside.push_back(std::move(file)); }
    /// The files set aside since the last call; each is handed out once.
    std::vector<SetAsideFile> TakeSetAsideFiles() const;

private:
    void Changed() const {
        if (_changed) _changed();
    }

    void Succeeded(std::string_view fileName) const;

    std::filesystem::path _root;
    std::function<void()> _changed;
    std::unique_ptr<ProfileLock> _lock;
    bool _readOnly = false;
    // Bookkeeping of what happened to the files, not the directory's identity.
    mutable std::map<std::string, std::string, std::less<>> _failedWrites;
    mutable int _recoveredFailures = 0;
    mutable std::vector<SetAsideFile> _setAside;
};

}  // namespace Engine
