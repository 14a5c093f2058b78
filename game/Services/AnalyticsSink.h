#pragma once
// The analytics back end: progression events appended as JSON lines to a file of the data
// directory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DataDirectory.h"

namespace _3::Scripts::Services {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    /// Writes into `directory`, which must outlive the sink.
    explicit AnalyticsSink(const Engine::DataDirectory& directory);

    /// One line: {"status":"start","progression":["Level_3_5","5"]}, plus "score" when given.
    /// Up to three progression names; a write that fails is reported once and dropped, since a
    /// lost report must not stop the game.
    void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& progression,
                             std::optional<int> score = std::nullopt);

    static std::string_view StatusName(ProgressionStatus status);

private:
    const Engine::DataDirectory* _directory;
    bool _hasReportedFailure = false;
};

}  // namespace _3::Scripts::Services
