#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_set>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/core/UnobservedException.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/CrashWatch.h"
#include "engine/platform/Files.h"
#include "engine/platform/StackTrace.h"
#include "engine/scene/Component.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/JsonLines.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/server/Secrets.h"
#include "game/app/services/ICrashReporter.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using KW::Server::WithoutSecrets;
using eKind = ICrashReporter::Report::eKind;

std::filesystem::path FileNamed(const char* name) { return Engine::DataFolder() / "crashes" / name; }
std::filesystem::path ReportsFile() { return FileNamed("reports.jsonl"); }
std::filesystem::path BreadcrumbsFile() { return FileNamed("breadcrumbs.jsonl"); }
std::filesystem::path ScopeFile() { return FileNamed("scope.json"); }
std::filesystem::path NoteFile(eKind kind) { return FileNamed(kind == eKind::crash ? "crash.txt" : "hang.txt"); }

/// A service that is down is asked again after this long.
constexpr double kRetrySeconds = 30;

template <class T>
std::vector<T> Newest(const std::vector<T>& records, size_t count) {
    return {records.end() - std::min(records.size(), count), records.end()};
}

bool IsSent(const Dictionary& report) { return report.Get("sent").ToBool(); }

/// At most `count` reports: those that the service has taken make room first, oldest first, so that no report is lost
/// while one that is only kept for the record can go.
void KeepAtMost(std::vector<Dictionary>& reports, size_t count) {
    for (auto sent = reports.begin(); reports.size() > count && sent != reports.end();)
        sent = IsSent(*sent) ? reports.erase(sent) : sent + 1;
    reports = Newest(reports, count);
}

/// The reports are what the next start would send, so the file is replaced in one step: a crash or a full disk while
/// it is written leaves the reports it held before.
/// Warned of as storing stops, not at each report that it fails.
Engine::Global<bool> g_storingFails;

bool StoreReports(const std::vector<Dictionary>& reports) {
    std::string text;
    for (const Dictionary& report : reports) text += Engine::Json::Write(report) + '\n';
    const bool stored = Engine::WriteFileAtomically(ReportsFile(), text);
    if (!stored && !std::exchange(*g_storingFails, true))
        Engine::Log::Warning(fmt::format("Cannot store the crash reports: {}", std::strerror(errno)));
    if (stored) *g_storingFails = false;
    return stored;
}

/// The service's address, and its key from the address's user part ("http://KEY@host/path").
struct ReportService {
    std::string url;
    std::string key;

    explicit ReportService(const std::string& dsn) : url(dsn) {
        const size_t host = dsn.find("://");
        if (host == std::string::npos) return;
        const size_t at = dsn.find('@', host + 3);
        if (at == std::string::npos || at > dsn.find('/', host + 3)) return;
        key = dsn.substr(host + 3, at - host - 3);
        url = dsn.substr(0, host + 3) + dsn.substr(at + 1);
    }

    /// Whether the key would cross the network in the clear: over plain HTTP to a host other than this machine.
    bool ExposesKey() const {
        if (key.empty() || !Engine::StartsWithIgnoreCase(url, "http://")) return false;
        const std::string_view rest = std::string_view(url).substr(7);
        const std::string_view host =
            rest.starts_with('[') ? rest.substr(0, rest.find(']') + 1) : rest.substr(0, rest.find_first_of(":/?#"));
        return !(Engine::EqualsIgnoreCase(host, "localhost") || host.starts_with("127.") || host == "[::1]");
    }
};

}  // namespace

/// The desktop's crash reporter, which keeps its reports in the data folder, the newest with each whether the service
/// has taken it. The breadcrumbs and the user are always on disk too: a crash only leaves a note, and the next start
/// makes the report.
class LocalCrashReporter final : public Engine::Component, public ICrashReporter {
public:
    void Init(Options options) override {
        m_options = std::move(options);
        m_service = ReportService(m_options.dsn);
        Recount(KW::JsonLines::Read(ReportsFile()));
        ReportLastRun();
        StartThisRun();
        if (m_service.ExposesKey()) {
            // Reports stay on the device until the address is one that keeps the key to itself.
            Engine::Log::Warning("Crash reports are not sent: the crash-reporting service's key would travel in the "
                                 "clear over plain HTTP to " +
                                 m_service.url);
        } else if (!m_service.url.empty()) {
            StartRoutine(SendReports());
        }
    }

    void SetUser(const std::string& userId) override { SetTag("user_id", userId); }

    void SetTag(const std::string& key, const std::string& value) override {
        m_scope.Set(key, value);
        KW::JsonLines::Write(ScopeFile(), {m_scope});
    }

    void SetHangReporting(bool enabled) override {
        m_reportsHangs = enabled;
        if (m_hangWatch) m_hangWatch->SetEnabled(enabled);
    }

