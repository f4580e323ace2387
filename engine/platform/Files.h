#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine {

/// Where everything that outlives a run is kept. Until a program chooses one it is a temporary folder, removed when
/// the process-wide state resets, so tests never touch a player's files.
std::filesystem::path DataFolder();
/// Creates the folder if need be. Call it before anything reads the preferences.
void SetDataFolder(const std::filesystem::path& folder);
/// Why the data folder cannot take the game's saves, such as "Read-only file system" or "No space left on device"
/// (a few megabytes); empty when it can.
std::string DataFolderProblem();
/// The game's folder under the user's XDG data folder.
std::filesystem::path DefaultDataFolder();
std::filesystem::path HomeFolder();

enum class eFileAccess { Default, OwnerOnly };

/// Makes the folder and those missing above it as rwxr-xr-x, narrowed by the process's umask but never widened by it,
/// as one of 0 would: nobody else may write in them. False, with the reason in `error`, when one cannot be made.
bool CreateFolders(const std::filesystem::path& folder, std::error_code& error);

// The functions below may be called from any thread.

/// The file's bytes; none when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
/// Replaces the file in one step, so that a crash leaves the old contents or the new, and waits until the disk holds
/// it, unless it lies in a TemporaryFolder of this process, which takes it away anyway. Creates missing folders. On
/// failure, errno says why.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                       eFileAccess access = eFileAccess::Default);
/// `root / relative`, for a name that came from outside. None when it is empty, absolute or climbs with "..".
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);

/// A new, empty folder that only its owner can enter, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace Engine
