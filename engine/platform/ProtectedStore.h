#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Credentials, in a file that only the user can read. A change is on disk when its call returns true; a failure is
/// logged, and the value still holds for this run.
namespace Engine::ProtectedStore {

std::optional<std::string> Get(std::string_view name);
bool Set(std::string_view name, std::string_view secret);
bool Delete(std::string_view name);
/// Where the file was kept aside when this run found it damaged, in any way: cut short, emptied, or holding what is not
/// text. Empty when it was sound, or missing; "" in a path when it was damaged but could not be moved.
std::optional<std::filesystem::path> DamagedFileKeptAs();

}  // namespace Engine::ProtectedStore
