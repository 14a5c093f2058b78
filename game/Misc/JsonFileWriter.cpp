/*
 * Puts JSON on top of a backed-up text file. Only the directory's address is kept, so the
 * directory must outlive the writer.
 */
#include "game/Misc/JsonFileWriter.h"

#include "engine/core/Errors.h"
#include "engine/platform/Runtime.h"

namespace Korvane::Misc {

JsonFileWriter::JsonFileWriter(std::string fileName)
    : JsonFileWriter(std::move(fileName), Engine::Runtime::Current().Data()) {}

JsonFileWriter::JsonFileWriter(std::string fileName, const Engine::DataDirectory& directory)
    : _file(directory, std::move(fileName) + ".json"), _directory(&directory) {}

void JsonFileWriter::WriteJson(const nlohmann::ordered_json& json) {
    _file.Save(json.dump(4) + "\n");
}

// Reads the current file directly and, unlike Load, has no older generation to fall back on.
Core::ConfigReader JsonFileWriter::ReadFile() const {
    std::optional<std::string> text = _directory->ReadText(FileName());
    if (!text) throw Engine::DataError(FileName() + ": cannot read the file");
    return Core::ConfigReader::FromText(*text, FileName());
}

Engine::BackedUpFile::LoadResult JsonFileWriter::Load(
    const std::function<void(const Core::ConfigReader::Node&)>& use) {
    // Parsing happens inside the callback, so text that is not JSON is rejected like a record that
    // `use` refuses.
    return _file.Load([&](const std::string& text) {
        Core::ConfigReader reader = Core::ConfigReader::FromText(text, FileName());
        use(reader.Root());
    });
}

}  // namespace Korvane::Misc
