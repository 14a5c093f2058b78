#pragma once
// The saved progress of the whole catalogue: one UnitData per entry, in catalogue order.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Units/UnitData.h"

namespace Korvane::Core {

struct UnitDataArray {
    /// The levels a saved unit may have: far above anything upgrades reach, and low enough that
    /// prices and stats stay finite numbers.
    static constexpr int MAX_SAVED_LEVEL = 100;

    std::vector<UnitData> DataArray;

    /// Accepts any whitespace and ignores members it does not know. A file without `DataArray`
    /// is damage (DataError); a record that cannot be read is dropped and a level outside
    /// 1..MAX_SAVED_LEVEL repaired to 1, each described in `problems` when given.
    static UnitDataArray Read(const ConfigReader::Node& root,
                              std::vector<std::string>* problems = nullptr);
};

/// Members in the order Id, Level, IsOpened.
void to_json(nlohmann::ordered_json& json, const UnitData& data);
void to_json(nlohmann::ordered_json& json, const UnitDataArray& array);

}  // namespace Korvane::Core
