#include "localserver/store/LineFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace Brim::LocalServer {
namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

}  // namespace

bool LineFiles::Append(const std::filesystem::path& file, std::string_view line, std::uintmax_t mostBytes) {
    const auto [found, isNew] = m_open.try_emplace(file);
    OpenFile& open = found->second;
    if (isNew) {
        std::error_code missing;
        const std::uintmax_t size = std::filesystem::file_size(file, missing);
        open.bytes = missing ? 0 : size;
    }
    if (open.bytes > mostBytes) {
        open.stream.close();
        std::filesystem::rename(file, file.string() + ".old");
        open.bytes = 0;
    }
    if (!open.stream.is_open()) {
        // Made as rw-r--r-- less the umask: the stream alone would make it rw-rw-rw- less the umask.
        if (const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kFileMode); made >= 0) ::close(made);
        open.stream.open(file, std::ios::app);
    }

    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    if (!open.stream.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        // Opened again for the next line, which may find the folder writable again.
        m_open.erase(found);
        return false;
    }
    open.bytes += text.size();
    return true;
}

}  // namespace Brim::LocalServer
