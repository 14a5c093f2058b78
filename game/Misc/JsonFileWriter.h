#pragma once
// One JSON file of the private data directory, written whole (with its last good generation kept
// beside it) and read back as a typed record.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/BackedUpFile.h"
#include "engine/storage/DataDirectory.h"
#include "game/Core/Config/ConfigReader.h"

namespace Korvane::Misc {

class JsonFileWriter {
public:
    /// The file "<fileName>.json" of `directory` (the runtime's data directory by default).
    explicit JsonFileWriter(std::string fileName);
    JsonFileWriter(std::string fileName, const Engine::DataDirectory& directory);

    /// The file's name inside the data directory, with its extension.
    const std::string& FileName() const { return _file.FileName(); }
    bool HasWrittenFile() const { return _file.Exists(); }

    /// Replaces the whole file with `data` as indented JSON (members in the order the record's
    /// to_json adds them). Atomic, after the previous generation was kept beside it; throws
    /// std::runtime_error when the file cannot be written (the old one stays).
    template <typename T>
    void SerializeData(const T& data) {
        nlohmann::ordered_json json = data;
        WriteJson(json);
    }
    void WriteJson(const nlohmann::ordered_json& json);

    /// Reads the whole file as T via `T::Read(node)`; throws Engine::DataError naming the file
    /// and field when it is missing, not JSON, or not a valid T.
    template <typename T>
    T DeserializeData() const {
        return T::Read(ReadFile().Root());
    }

    /// Reads the file and hands its root to `use`, which throws Engine::DataError when it cannot
    /// use it; a damaged file is set aside and its last good generation used instead.
    Engine::BackedUpFile::LoadResult Load(
        const std::function<void(const Core::ConfigReader::Node&)>& use);

    /// Deletes the file and its last good generation.
    void RemoveFile() { _file.Remove(); }

private:
    Core::ConfigReader ReadFile() const;

    Engine::BackedUpFile _file;
    const Engine::DataDirectory* _directory;
};

}  // namespace Korvane::Misc
