#pragma once

#include "engine/core/Value.h"

/// A program's "about" and "feature" pages, which are numbered texts, and whether the player has seen them as they now
/// read. `location` names the screen that asks. Pages come as a list of {"text": ...}.
namespace Brim::ProgramInfo {

Engine::List GetAboutInfoData(const std::string& programId, const std::string& location);
bool IsAboutInfoEnabled(const std::string& programId, const std::string& location);
bool IsAboutInfoNew(const std::string& programId, const std::string& location);
void RecordAboutInfoSeen(const std::string& programId, const std::string& location);

Engine::List GetFeatureData(const std::string& programId, const std::string& location);
bool IsFeatureInfoEnabled(const std::string& programId, const std::string& location);
bool IsFeatureInfoNew(const std::string& programId, const std::string& location);
void RecordFeatureInfoSeen(const std::string& programId, const std::string& location);

}  // namespace Brim::ProgramInfo
