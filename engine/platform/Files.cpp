#include "engine/platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/net/FileDescriptor.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct DataFolderChoice {
    fs::path chosen;
    std::optional<TemporaryFolder> temporary;
};

Global<DataFolderChoice> g_dataFolder;

/// The temporary folders of this process that have not been removed yet. What is written in one goes with it, so it
/// is still replaced in one step, which a crash of the program cannot split, but the wait for the disk to hold it,
/// milliseconds a file, buys nothing.
struct TemporaryFolders {
    std::mutex mutex;
    std::vector<std::string> paths;

    static TemporaryFolders& Get() {
        static TemporaryFolders folders;
        return folders;
    }

    bool Holds(const fs::path& file) {
        const std::string text = file.string();
        const std::scoped_lock lock(mutex);
        return std::ranges::any_of(paths, [&](const std::string& folder) {
            return text.size() > folder.size() && text.starts_with(folder) && text[folder.size()] == '/';
        });
    }
};

bool WriteAll(const FileDescriptor& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file.Get(), bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

fs::path PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

fs::path DataFolder() {
    auto& choice = *g_dataFolder;
    if (!choice.chosen.empty()) return choice.chosen;
    if (!choice.temporary) choice.temporary.emplace();
    return choice.temporary->Path();
}

bool CreateFolders(const fs::path& folder, std::error_code& error) {
    error.clear();
    if (folder.empty() || fs::is_directory(folder, error)) return !error;
    if (const fs::path parent = folder.parent_path(); parent != folder && !CreateFolders(parent, error)) return false;
    // The standard library makes folders as rwxrwxrwx less the umask.
    if (mkdir(folder.c_str(), S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH) == 0 || errno == EEXIST) return true;
    error.assign(errno, std::generic_category());
    return false;
}

void SetDataFolder(const fs::path& folder) {
    std::error_code error;
    CreateFolders(folder, error);
    if (error) Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message());
    g_dataFolder->chosen = fs::absolute(folder, error);
}

std::string DataFolderProblem() {
    // The preferences alone take a few hundred kilobytes.
    constexpr std::uintmax_t kRoomForSaves = 4 << 20;
    std::error_code error;
    // Saving makes the folder again if it has gone, and so does the look.
    CreateFolders(DataFolder(), error);
    // A file made and removed at once says whether files can be made here without waiting for the disk to flush it,
    // as a game in play looks again every so often.
    std::string probe = (DataFolder() / ".can-write.XXXXXX").string();
    if (const FileDescriptor file(mkostemp(probe.data(), O_CLOEXEC)); !file) return std::strerror(errno);
    unlink(probe.c_str());
    const fs::space_info space = fs::space(DataFolder(), error);
    return !error && space.available < kRoomForSaves ? std::strerror(ENOSPC) : "";
}

fs::path DefaultDataFolder() {
    const fs::path dataHome = PathFromEnvironment("XDG_DATA_HOME");
    return (dataHome.is_absolute() ? dataHome : HomeFolder() / ".local/share") / "brim";
}

fs::path HomeFolder() {
    if (fs::path home = PathFromEnvironment("HOME"); !home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : ".";
}

std::optional<std::string> ReadFile(const fs::path& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return std::nullopt;

    // Read straight into the text, made at the size that the file gives, rather than block by block into a text that
    // grows and is copied as it does: the assets read at each start are many, and some large. A byte more, so that
    // the read that finds the end needs no more room; a file without a size, or one that grew, doubles the room.
    struct stat status{};
    const bool sized = fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode);
    std::string contents(sized ? static_cast<std::size_t>(status.st_size) + 1 : std::size_t{64} * 1024, '\0');
    std::size_t length = 0;
    while (true) {
        if (length == contents.size()) contents.resize(contents.size() * 2);
        const ssize_t count = read(file.Get(), contents.data() + length, contents.size() - length);
        if (count == 0) {
            contents.resize(length);
            return contents;
        }
        if (count > 0) {
            length += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

bool WriteFileAtomically(const fs::path& path, std::string_view contents, eFileAccess access) {
    std::error_code ignored;
    CreateFolders(path.parent_path(), ignored);

    // The draft is born owner-only, so a secret is never readable by others, even for a moment.
    std::string draft = path.string() + ".XXXXXX";
    const FileDescriptor file(mkostemp(draft.data(), O_CLOEXEC));
    if (!file) return false;
    if (access == eFileAccess::Default) fchmod(file.Get(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

    const bool durable = !TemporaryFolders::Get().Holds(path);
    const bool replaced = WriteAll(file, contents) && (!durable || fsync(file.Get()) == 0) &&
                          std::rename(draft.c_str(), path.c_str()) == 0;
    if (!replaced) {
        const int reason = errno;
        unlink(draft.c_str());
        errno = reason;
    }
    return replaced;
}

std::optional<fs::path> ResolveInside(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path path(relative);
    if (path.has_root_path() || std::find(path.begin(), path.end(), "..") != path.end()) return std::nullopt;
    return root / path;
}

TemporaryFolder::TemporaryFolder() {
    std::string name = fs::temp_directory_path() / "brim-XXXXXX";
    if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "Cannot create " + name);
    m_path = name;
    TemporaryFolders& live = TemporaryFolders::Get();
    const std::scoped_lock lock(live.mutex);
    live.paths.push_back(name);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
    TemporaryFolders& live = TemporaryFolders::Get();
    const std::scoped_lock lock(live.mutex);
    if (const auto found = std::ranges::find(live.paths, m_path.string()); found != live.paths.end())
        live.paths.erase(found);
}

}  // namespace Engine
