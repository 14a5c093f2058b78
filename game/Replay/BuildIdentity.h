#pragma once
// What a replay must match to play back exactly: the build and the authored data.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Hash.h"

namespace Korvane::Replay {

using Engine::Fnv1a;

/// The commit the build was configured at, and its build type ("3f2a9c1d0b7e release").
std::string BuildName();

/// A hash of the authored files (config/ and levels/ under `assetsDirectory`) as they are on
/// disk now: names and contents, in name order. Computed once per directory and kept.
std::string AuthoredDataHash(const std::filesystem::path& assetsDirectory);
std::string AuthoredDataHash();

}  // namespace Korvane::Replay
