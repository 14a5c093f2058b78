#pragma once
// The local calendar: today's date, from the machine's clock unless a test or a tool sets it.

#include <cstdint>
#include <functional>

#include "engine/platform/Runtime.h"

namespace Engine {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    /// 1 for January 1st, up to 366.
    int DayOfYear() const;
    /// Days since 1970-01-01: grows by one each day, across years.
    std::int64_t DayNumber() const;
    static CalendarDate FromDayNumber(std::int64_t days);
};

class Calendar : public RuntimeService {
public:
    explicit Calendar(Runtime&) {}
    static Calendar& Current();

    CalendarDate Today() const;
    /// Replaces the machine's date (tests move days); null goes back to the machine's.
    void SetSource(std::function<CalendarDate()> source) { _source = std::move(source); }

private:
    std::function<CalendarDate()> _source;
};

}  // namespace Engine
