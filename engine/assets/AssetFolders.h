#pragma once

#include <filesystem>

namespace Engine {

/// The folder of the running program, which holds the project's other programs too.
std::filesystem::path ProgramFolder();

/// The project's assets/ folder.
std::filesystem::path SourceAssetFolder();

/// What the generators of tools/ have written.
std::filesystem::path GeneratedAssetFolder();

/// tests/assets/, for tests and the driver.
std::filesystem::path TestAssetFolder();

}  // namespace Engine
