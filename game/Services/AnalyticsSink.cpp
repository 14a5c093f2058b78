/*
 * Builds one JSON record per progression event and appends it as a line to a file in the data
 * directory. Bad arguments are thrown back to the caller, while a failure to serialise or write is
 * caught and costs only that event.
 */
#include "game/Services/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace _3::Scripts::Services {

AnalyticsSink::AnalyticsSink(const Engine::DataDirectory& directory) : _directory(&directory) {}

std::string_view AnalyticsSink::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value cast from outside the enumeration.
    throw Engine::ArgumentError("ProgressionStatus out of range");
}

void AnalyticsSink::AddProgressionEvent(ProgressionStatus status,
                                        const std::vector<std::string>& progression,
                                        std::optional<int> score) {
    if (progression.empty() || progression.size() > 3)
        throw Engine::ArgumentError("AnalyticsSink: one to three progression names are needed");
    // ordered_json keeps insertion order, so each line reads status, progression, then score.
    nlohmann::ordered_json record;
    record["status"] = StatusName(status);
    record["progression"] = progression;
    if (score) record["score"] = *score;
    try {
        // dump() sits inside the try as well: it throws on text that is not valid UTF-8.
        _directory->AppendLine(FILE_NAME, record.dump());
    } catch (const std::exception& error) {
        // The flag is never cleared, so a sink warns once in its lifetime but still tries each
        // later event.
        if (!_hasReportedFailure)
            Engine::Log::Warning(std::string("[Analytics] events are not recorded: ") +
                                 error.what());
        _hasReportedFailure = true;
    }
}

}  // namespace _3::Scripts::Services
