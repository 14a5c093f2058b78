/*
 * Turns played attempts into the figures a designer reads, in three stages. AttemptJson writes one
 * attempt as an object, LevelRows folds a seed's attempts into one row for each run of attempts at
 * the same level, and Summarize groups the rows of all seeds by level and flags levels and units
 * that miss the targets. The stages share nothing but the JSON field names, so a field renamed in
 * one must be renamed in the next: most are read with at(), which throws when the key is missing.
 */
#include "game/Autoplay/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace Korvane::Autoplay::Balance {
namespace {

// Adds the counts of `from` (an object of numbers) into `into`.
void AddCounts(Json& into, const Json& from) {
    // A key not yet in `into` starts from 0: {"Melee": 2} plus {"Melee": 1, "Ranged": 3} gives
    // {"Melee": 3, "Ranged": 3}.
    for (const auto& [key, value] : from.items())
        into[key] = into.value(key, 0) + value.get<int>();
}

std::vector<double> Numbers(const std::vector<const Json*>& rows, const char* field) {
    std::vector<double> out;
    out.reserve(rows.size());
    for (const Json* row : rows)
        out.push_back(row->at(field).get<double>());
    return out;
}

Json Quartiles(const std::vector<double>& values) {
    return {{"q1", Quantile(values, 0.25)},
            {"median", Quantile(values, 0.5)},
            {"q3", Quantile(values, 0.75)}};
}

double Median(const std::vector<const Json*>& rows, const char* field) {
    return Quantile(Numbers(rows, field), 0.5);
}

// Per key of an object field (type levels, unit levels, placed units): the median over rows,
// a key a row lacks counting as 0.
Json MedianPerKey(const std::vector<const Json*>& rows, const char* field) {
    // The keys of all rows are gathered first, so that a key found in a single row still gets a
    // value from every row.
    std::set<std::string> keys;
    for (const Json* row : rows)
        for (const auto& [key, value] : row->at(field).items())
            keys.insert(key);
    Json out = Json::object();
    for (const std::string& key : keys) {
        // If three rows hold 2, 1 and no such key, the values are 2, 1 and 0 and the median is 1.
        std::vector<double> values;
        for (const Json* row : rows)
            values.push_back(row->at(field).value(key, 0));
        out[key] = Quantile(values, 0.5);
    }
    return out;
}

// Rounds to a whole percent, so 0.666 reads "67 %".
std::string Percent(double fraction) {
    return std::to_string(static_cast<int>(std::lround(fraction * 100.0))) + " %";
}

}  // namespace

