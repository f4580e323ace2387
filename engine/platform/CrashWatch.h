#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

/// A crash of an earlier run: what its note says, and when it was written.
struct CrashReport {
    double time = 0;  ///< Seconds since 1970, UTC.
    std::string text;
};

/// While it lives, a fatal signal leaves the stack in a file before it ends the process. One at a time. A signal that a
/// sanitizer or the like already handles is left alone.
class CrashWatch {
public:
    /// A note that an earlier run left in the file is first moved among the crash reports.
    explicit CrashWatch(const std::filesystem::path& noteFile);
    CrashWatch(const CrashWatch&) = delete;
    ~CrashWatch();

    /// The crashes of earlier runs, oldest first. They are kept in the data folder until they are cleared.
    static std::vector<CrashReport> Reports();
    static void ClearReports();
};

/// Makes a file when the main thread stops beating, so that a hang is known of even if it never ends.
class HangWatch {
public:
    HangWatch(std::filesystem::path noteFile, double timeoutSeconds);

    /// Call it every frame. True once after each hang.
    bool Beat();
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    void Watch(const std::stop_token& stop, const std::filesystem::path& noteFile, double timeoutSeconds);

    std::atomic<bool> m_enabled = false;
    std::atomic<bool> m_beaten = false;
    std::atomic<bool> m_hung = false;
    std::jthread m_thread;
};

}  // namespace Engine
