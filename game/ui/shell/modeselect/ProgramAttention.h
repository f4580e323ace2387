#pragma once

#include <string>

namespace Brim {

/// The one word for the most important thing that waits in a program; empty when nothing does.
std::string GetProgramCta(const std::string& programId);

/// Whether one of the program's events or recipes, or its saga map, has rewards to collect.
bool HasProgramRewards(const std::string& programId);

}  // namespace Brim
