#pragma once
// One JSON file of the private data directory, written whole and read back as a typed record.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/DataDirectory.h"
#include "game/Core/Config/ConfigReader.h"

namespace Korvane::Misc {

class JsonFileWriter {
public:
    /// The file "<fileName>.json" of `directory` (the runtime's data directory by default).
    explicit JsonFileWriter(std::string fileName);
    JsonFileWriter(std::string fileName, const Engine::DataDirectory& directory);

    /// The file's name inside the data directory, with its extension.
    const std::string& FileName() const { return _fileName; }
    bool HasWrittenFile() const { return _directory->Exists(_fileName); }

    /// Replaces the whole file with `data` as indented JSON (members in the order the record's
    /// to_json adds them). Atomic: a crash leaves the old file or the new one, never a mix.
    template <typename T>
    void SerializeData(const T& data) const {
        nlohmann::ordered_json json = data;
        WriteJson(json);
    }
    void WriteJson(const nlohmann::ordered_json& json) const;

    /// Reads the whole file as T via `T::Read(node)`; throws Engine::DataError naming the file
    /// and field when it is missing, not JSON, or not a valid T.
    template <typename T>
    T DeserializeData() const {
        return T::Read(ReadFile().Root());
    }

    void RemoveFile() const { _directory->Delete(_fileName); }
    /// Keeps a damaged file under a new name; returns that name.
    std::string MoveAside() const { return _directory->MoveAside(_fileName); }

private:
    Core::ConfigReader ReadFile() const;

    std::string _fileName;
    const Engine::DataDirectory* _directory;
};

}  // namespace Korvane::Misc
