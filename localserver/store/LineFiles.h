#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

namespace Brim::LocalServer {

/// Files that grow a line at a time, each kept open from its first line on: the server alone writes in its folder.
class LineFiles {
public:
    /// Adds the line and its end to the file, and hands both to the system at once. A file already past `mostBytes`
    /// first replaces the one before it, under its name with ".old" added. Returns false if the line cannot be written.
    bool Append(const std::filesystem::path& file, std::string_view line, std::uintmax_t mostBytes);

private:
    struct OpenFile {
        std::ofstream stream;
        std::uintmax_t bytes = 0;
    };

    std::map<std::filesystem::path, OpenFile> m_open;
};

}  // namespace Brim::LocalServer
