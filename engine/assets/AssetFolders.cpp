/*
 * Derives the folders from the running program's path, which Linux gives as /proc/self/exe: for
 * /p/bin/tool, the generated assets are in /p/assets.
 */
#include "engine/assets/AssetFolders.h"

namespace Engine {

std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::filesystem::path SourceAssetFolder() { return ProgramFolder().parent_path() / "source-assets"; }

std::filesystem::path GeneratedAssetFolder() { return ProgramFolder().parent_path() / "assets"; }

std::filesystem::path TestAssetFolder() { return ProgramFolder().parent_path() / "test-assets"; }

}  // namespace Engine
