#include "engine/storage/BackedUpFile.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/ContentSeal.h"

namespace Engine {
namespace {

// The content the game wrote, or a throw when the text is not that: a generation that still
// parses but that the game did not write must not pass for a good one.
std::string ContentOf(const std::string& text) {
    ContentSeal::Opened opened = ContentSeal::Open(text);
    if (opened.state == ContentSeal::State::Broken)
        throw std::runtime_error("its checksum does not match its content");
    return std::move(opened.content);
}

}  // namespace

BackedUpFile::BackedUpFile(const DataDirectory& directory, std::string fileName)
    : _directory(&directory), _fileName(std::move(fileName)) {}

BackedUpFile::LoadResult BackedUpFile::Load(const std::function<void(const std::string&)>& use) {
    std::error_code ec;
    const bool isFile = std::filesystem::is_regular_file(_directory->PathOf(_fileName), ec);
    std::optional<std::string> text = _directory->ReadText(_fileName);
    if (!text && !std::filesystem::exists(_directory->PathOf(_fileName), ec))
        return LoadResult::Missing;
    std::string damage;
    try {
        // Something else where the file should be (a directory) cannot be saved over either.
        if (!isFile || !text) throw std::runtime_error("it is not a readable file");
        use(ContentOf(*text));
        _lastGood = *text;
        _hasLastGood = true;
        return LoadResult::Loaded;
    } catch (const std::exception& error) {
        damage = error.what();
    }
    std::string aside;
    try {
        aside = _directory->MoveAside(_fileName);
    } catch (const std::exception&) {
        aside = "nothing (it could not be renamed)";
    }
    if (std::optional<std::string> backup = _directory->ReadText(BackupName())) {
        try {
            use(ContentOf(*backup));
            _lastGood = *backup;
            _backedUp = *backup;
            _hasLastGood = true;
            Log::Warning("[Storage] " + _fileName + " is damaged (" + damage + "); kept it as " +
                         aside + " and restored the last good copy from " + BackupName());
            _directory->RecordSetAside({_fileName, aside, true});
            return LoadResult::Restored;
        } catch (const std::exception& error) {
            damage += "; its last good copy is damaged too (" + std::string(error.what()) + ")";
        }
    }
    Log::Warning("[Storage] " + _fileName + " is damaged (" + damage + "); kept it as " + aside +
                 " and started from defaults");
    _directory->RecordSetAside({_fileName, aside, false});
    return LoadResult::Damaged;
}

void BackedUpFile::Save(const std::string& content) {
    const std::string text = ContentSeal::Seal(content);
    // The file holds this text already: writing it again would only cost a flush. (After a failed
    // write the file is written anyway, so the failure is known to be over.)
    const std::optional<std::string> onDisk = _directory->ReadText(_fileName);
    if (_hasLastGood && text == _lastGood && onDisk == text &&
        !_directory->FailedWrites().contains(_fileName))
        return;
    // With no earlier generation the new one is its own backup, so a damage right after the first
    // save still finds a good copy.
    const std::string& previous = _hasLastGood ? _lastGood : text;
    if (previous != _backedUp || !_directory->Exists(BackupName())) {
        // The file on disk is that generation, written and flushed by the last save: the backup
        // becomes a second name for it instead of a second write and flush.
        if (onDisk != previous || !_directory->LinkCopy(_fileName, BackupName()))
            _directory->WriteTextAtomic(BackupName(), previous);
        _backedUp = previous;
    }
    _directory->WriteTextAtomic(_fileName, text);
    _lastGood = text;
    _hasLastGood = true;
}

void BackedUpFile::Remove() {
    _directory->Delete(_fileName);
    _directory->Delete(BackupName());
    _lastGood.clear();
    _backedUp.clear();
    _hasLastGood = false;
}

}  // namespace Engine
