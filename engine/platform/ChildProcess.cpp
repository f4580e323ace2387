/*
 * Starts a program with its standard output on a pipe, reads that output by lines and reaps the
 * process. ReadLine gathers bytes in m_unread through ReadMore until a newline arrives. HasEnded,
 * Stop and Kill each reap the process and then set m_id to -1, which keeps later calls from
 * waiting for or signalling an id that the system may have reused.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStopPatience{5};
constexpr int kCannotRun = 127;

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    // Nothing may allocate between vfork and exec, so both lists are made first. The first entry of a name wins.
    std::vector<char*> argv = Pointers(arguments);
    argv.insert(argv.begin(), const_cast<char*>(program.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = Pointers(environment);
    // Our own entries follow the caller's, so the caller's come first where a name is in both.
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);

    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    m_output = FileDescriptor(ends[0]);
    // Closed when the constructor returns; while this process held a write end, the pipe would
    // never report its end.
    const FileDescriptor childsEnd(ends[1]);

    // The child borrows this process's memory until it runs the program (vfork), rather than being given a copy of
    // its page tables: copying them, and the faults on each page that this process writes next, cost milliseconds in
    // a process of the game's size. No handler may run in the borrowed memory, so signals wait meanwhile.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t parent = getpid();
    m_id = vfork();
    if (m_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl; a changed parent id shows
        // that it died before.
        if (getppid() != parent) _exit(kCannotRun);
        // The copy made by dup2 does not carry O_CLOEXEC, so it stays open in the new program.
        dup2(childsEnd.Get(), STDOUT_FILENO);
        close_range(STDERR_FILENO + 1, ~0U, 0);
        // The signal mask survives execve, so without this the program would start with its
        // signals blocked.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and stream flushing, which would act on the parent's
        // borrowed memory.
        _exit(kCannotRun);
    }
    const int reason = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (m_id < 0) throw std::system_error(reason, std::generic_category(), "vfork");
}

ChildProcess::~ChildProcess() { Stop(); }

std::optional<std::string> ChildProcess::ReadLine(double timeoutSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    size_t end = 0;
    while ((end = m_unread.find('\n')) == std::string::npos) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on polls of 0. Once the
        // deadline has passed the count is clamped to 0, as a negative timeout would make poll
        // wait forever; output already in the pipe is still taken.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (!ReadMore(std::max(0, static_cast<int>(left.count())))) return std::nullopt;
    }
    std::string line = m_unread.substr(0, end);
    m_unread.erase(0, end + 1);
    return line;
}

bool ChildProcess::ReadMore(int timeoutMilliseconds) {
    pollfd output{.fd = m_output.Get(), .events = POLLIN, .revents = 0};
    const int ready = poll(&output, 1, timeoutMilliseconds);
    // An interrupted poll counts as progress, so ReadLine tries again with the time left; a
    // timeout gives false.
    if (ready <= 0) return ready < 0 && errno == EINTR;

    std::array<char, 1024> buffer{};
    const ssize_t count = read(m_output.Get(), buffer.data(), buffer.size());
    if (count > 0) m_unread.append(buffer.data(), static_cast<size_t>(count));
    // A read of 0 bytes means that every write end is closed, and ends ReadLine's wait.
    return count > 0;
}

bool ChildProcess::HasEnded() {
    if (m_id < 0) return true;
    int status = 0;
    rusage usage{};
    if (wait4(m_id, &status, WNOHANG, &usage) != m_id) return false;
    m_processorSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // An exit code of 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_id = -1;
    return true;
}

void ChildProcess::Stop() {
    if (m_id < 0) return;
    kill(m_id, SIGTERM);
    for (const auto deadline = Clock::now() + kStopPatience; Clock::now() < deadline;) {
        // 0 means still running; anything else means that it was reaped or is no longer there to
        // wait for.
        if (waitpid(m_id, nullptr, WNOHANG) != 0) {
            m_id = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Kill();
}

void ChildProcess::Kill() {
    if (m_id < 0) return;
    kill(m_id, SIGKILL);
    while (waitpid(m_id, nullptr, 0) < 0 && errno == EINTR) continue;
    m_id = -1;
}

}  // namespace Engine
