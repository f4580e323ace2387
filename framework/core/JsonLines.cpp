#include "framework/core/JsonLines.h"

#include <fcntl.h>

#include <fstream>
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"

namespace KW::JsonLines {
namespace {

void Store(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records, std::ios::openmode mode) {
    std::error_code ignored;
    create_directories(file.parent_path(), ignored);
    std::ofstream out(file, mode);
    for (const Engine::Dictionary& record : records) out << Engine::Json::Write(record) << '\n';
    if (!out.flush()) Engine::Log::Warning("Cannot write " + file.string());
}

}  // namespace

std::vector<Engine::Dictionary> Read(const std::filesystem::path& file) {
    std::vector<Engine::Dictionary> records;
    for (const std::string& line : Engine::SplitNonEmpty(Engine::ReadFile(file).value_or(""), "\n")) {
        const std::optional<Engine::Value> record = Engine::Json::Parse(line);
        if (record && record->IsDictionary()) records.push_back(record->AsDictionary());
    }
    return records;
}

void Append(const std::filesystem::path& file, const Engine::Dictionary& record) {
    Store(file, {record}, std::ios::app);
}

void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records) {
    Store(file, records, std::ios::trunc);
}

void Appender::Append(const std::filesystem::path& file, const Engine::Dictionary& record) {
    if (Open(file)) Send(file, Engine::Json::Write(record) + '\n');
}

void Appender::Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records) {
    if (!Open(file)) return;
    if (ftruncate(m_descriptor.Get(), 0) != 0) return Engine::Log::Warning("Cannot write " + file.string());
    std::string text;
    for (const Engine::Dictionary& record : records) text += Engine::Json::Write(record) + '\n';
    Send(file, text);
}

bool Appender::Open(const std::filesystem::path& file) {
    if (m_descriptor && file == m_file) return true;
    std::error_code ignored;
    create_directories(file.parent_path(), ignored);
    m_file = file;
    m_descriptor = Engine::FileDescriptor(open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!m_descriptor) Engine::Log::Warning("Cannot write " + file.string());
    return static_cast<bool>(m_descriptor);
}

void Appender::Send(const std::filesystem::path& file, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t written = write(m_descriptor.Get(), text.data() + sent, text.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Engine::Log::Warning("Cannot write " + file.string());
        sent += static_cast<std::size_t>(written);
    }
}

}  // namespace KW::JsonLines
