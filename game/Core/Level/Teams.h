#pragma once
// The two sides of a battle.

namespace Korvane::Core {

class Teams {
public:
    enum class Team : int { Player = 0, Enemy = 1 };
    static bool IsEnemy(Team team, Team other) { return team != other; }
};

using Team = Teams::Team;

}  // namespace Korvane::Core
