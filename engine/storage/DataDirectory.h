#pragma once
// The application's private data directory: whole-file text read, atomic write, exists, delete.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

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
    /// leaves either the old or the new file. Throws std::runtime_error naming the file.
    void WriteTextAtomic(std::string_view fileName, std::string_view text) const;
    /// Appends a line (creating the file); for logs of records.
    void AppendLine(std::string_view fileName, std::string_view line) const;
    /// Returns true when a file was deleted.
    bool Delete(std::string_view fileName) const;
    /// Renames a damaged file to "<name>.damaged-<n>" (first free n) and returns the new name.
    std::string MoveAside(std::string_view fileName) const;

    /// Called after every change that reached the directory (write, append, delete, move): a back
    /// end whose files live in memory copies them to lasting storage then.
    void SetChangeListener(std::function<void()> listener) { _changed = std::move(listener); }

private:
    void Changed() const {
        if (_changed) _changed();
    }

    std::filesystem::path _root;
    std::function<void()> _changed;
};

}  // namespace Engine
