#pragma once
// The progress of one unit: its level (from 1) and whether it is unlocked; also its saved form.

namespace Korvane::Core {

struct UnitData {
    int Id = 0;
    int Level = 1;
    bool IsOpened = false;

    UnitData() = default;
    UnitData(int id, bool isOpened) : Id(id), IsOpened(isOpened) {}

    bool operator==(const UnitData&) const = default;
};

}  // namespace Korvane::Core