    bool CrashedLastRun() const override { return m_crashedLastRun; }

    void CaptureException(const std::string& message) override {
        if (!IsFirstThisRun(message)) return;
        Capture({.kind = eKind::exception,
                 .message = message,
                 .stack = m_options.attachStackTrace ? Engine::StackTrace() : ""});
    }

    Standing GetStanding() const override { return m_standing; }

private:
    void Awake() override { Provide(); }

    void Update() override {
        if (m_hangWatch && m_hangWatch->Beat()) ReportNote(eKind::hang);
    }

    void OnApplicationPause(bool paused) override {
        if (m_hangWatch) m_hangWatch->SetEnabled(m_reportsHangs && !paused);
    }

    void OnDestroy() override {
        m_hangWatch.reset();
        m_crashWatch.reset();
    }

    void ReportLastRun() {
        m_scope = KW::DictReader(Engine::ReadFile(ScopeFile()).value_or("")).GetHashtable();
        m_breadcrumbs = KW::JsonLines::Read(BreadcrumbsFile());
        ReportNote(eKind::hang);
        m_crashedLastRun = ReportNote(eKind::crash);
    }

    void StartThisRun() {
        m_scope = {};
        SetTag("release", Engine::BuildInfo::Get().version);
        m_breadcrumbs.clear();
        m_breadcrumbsFile.Write(BreadcrumbsFile(), {});

        m_crashWatch.emplace(NoteFile(eKind::crash));
        // On a virtual clock, whoever runs the frames may take any time between two.
        if (!Engine::Time::IsVirtual()) m_hangWatch.emplace(NoteFile(eKind::hang), m_options.hangTimeout);
        KW::Breadcrumbs::OnAdded().Add(this, &LocalCrashReporter::AddBreadcrumb);
        Engine::Log::OnMessage().Add(this, &LocalCrashReporter::OnLogMessage);
        if (m_options.captureUnobservedExceptions)
            Engine::OnUnobservedException().Add(this, [this](const Engine::UnobservedException& unobserved) {
                CaptureException(Engine::ExceptionMessage(unobserved.inner));
            });
        *KW::HttpRequest::g_onFailed = {this, &LocalCrashReporter::OnRequestFailed};
    }

    /// A note is a line that says what happened, and then the stack. False when there is none. The watch of this run
    /// moves a crash's note among the engine's crash reports.
    bool ReportNote(eKind kind) {
        const std::optional<std::string> note = Engine::ReadFile(NoteFile(kind));
        if (!note) return false;
        const std::string message = note->substr(0, note->find('\n'));
        // A note goes only once its report is stored, or a later start would know nothing of what happened.
        const bool stored =
            Capture({.kind = kind, .message = message, .stack = Engine::Trim(note->substr(message.size()))});
        std::error_code ignored;
        if (stored && kind != eKind::crash) remove(NoteFile(kind), ignored);
        return true;
    }

    void AddBreadcrumb(const KW::Breadcrumbs::Breadcrumb& breadcrumb) {
        constexpr const char* kLevelNames[] = {"info", "warning", "error"};
        m_breadcrumbs.push_back({{"ts", Engine::Time::UtcNow()},
                                 {"category", breadcrumb.category},
                                 {"level", kLevelNames[static_cast<int>(breadcrumb.level)]},
                                 {"message", WithoutSecrets(breadcrumb.message)}});
        if (m_breadcrumbs.size() < 2 * m_options.maxBreadcrumbs)
            return m_breadcrumbsFile.Append(BreadcrumbsFile(), m_breadcrumbs.back());
        m_breadcrumbs = Newest(m_breadcrumbs, m_options.maxBreadcrumbs);
        m_breadcrumbsFile.Write(BreadcrumbsFile(), m_breadcrumbs);
    }

    void OnLogMessage(const Engine::LogMessage& message) {
        if (message.level != Engine::eLogLevel::Error || !IsFirstThisRun(message.text)) return;
        Capture({.kind = message.isException ? eKind::exception : eKind::error,
                 .message = message.text,
                 .stack = m_options.attachStackTrace ? Engine::StackTrace() : ""});
    }

    void OnRequestFailed(const std::string& url, int status) {
        // A service that cannot take reports is told of none about itself.
        if (!m_service.url.empty() && url.starts_with(m_service.url)) return;
        const auto holdsStatus = [&](const auto& range) { return range.first <= status && status <= range.second; };
        if (std::ranges::none_of(m_options.failedRequestStatuses, holdsStatus)) return;
        // The query stays out: it may carry a token.
        const std::string message =
            fmt::format("HTTP status {} from {}", status, url.substr(0, url.find_first_of("?#")));
        if (IsFirstThisRun(message)) Capture({.kind = eKind::failed_request, .message = message});
    }

