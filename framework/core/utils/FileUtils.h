#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"

namespace KW::FileUtils {

enum class eSearchOption { TopDirectoryOnly, AllDirectories };

/// The files whose names match the wildcard pattern, sorted. None when the folder is missing or cannot be listed.
std::optional<std::vector<std::filesystem::path>> GetFiles(const std::filesystem::path& path,
                                                           const std::string& searchPattern,
                                                           eSearchOption searchOption);

using TextCallback = Engine::Callback<std::optional<std::string>>;
/// A file is answered at once, with none when it is missing. A URL is answered later, with whatever body came back.
void ReadAllText(const std::string& path, TextCallback callback);

std::filesystem::path GetHomeDir();

}  // namespace KW::FileUtils
