/*
 * Leaves a note on disk when a fatal signal ends the process or when the main thread stops
 * beating, and offers the notes of earlier runs as reports. The CrashWatch constructor moves an
 * old note away first, because the signal handler truncates that same file. It then prepares the
 * path, the stack tracer and the handler's stack in advance, and installs the handler last.
 * HangWatch works apart from this: its own thread counts checks without a beat and shares only
 * atomics with the thread that calls Beat.
 */
#include "engine/platform/CrashWatch.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMostFrames = 64;
/// Counting silent checks, not time, keeps a suspended process from looking hung.
constexpr int kChecksInTimeout = 10;

// A signal handler may not allocate, and after an overflow it needs a stack of its own.
char g_notePath[PATH_MAX];
char g_handlerStack[1 << 16];

void OnFatalSignal(int signal) {
    if (const int note = open(g_notePath, O_WRONLY | O_CREAT | O_TRUNC, 0600); note >= 0) {
        const char* name = sigdescr_np(signal);
        void* frames[kMostFrames];
        // The frames are written only after the signal's name, so a trace never stands in the note
        // without its cause.
        if (write(note, name, strlen(name)) > 0 && write(note, "\n", 1) > 0)
            backtrace_symbols_fd(frames, backtrace(frames, kMostFrames), note);
        close(note);
    }
    // The signal is blocked while its handler runs, so this one waits until the return. By then
    // SA_RESETHAND has restored the default action, which ends the process.
    raise(signal);
}

std::filesystem::path ReportsFolder() { return DataFolder() / "crashes" / "earlier-runs"; }

double SecondsSince1970(std::filesystem::file_time_type time) {
    using namespace std::chrono;
    // Whole microseconds, which a double holds exactly.
    return static_cast<double>(duration_cast<microseconds>(file_clock::to_sys(time).time_since_epoch()).count()) / 1e6;
}

/// A move keeps the time that the crash wrote the note.
void KeepReport(const std::filesystem::path& noteFile) {
    std::error_code error;
    if (!exists(noteFile, error)) return;
    const std::filesystem::path folder = ReportsFolder();
    if (!CreateFolders(folder, error)) return Log::Warning("Cannot keep a crash report: " + error.message());
    const auto stamp = std::chrono::file_clock::now().time_since_epoch().count();
    std::filesystem::path report = folder / (std::to_string(stamp) + ".txt");
    // A rename would silently replace a report of the same name, so a taken "7.txt" leads to
    // "7-1.txt", then "7-2.txt".
    for (int other = 1; exists(report, error); ++other)
        report = folder / (std::to_string(stamp) + "-" + std::to_string(other) + ".txt");
    std::filesystem::rename(noteFile, report, error);
    if (error) Log::Warning("Cannot keep a crash report: " + error.message());
}

// Touches only signals whose handler is still `from`: the constructor claims those at their
// default, and the destructor gives back those that nobody has taken over since.
void ReplaceHandlers(sighandler_t from, sighandler_t to) {
    for (const int signal : kFatalSignals) {
        struct sigaction action{};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != from) continue;
        action.sa_handler = to;
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

CrashWatch::CrashWatch(const std::filesystem::path& noteFile) {
    KeepReport(noteFile);
    g_notePath[noteFile.string().copy(g_notePath, sizeof g_notePath - 1)] = '\0';
    // The first trace loads a library, which a handler must not do.
    void* frame = nullptr;
    backtrace(&frame, 1);
    // An alternate stack that is already in place is kept.
    if (stack_t stack{}; sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack = {.ss_sp = g_handlerStack, .ss_flags = 0, .ss_size = sizeof g_handlerStack};
        sigaltstack(&stack, nullptr);
    }
    ReplaceHandlers(SIG_DFL, OnFatalSignal);
}

CrashWatch::~CrashWatch() { ReplaceHandlers(OnFatalSignal, SIG_DFL); }

std::vector<CrashReport> CrashWatch::Reports() {
    std::vector<CrashReport> reports;
    std::error_code error;
    // With an error code, a missing folder gives an empty range instead of an exception, so no
    // crashes means no reports.
    for (const auto& entry : std::filesystem::directory_iterator(ReportsFolder(), error)) {
        const auto written = entry.last_write_time(error);
        if (const std::optional<std::string> text = ReadFile(entry.path()); text && !error)
            reports.push_back({SecondsSince1970(written), *text});
    }
    std::ranges::sort(reports, {}, &CrashReport::time);
    return reports;
}

void CrashWatch::ClearReports() {
    std::error_code error;
    std::filesystem::remove_all(ReportsFolder(), error);
}

// The thread is the last member, so the atomics exist before it starts, and it is stopped and
// joined before they go.
HangWatch::HangWatch(std::filesystem::path noteFile, double timeoutSeconds)
    : m_thread([=, this](const std::stop_token& stop) { Watch(stop, noteFile, timeoutSeconds); }) {}

bool HangWatch::Beat() {
    m_beaten = true;
    return m_hung.exchange(false);
}

void HangWatch::Watch(const std::stop_token& stop, const std::filesystem::path& noteFile, double timeoutSeconds) {
    const std::chrono::duration<double> interval(timeoutSeconds / kChecksInTimeout);
    // Guards nothing; the condition variable just needs a lock to wait with.
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any stopped;
    int silentChecks = 0;
    // False after a full interval, which makes a check due; true as soon as a stop is requested,
    // so destruction need not sit out the interval.
    while (!stopped.wait_for(lock, stop, interval, [&] { return stop.stop_requested(); })) {
        // The exchange stands first so that a beat is used up even while the watch is disabled.
        silentChecks = m_beaten.exchange(false) || !m_enabled ? 0 : silentChecks + 1;
        // Equality writes one note per hang, however long it lasts. With a timeout of 5 seconds,
        // checks come every 0.5 and the tenth silent one writes.
        if (silentChecks == kChecksInTimeout) m_hung = WriteFileAtomically(noteFile, "Application not responding\n");
    }
}

}  // namespace Engine
