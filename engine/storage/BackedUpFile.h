#pragma once
// One file of the data directory saved with its last good generation beside it
// ("<name>.bak"), so a damaged file is restored with at most the last change lost. A JSON object
// is saved with a checksum of its content (ContentSeal): one whose checksum fails is damage, even
// when it parses, and never becomes the last good generation.

#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/DataDirectory.h"

namespace Engine {

class BackedUpFile {
public:
    static constexpr const char* BACKUP_SUFFIX = ".bak";

    /// `directory` must outlive the file.
    BackedUpFile(const DataDirectory& directory, std::string fileName);

    const std::string& FileName() const { return _fileName; }
    std::string BackupName() const { return _fileName + BACKUP_SUFFIX; }
    bool Exists() const { return _directory->Exists(_fileName); }

    enum class LoadResult { Missing, Loaded, Restored, Damaged };
    /// Reads the file and hands its text (without its checksum) to `use`, which throws (DataError)
    /// when the text cannot be used. A text whose checksum fails is damaged; one without a
    /// checksum (written before checksums) is used as it is. A damaged file is set aside, reported
    /// once as a warning, and the last good generation is handed to `use` instead. Missing: no
    /// file; Damaged: nothing usable.
    LoadResult Load(const std::function<void(const std::string&)>& use);

    /// Writes the last good generation beside the file, then the file, both atomically; a text the
    /// file holds already is not written again. Throws std::runtime_error (the old file stays)
    /// when it cannot.
    void Save(const std::string& content);
    /// Deletes the file and its last good generation.
    void Remove();

private:
    const DataDirectory* _directory;
    std::string _fileName;
    // The text the file held when loaded or last saved, and what the backup holds now.
    std::string _lastGood;
    std::string _backedUp;
    bool _hasLastGood = false;
};

}  // namespace Engine
