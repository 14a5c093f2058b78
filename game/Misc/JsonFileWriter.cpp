#include "game/Misc/JsonFileWriter.h"

#include "engine/core/Errors.h"
#include "engine/platform/Runtime.h"

namespace Korvane::Misc {

JsonFileWriter::JsonFileWriter(std::string fileName)
    : JsonFileWriter(std::move(fileName), Engine::Runtime::Current().Data()) {}

JsonFileWriter::JsonFileWriter(std::string fileName, const Engine::DataDirectory& directory)
    : _fileName(std::move(fileName) + ".json"), _directory(&directory) {}

void JsonFileWriter::WriteJson(const nlohmann::ordered_json& json) const {
    _directory->WriteTextAtomic(_fileName, json.dump(4) + "\n");
}

Core::ConfigReader JsonFileWriter::ReadFile() const {
    std::optional<std::string> text = _directory->ReadText(_fileName);
    if (!text) throw Engine::DataError(_fileName + ": cannot read the file");
    return Core::ConfigReader::FromText(*text, _fileName);
}

}  // namespace Korvane::Misc
