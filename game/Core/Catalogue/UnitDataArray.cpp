/*
 * Converts saved unit progress from and to JSON. Reading is lenient record by record: an
 * unreadable one is dropped, a level out of range becomes 1, and the caller's problem list, if
 * there is one, hears of both.
 */
#include "game/Core/Catalogue/UnitDataArray.h"

#include "engine/core/Errors.h"

namespace Korvane::Core {

UnitDataArray UnitDataArray::Read(const ConfigReader::Node& root,
                                  std::vector<std::string>* problems) {
    UnitDataArray array;
    auto note = [&](std::string problem) {
        if (problems) problems->push_back(std::move(problem));
    };
    // The array is fetched outside the try, so a failure there reaches the caller.
    for (const ConfigReader::Node& node : root.Array("DataArray")) {
        // One bad record costs only itself.
        try {
            UnitData data(node.Int("Id"), node.Bool("IsOpened"));
            data.Level = node.Int("Level");
            // Id 7 with level 0 keeps its id and opened state and gets level 1; a Level that
            // cannot be read as a whole number throws and costs the record.
            if (data.Level < 1 || data.Level > MAX_SAVED_LEVEL) {
                note(node.Path() + ".Level: " + std::to_string(data.Level) + " is outside 1.." +
                     std::to_string(MAX_SAVED_LEVEL) + "; repaired to 1");
                data.Level = 1;
            }
            array.DataArray.push_back(data);
        } catch (const Engine::DataError& error) {
            note(std::string(error.what()) + "; the record is dropped");
        }
    }
    return array;
}

// Read looks up these same keys, so a renamed key has to change in both places.
void to_json(nlohmann::ordered_json& json, const UnitData& data) {
    json = nlohmann::ordered_json::object();
    json["Id"] = data.Id;
    json["Level"] = data.Level;
    json["IsOpened"] = data.IsOpened;
}

void to_json(nlohmann::ordered_json& json, const UnitDataArray& array) {
    json = nlohmann::ordered_json::object();
    json["DataArray"] = nlohmann::ordered_json::array();
    for (const UnitData& data : array.DataArray)
        json["DataArray"].push_back(data);
}

}  // namespace Korvane::Core
