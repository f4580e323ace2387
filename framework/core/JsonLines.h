#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Value.h"
#include "engine/net/FileDescriptor.h"

/// Files of one JSON object a line. They hold records that the game can do without, so a failed write only warns.
namespace KW::JsonLines {

/// Skips what does not parse, such as a line that a crash cut short.
std::vector<Engine::Dictionary> Read(const std::filesystem::path& file);
void Append(const std::filesystem::path& file, const Engine::Dictionary& record);
void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records);

/// Keeps its file open for records that come often, so that adding one costs a single write rather than an opening
/// and a closing of the file. Each record is the system's as soon as it is added, so a crash of the process after it
/// loses nothing. The file is opened again when its path changes.
class Appender {
public:
    void Append(const std::filesystem::path& file, const Engine::Dictionary& record);
    /// Replaces what the file holds.
    void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records);

private:
    bool Open(const std::filesystem::path& file);
    void Send(const std::filesystem::path& file, const std::string& text);

    std::filesystem::path m_file;
    Engine::FileDescriptor m_descriptor;
};

}  // namespace KW::JsonLines
