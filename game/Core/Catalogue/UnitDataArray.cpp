#include "game/Core/Catalogue/UnitDataArray.h"

namespace Korvane::Core {

UnitDataArray UnitDataArray::Read(const ConfigReader::Node& root) {
    UnitDataArray array;
    for (const ConfigReader::Node& node : root.Array("DataArray")) {
        UnitData data(node.Int("Id"), node.Bool("IsOpened"));
        data.Level = node.Int("Level", Range::AtLeast(1));
        array.DataArray.push_back(data);
    }
    return array;
}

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
