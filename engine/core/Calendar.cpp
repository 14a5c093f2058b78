/*
 * Converts dates to a running day number and back, and gets today from the set source or else the
 * machine's local time. The arithmetic uses years that begin in March, which puts the leap day
 * last, grouped into 400-year eras of 146097 days.
 */
#include "engine/core/Calendar.h"

#include <ctime>

namespace Engine {
namespace {

// Howard Hinnant's civil-date algorithms (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first: year -1 falls in era
    // -1 as year 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u +
                         static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

int CalendarDate::DayOfYear() const {
    return static_cast<int>(DayNumber() - DaysFromCivil(year, 1, 1)) + 1;
}

std::int64_t CalendarDate::DayNumber() const {
    return DaysFromCivil(year, month, day);
}

CalendarDate CalendarDate::FromDayNumber(std::int64_t z) {
    // Day 0 becomes 719468: era 4, day 135080 in it, year 369, day 306 of that year, which comes
    // out as 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
    const unsigned doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
    const unsigned mp = (5u * doy + 2u) / 153u;
    const auto d = static_cast<int>(doy - (153u * mp + 2u) / 5u + 1u);
    const int m = static_cast<int>(mp < 10u ? mp + 3u : mp - 9u);
    const auto y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    return {y, m, d};
}

Calendar& Calendar::Current() {
    return Runtime::Current().Service<Calendar>();
}

CalendarDate Calendar::Today() const {
    if (_source) return _source();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm struct counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace Engine
