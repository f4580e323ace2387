#include "framework/core/utils/FileUtils.h"

#include <fnmatch.h>

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "framework/core/TaskManager.h"
#include "framework/core/http/HttpRequest.h"

namespace fs = std::filesystem;

namespace KW::FileUtils {
namespace {

Engine::Routine FetchText(std::string url, TextCallback callback) {
    const auto request = Engine::Make<HttpRequest>(url);
    co_await request->Exchange();
    callback(request->Text());
}

}  // namespace

std::optional<std::vector<fs::path>> GetFiles(const fs::path& path, const std::string& searchPattern,
                                              eSearchOption searchOption) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        if (searchOption == eSearchOption::TopDirectoryOnly) entry.disable_recursion_pending();
        std::error_code vanished;
        if (entry->is_regular_file(vanished) &&
            fnmatch(searchPattern.c_str(), entry->path().filename().c_str(), 0) == 0)
            files.push_back(entry->path());
    }
    if (error) return std::nullopt;
    std::ranges::sort(files);
    return files;
}

void ReadAllText(const std::string& path, TextCallback callback) {
    if (Engine::Contains(path, "://")) {
        TaskManager::RunOnMainThread(FetchText(path, std::move(callback)));
    } else {
        callback(Engine::ReadFile(path));
    }
}

fs::path GetHomeDir() { return Engine::HomeFolder(); }

}  // namespace KW::FileUtils
