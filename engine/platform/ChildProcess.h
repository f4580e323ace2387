#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/FileDescriptor.h"

namespace Engine {

/// Another program, running no longer than this object does. It also dies with the thread that started it, even when
/// that crashes, so start it from the main thread.
class ChildProcess {
public:
    /// `environment` holds "NAME=value" entries, which replace or add to our own. Throws when no process can be made;
    /// a program that cannot be run just ends its output at once.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The next line of its standard output; nothing once that has ended, or when none comes in time.
    std::optional<std::string> ReadLine(double timeoutSeconds);

    /// Its process id; -1 once it has been seen to end.
    int Id() const { return m_id; }
    /// Whether it has ended, by itself or killed. Its output can still be read.
    bool HasEnded();
    /// Its exit code once it has ended by itself; 128 and the signal's number for one that a signal ended.
    int ExitStatus() const { return m_exitStatus; }
    /// Its processor time, user and system, and that of the programs that it started and waited for, in seconds; 0
    /// until `HasEnded` has seen it end.
    double ProcessorSeconds() const { return m_processorSeconds; }

    /// Asks it to end and waits for that; one that takes more than a few seconds is killed.
    void Stop();
    /// Ends it with no chance to tidy up, as a crash would.
    void Kill();

private:
    bool ReadMore(int timeoutMilliseconds);

    int m_id = -1;
    int m_exitStatus = -1;
    double m_processorSeconds = 0;
    FileDescriptor m_output;
    std::string m_unread;
};

}  // namespace Engine
