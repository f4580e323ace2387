#include "framework/core/JsonLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"

namespace KW::JsonLines {
namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

/// The files that cannot be written, and why. A file is warned of once, and again when the reason changes, or when it
/// fails once more after it has been written since and a while has passed: on a full disk, a file that is cut short and
/// written anew succeeds now and then in the room that it freed, and would otherwise be warned of again each time.
class Trouble {
public:
    /// Seconds of quiet after a warning, however often the file fails and is written meanwhile.
    static constexpr double kQuietSeconds = 10 * 60;

    void Failed(const std::filesystem::path& file, int error) {
        const std::string reason = std::strerror(error);
        const double now = Engine::Time::UtcNow();
        {
            const std::scoped_lock lock(m_mutex);
            const auto [known, isNew] = m_files.try_emplace(file.string(), State{reason, now, false});
            if (!isNew) {
                State& state = known->second;
                const bool isAgain = state.writtenSince && now - state.warned >= kQuietSeconds;
                if (state.reason == reason && !isAgain) return;
                state = {reason, now, false};
            }
        }
        Engine::Log::Warning("Cannot write " + file.string() + ": " + reason);
    }
    void Wrote(const std::filesystem::path& file) {
        const std::scoped_lock lock(m_mutex);
        if (m_files.empty()) return;
        if (const auto known = m_files.find(file.string()); known != m_files.end()) known->second.writtenSince = true;
    }

private:
    struct State {
        std::string reason;
        double warned = 0;
        bool writtenSince = false;
    };
    std::mutex m_mutex;
    std::unordered_map<std::string, State> m_files;
};

Trouble& FilesInTrouble() {
    static Trouble trouble;
    return trouble;
}

/// A file is made as rw-r--r-- less the umask: a stream would make it rw-rw-rw- less the umask.
Engine::FileDescriptor OpenFile(const std::filesystem::path& file, int flags) {
    std::error_code ignored;
    Engine::CreateFolders(file.parent_path(), ignored);
    Engine::FileDescriptor descriptor(open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, kFileMode));
    if (!descriptor) FilesInTrouble().Failed(file, errno);
    return descriptor;
}

bool SendAll(const Engine::FileDescriptor& descriptor, const std::filesystem::path& file, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t written = write(descriptor.Get(), text.data() + sent, text.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            FilesInTrouble().Failed(file, written < 0 ? errno : ENOSPC);
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    FilesInTrouble().Wrote(file);
    return true;
}

void Store(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records, int flags) {
    const Engine::FileDescriptor descriptor = OpenFile(file, flags);
    if (!descriptor) return;
    std::string text;
    for (const Engine::Dictionary& record : records) text += Engine::Json::Write(record) + '\n';
    SendAll(descriptor, file, text);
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

void Append(const std::filesystem::path& file, const Engine::Dictionary& record) { Store(file, {record}, O_APPEND); }

void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records) {
    Store(file, records, O_TRUNC);
}

void Appender::Append(const std::filesystem::path& file, const Engine::Dictionary& record) {
    if (Open(file)) Send(file, Engine::Json::Write(record) + '\n');
}

void Appender::Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records) {
    if (!Open(file)) return;
    if (ftruncate(m_descriptor.Get(), 0) != 0) return FilesInTrouble().Failed(file, errno);
    std::string text;
    for (const Engine::Dictionary& record : records) text += Engine::Json::Write(record) + '\n';
    Send(file, text);
}

bool Appender::Open(const std::filesystem::path& file) {
    if (m_descriptor && file == m_file) return true;
    m_file = file;
    m_descriptor = OpenFile(file, O_APPEND);
    return static_cast<bool>(m_descriptor);
}

void Appender::Send(const std::filesystem::path& file, const std::string& text) { SendAll(m_descriptor, file, text); }

}  // namespace KW::JsonLines