    /// An error that comes back, every frame or with others between, is worth one report a run: more would push the
    /// others out of the queue, and each costs a write of the reports that waits for the disk.
    bool IsFirstThisRun(const std::string& message) {
        return m_capturedThisRun.insert(std::hash<std::string>()(message)).second;
    }

    /// False when the report was wanted but could not be stored.
    bool Capture(Report captured) {
        captured.environment = m_options.environment;
        const std::optional<Report> report = m_options.beforeSend ? m_options.beforeSend(captured) : captured;
        if (!report) return true;
        std::vector<Dictionary> reports = KW::JsonLines::Read(ReportsFile());
        reports.push_back({{"sent", false},
                           {"kind", report->kind},
                           {"ts", Engine::Time::UtcNow()},
                           {"environment", report->environment},
                           {"message", WithoutSecrets(report->message)},
                           {"stack", report->stack},
                           {"tags", m_scope},
                           {"breadcrumbs", Newest(m_breadcrumbs, m_options.maxBreadcrumbs)}});
        KeepAtMost(reports, m_options.maxQueuedReports);
        if (!StoreReports(reports)) return false;
        Recount(reports);
        m_hasUnsent = true;
        return true;
    }

    /// One at a time, oldest first, each until the service takes it or refuses it.
    Engine::Routine SendReports() {
        for (m_hasUnsent = true;; co_await Engine::WaitUntil([this] { return m_hasUnsent; })) {
            m_hasUnsent = false;
            while (const std::optional<std::string> report = OldestUnsent()) {
                const auto request = Engine::Make<KW::HttpRequest>(m_service.url, *report);
                request->AddHeader("content-type", "application/json");
                if (!m_service.key.empty()) request->AddHeader("x-report-key", m_service.key);
                co_await request->Exchange();
                if (request->HasError() && !IsRefusal(request->Status())) {
                    Engine::Log::Info("The crash-reporting service took no report: " + request->Error());
                    co_await Engine::WaitRealSeconds(kRetrySeconds);
                    continue;
                }
                if (request->HasError()) {
                    Engine::Log::Warning("The crash-reporting service refused a report: " + request->Error());
                } else {
                    MarkSent(*report);
                }
                // Even where the file cannot be written, no report goes twice in a run.
                m_doneThisRun.insert(*report);
            }
            ForgetDoneThatAreGone();
        }
    }

    /// Those that the file no longer holds need no remembering: a long run of errors would otherwise pile them up.
    void ForgetDoneThatAreGone() {
        std::set<std::string> kept;
        for (const Dictionary& report : KW::JsonLines::Read(ReportsFile())) kept.insert(Engine::Json::Write(report));
        std::erase_if(m_doneThisRun, [&](const std::string& done) { return !kept.contains(done); });
    }

    /// A refusal would come again: a later start asks once more.
    static bool IsRefusal(int status) {
        using namespace Engine::HttpStatus;
        return status >= 400 && status < 500 && status != RequestTimeout && status != TooManyRequests;
    }

    /// As its line in the file.
    std::optional<std::string> OldestUnsent() const {
        for (const Dictionary& report : KW::JsonLines::Read(ReportsFile())) {
            std::string text = Engine::Json::Write(report);
            if (!IsSent(report) && !m_doneThisRun.contains(text)) return text;
        }
        return std::nullopt;
    }

    /// The file is read again, since a report may have been added while the service was asked.
    void MarkSent(const std::string& sent) {
        const std::vector<Dictionary> reports = KW::JsonLines::Read(ReportsFile());
        const auto found =
            std::ranges::find(reports, sent, [](const Dictionary& report) { return Engine::Json::Write(report); });
        if (found == reports.end()) return;
        found->Set("sent", true);
        StoreReports(reports);
        Recount(reports);
    }

    void Recount(const std::vector<Dictionary>& reports) {
        m_standing = {.serviceUrl = m_service.url,
                      .kept = static_cast<int>(reports.size()),
                      .sent = static_cast<int>(std::ranges::count_if(reports, IsSent)),
                      .keyInTheClear = m_service.ExposesKey()};
    }

    Options m_options;
    ReportService m_service{""};
    bool m_hasUnsent = false;
    std::set<std::string> m_doneThisRun;
    Standing m_standing;
    Dictionary m_scope;
    std::vector<Dictionary> m_breadcrumbs;
    KW::JsonLines::Appender m_breadcrumbsFile;  ///< Written in the fixed steps, at each change of the play's state.
    std::unordered_set<std::size_t> m_capturedThisRun;  ///< Hashes of the errors and failed requests.
    bool m_crashedLastRun = false;
    bool m_reportsHangs = false;
    std::optional<Engine::CrashWatch> m_crashWatch;
    std::optional<Engine::HangWatch> m_hangWatch;
};

ENGINE_REGISTER(LocalCrashReporter);

}  // namespace Brim