// The Wilson score interval at 95 % for a win rate. Unlike the plain rate plus or minus an error,
// it stays useful for few trials and for rates of 0 or 1: 8 wins in 10 give about 0.49 to 0.94.
std::pair<double, double> WilsonInterval(int wins, int trials) {
    // Without trials nothing is known about the rate, so the interval is the whole range; this
    // also avoids dividing by 0.
    if (trials <= 0) return {0.0, 1.0};
    constexpr double z = 1.959964;
    const double n = trials, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // Clamped because rounding can push a bound slightly past 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Interpolates linearly between the two nearest values. For {1, 2, 4, 8} and q 0.75 the position
// is 0.75 * 3 = 2.25, so the result is 4 + (8 - 4) * 0.25 = 5. The list is taken by value because
// it gets sorted; an empty one gives 0.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q 1 the position is already the last index, and the limit keeps the upper neighbour
    // inside the list.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

Json AttemptJson(const LevelReport& r) {
    // Locked units read as level 0, so every unit of the catalogue has its line.
    std::map<std::string, int> unitLevels = r.unitLevels;
    // emplace does not overwrite, so a unit that already has a level keeps it.
    for (const std::string& unit : r.lockedUnits)
        unitLevels.emplace(unit, 0);
    // LevelRows reads these keys, and the progress count in BalanceLab.cpp searches the written
    // text for the "victory" outcome, so both depend on the names and on that word.
    return {{"level", r.levelNumber},
            {"world", r.world},
            {"location", r.location},
            {"outcome", r.victory ? "victory" : "defeat"},
            {"game_seconds", r.gameSeconds},
            {"streak_level", r.streakLevel},
            {"placed", r.placedByType},
            {"lost", r.lostByType},
            {"killed", r.enemiesKilled},
            {"energy_spent", r.energySpent},
            {"enemy_power", r.enemyPower},
            {"enemies", r.enemies},
            {"specials", r.specials},
            {"bombs", r.bombs.size()},
            {"money_before", r.moneyBefore},
            {"crystals_before", r.crystalsBefore},
            {"money_after", r.money},
            {"crystals_after", r.crystals},
            {"purchases", ToJson(r.purchases)},
            {"unit_levels", unitLevels},
            {"type_levels", r.typeLevels},
            {"next_upgrade_price", r.nextUpgradePrice},
            {"next_unlock_price", r.nextUnlockPrice},
            {"tutorial", r.tutorials}};
}

// Expects the attempts in the order they were played, because only neighbours of the same level
// are joined. Defeat, defeat, victory at level 4 followed by a victory at level 5 gives two rows:
// level 4 with 3 attempts and 2 retries, level 5 with 1 and 0.
std::vector<Json> LevelRows(std::uint64_t seed, const std::vector<Json>& attempts) {
    std::vector<Json> rows;
    for (const Json& attempt : attempts) {
        const int level = attempt.at("level").get<int>();
        if (rows.empty() || rows.back().at("level").get<int>() != level) {
            // The money and crystals "before" come from the first attempt and are not touched
            // again, while the "after" values are replaced by each later one. Together they span
            // the whole stay at the level, lost attempts included.
            rows.push_back({{"seed", seed},
                            {"level", level},
                            {"world", attempt.at("world")},
                            {"location", attempt.at("location")},
                            {"outcome", ""},
                            {"attempts", 0},
                            {"retries", 0},
                            {"game_seconds", 0.0},
                            {"streak_level", 0},
                            {"placed", Json::object()},
                            {"lost", Json::object()},
                            {"killed", 0},
                            {"energy_spent", 0},
                            {"enemy_power", 0.0},
                            {"enemies", 0},
                            {"specials", 0},
                            {"bombs", 0},
                            {"money_before", attempt.at("money_before")},
                            {"crystals_before", attempt.at("crystals_before")},
                            {"money_after", 0.0},
                            {"crystals_after", 0.0},
                            {"purchases", Json::array()},
                            {"unit_levels", Json::object()},
                            {"type_levels", Json::object()},
                            {"next_upgrade_price", 0.0},
                            {"next_unlock_price", 0.0}});
        }
        Json& row = rows.back();
        const int tries = row["attempts"].get<int>() + 1;
        row["attempts"] = tries;
        row["retries"] = tries - 1;
        // Overwritten each time, so a row ends as "defeat" only when the seed stopped without
        // winning the level.
        row["outcome"] = attempt.at("outcome");
        row["game_seconds"] =
            row["game_seconds"].get<double>() + attempt.at("game_seconds").get<double>();
        AddCounts(row["placed"], attempt.at("placed"));
        AddCounts(row["lost"], attempt.at("lost"));
        // Totals over all tries: 20 enemies in a lost attempt and 22 in the next make 42 for the
        // row.
        for (const char* count : {"killed", "energy_spent", "enemies", "specials", "bombs"})
            row[count] = row[count].get<int>() + attempt.at(count).get<int>();
        for (const Json& p : attempt.at("purchases"))
            row["purchases"].push_back(p);
        // The last attempt decides what the level ended with.
        for (const char* last :
             {"streak_level", "enemy_power", "money_after", "crystals_after", "unit_levels",
              "type_levels", "next_upgrade_price", "next_unlock_price"})
            row[last] = attempt.at(last);
    }
    return rows;
}

Json Summarize(const std::vector<Json>& rows, const Targets& targets) {
    // Holds pointers into `rows`, which must stay unchanged while they are in use. The map is
    // ordered, so the levels come out ascending.
    std::map<int, std::vector<const Json*>> byLevel;
    std::set<std::uint64_t> seeds;
    std::set<std::string> units;
    for (const Json& row : rows) {
        byLevel[row.at("level").get<int>()].push_back(&row);
        seeds.insert(row.at("seed").get<std::uint64_t>());
        for (const auto& [unit, level] : row.at("unit_levels").items())
            units.insert(unit);
    }

    Json levels = Json::array();
    Json flags = Json::array();
    int attemptsInAll = 0;
    for (const auto& entry : byLevel) {
        // Plain names, not a structured binding: the flag lambda captures the level.
        const int level = entry.first;
        const std::vector<const Json*>& levelRows = entry.second;
        int attempts = 0, wins = 0, bombs = 0, upgrades = 0, unlocks = 0;
        for (const Json* row : levelRows) {
            attempts += row->at("attempts").get<int>();
            // A row adds at most one win however many attempts it took.
            if (row->at("outcome") == "victory") ++wins;
            bombs += row->at("bombs").get<int>();
            for (const Json& p : row->at("purchases"))
                ++(p.at("kind") == "unlock" ? unlocks : upgrades);
        }
        attemptsInAll += attempts;
        // Wins per attempt, not per seed: one seed winning at the first try and another at the
        // third give 2 / 4 = 0.5, although both got through.
        const double rate = attempts > 0 ? static_cast<double>(wins) / attempts : 0.0;
        const auto [low, high] = WilsonInterval(wins, attempts);
        const double medianAttempts = Median(levelRows, "attempts");
        const double money = Median(levelRows, "money_after");
        const double upgrade = Median(levelRows, "next_upgrade_price");
        const double crystals = Median(levelRows, "crystals_after");
        const double unlock = Median(levelRows, "next_unlock_price");
        // Attempts, wins, bombs, upgrades and unlocks are sums over the seeds; the prices, times
        // and holdings are medians or quartiles of the rows. The world is read from the first row,
        // taking a level to lie in the same world for every seed.
        levels.push_back({{"level", level},
                          {"world", levelRows.front()->at("world")},
                          {"seeds", levelRows.size()},
                          {"attempts", attempts},
                          {"wins", wins},
                          {"win_rate", rate},
                          {"win_rate_low", low},
                          {"win_rate_high", high},
                          {"attempts_median", medianAttempts},
                          {"retries_q3", Quantile(Numbers(levelRows, "retries"), 0.75)},
                          {"game_seconds", Quartiles(Numbers(levelRows, "game_seconds"))},
                          {"money_after", Quartiles(Numbers(levelRows, "money_after"))},
                          {"crystals_after", Quartiles(Numbers(levelRows, "crystals_after"))},
                          {"next_upgrade_price", upgrade},
                          {"next_unlock_price", unlock},
                          {"energy_spent", Median(levelRows, "energy_spent")},
                          {"enemy_power", Median(levelRows, "enemy_power")},
                          {"enemies", Median(levelRows, "enemies")},
                          {"bombs", bombs},
                          {"upgrades", upgrades},
                          {"unlocks", unlocks},
                          {"type_levels", MedianPerKey(levelRows, "type_levels")},
                          {"unit_levels", MedianPerKey(levelRows, "unit_levels")}});
        // Clang 14 (the web build's) cannot capture a structured binding by name.
        auto flag = [&flags, level = level](std::string reason) {
            flags.push_back({{"level", level}, {"reason", std::move(reason)}});
        };
        // The tutorial levels are exempt from the win rate target, though not from the checks that
        // follow. A rate exactly on either limit is accepted.
        if (level > targets.tutorialLevels && attempts > 0 &&
            (rate < targets.winRateLow || rate > targets.winRateHigh))
            flag("win rate " + Percent(rate) + " outside " + Percent(targets.winRateLow) + "-" +
                 Percent(targets.winRateHigh));
        if (medianAttempts > targets.maxMedianAttempts)
            flag("the median seed needs " + std::to_string(static_cast<int>(medianAttempts)) +
                 " attempts");
        // A price of 0 is left out, since any money at all would exceed a multiple of it. With a
        // pileUp of 3 and a median price of 200, the flag would appear once the median money is
        // above 600.
        if (upgrade > 0 && money > targets.pileUp * upgrade)
            flag("money piles up: median " + std::to_string(std::lround(money)) + " against " +
                 std::to_string(std::lround(upgrade)) + " for the next upgrade");
        if (unlock > 0 && crystals > targets.pileUp * unlock)
            flag("crystals pile up: median " + std::to_string(std::lround(crystals)) + " against " +
                 std::to_string(std::lround(unlock)) + " for the next unlock");
    }

    // A seed has a unit by a level when its row there (or its last row before) shows it unlocked.
    Json bought = Json::object();
    for (const std::string& unit : units) {
        // A set, because a seed that owns the unit shows it in many rows and must count once.
        std::set<std::uint64_t> buyers;
        for (const Json& row : rows)
            if (row.at("level").get<int>() <= targets.everyUnitBy &&
                row.at("unit_levels").value(unit, 0) > 0)
                buyers.insert(row.at("seed").get<std::uint64_t>());
        // Measured against all seeds, so one that stopped early without the unit lowers the share.
        const double share =
            seeds.empty() ? 0.0 : static_cast<double>(buyers.size()) / seeds.size();
        bought[unit] = share;
        // Exactly half of the seeds is enough. The level is null because the flag concerns the
        // unit and not a single level.
        if (share < 0.5)
            flags.push_back(
                {{"level", nullptr},
                 {"unit", unit},
                 {"reason", unit + " unlocked by " + Percent(share) + " of seeds by level " +
                                std::to_string(targets.everyUnitBy)}});
    }

    // The targets are stored with the results, so the flags can be read against the limits that
    // produced them.
    return {{"seeds", seeds.size()},
            {"rows", rows.size()},
            {"attempts", attemptsInAll},
            {"targets",
             {{"win_rate", {targets.winRateLow, targets.winRateHigh}},
              {"past_level", targets.tutorialLevels},
              {"max_median_attempts", targets.maxMedianAttempts},
              {"pile_up", targets.pileUp},
              {"every_unit_by", targets.everyUnitBy}}},
            {"levels", levels},
            {"units_bought", bought},
            {"flags", flags}};
}

}  // namespace Korvane::Autoplay::Balance
