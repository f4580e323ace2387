#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Value.h"

/// Files of one JSON object a line. They hold records that the game can do without, so a failed write only warns.
namespace KW::JsonLines {

/// Skips what does not parse, such as a line that a crash cut short.
std::vector<Engine::Dictionary> Read(const std::filesystem::path& file);
void Append(const std::filesystem::path& file, const Engine::Dictionary& record);
void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records);

}  // namespace KW::JsonLines
