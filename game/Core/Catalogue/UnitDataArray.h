#pragma once
// The saved progress of the whole catalogue: one UnitData per entry, in catalogue order.

#include <vector>

#include <nlohmann/json.hpp>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Units/UnitData.h"

namespace Korvane::Core {

struct UnitDataArray {
    std::vector<UnitData> DataArray;

    /// Accepts any whitespace and ignores members it does not know; a level below 1 is damage.
    static UnitDataArray Read(const ConfigReader::Node& root);
};

/// Members in the order Id, Level, IsOpened.
void to_json(nlohmann::ordered_json& json, const UnitData& data);
void to_json(nlohmann::ordered_json& json, const UnitDataArray& array);

}  // namespace Korvane::Core
