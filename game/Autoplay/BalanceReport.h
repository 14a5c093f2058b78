#pragma once
// The balance lab's page: report.html made from a folder's summary.json and levels.jsonl by the
// report script (scripts/balance/report.mjs, on Node with the charting packages that
// `scripts/install-deps --balance` installs).

#include <filesystem>
#include <string>

namespace Korvane::Autoplay::Balance {

/// The report script of this checkout.
std::filesystem::path ReportScript();

/// Writes `folder`/report.html; false, with the reason in `failure`, when Node, the script or its
/// packages are missing or the script fails.
bool WriteReport(const std::filesystem::path& folder, std::string& failure);

}  // namespace Korvane::Autoplay::Balance
