/*
 * Sets up the crash reporter and filters what reaches it. Awake builds the options, lets Configure
 * complete and remember them, and initialises the reporter, which Start then relies on. From Start
 * on, unobserved exceptions come through this manager, which logs those of the live session and
 * hands the rest to the reporter. A routine runs alongside and keeps the reporter's user in step
 * with the signed-in account.
 */
#include "game/app/crashes/CrashReporterManager.h"

#include <cstdlib>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/device/Device.h"
#include "framework/server/ServerSettings.h"
#include "game/app/WaitForPlayer.h"
#include "game/app/live/NetworkException.h"

namespace Brim {

using Report = ICrashReporter::Report;

namespace CrashReporterOptionConfiguration {

namespace {
Engine::Global<ICrashReporter::Options> g_options;
}  // namespace

std::string GetEnvironment() { return "production"; }

// Changes the caller's options in place as well as storing a copy, so Awake has to call this
// before it passes the same object to Init.
void Configure(ICrashReporter::Options& options) {
    options.environment = GetEnvironment();
    options.beforeSend = BeforeSend;
    options.captureUnobservedExceptions = false;
    *g_options = options;
}

const ICrashReporter::Options& Options() { return *g_options; }

std::optional<Report> BeforeSend(Report report) {
    // Both texts must occur in the message: "HTTP error 502" is dropped, while "HTTP error 503"
    // goes out. Reports of another kind pass whatever they say.
    if (report.kind == Report::eKind::exception && Engine::ContainsIgnoreCase(report.message, "http") &&
        Engine::Contains(report.message, "502"))
        return std::nullopt;
    report.environment = GetEnvironment();
    return report;
}

}  // namespace CrashReporterOptionConfiguration

namespace {

std::string ReportAddress(std::string dsn) {
    // A variable that is set but empty counts as not set, so m_dsn stays in force.
    if (const char* overriding = std::getenv("BRIM_CRASH_DSN"); overriding && *overriding) dsn = overriding;
    const auto server = KW::Server::ServerSettings::Instance();
    // The path loses its slash before it is appended, so "/crash" becomes the server's URL
    // followed directly by "crash". Without server settings the address is empty.
    if (dsn.starts_with('/')) return server ? KW::Server::ServerSettings::GetServerURL() + dsn.substr(1) : "";
    return dsn;
}

}  // namespace

ENGINE_REGISTER(CrashReporterManager);

void CrashReporterManager::Describe(Engine::Type<CrashReporterManager>& type) {
    type.Field("m_dsn", &CrashReporterManager::m_dsn);
}

// Reads as false until Start has asked the reporter, so a caller that runs earlier can't tell "no
// crash" from "not known yet".
bool CrashReporterManager::CrashedLastRun() { return Instance() && Instance()->m_crashedLastRun; }

void CrashReporterManager::SetANRReportingEnabled(bool enable) {
    if (const auto reporter = ICrashReporter::Instance()) reporter->SetHangReporting(enable);
}

void CrashReporterManager::Awake() {
    ICrashReporter::Options options{.dsn = ReportAddress(m_dsn),
                                    .attachStackTrace = true,
                                    .hangTimeout = 10,
                                    .maxBreadcrumbs = 150,
                                    .maxQueuedReports = 30,
                                    .failedRequestStatuses = {{500, 501}, {503, 599}},
                                    // The manager tells the live session's apart.
                                    .captureUnobservedExceptions = false};
    CrashReporterOptionConfiguration::Configure(options);
    ICrashReporter::Instance()->Init(options);
    SingletonComponent::Awake();
}

void CrashReporterManager::Start() {
    // Hang reports stay off through startup; the LoadGameState action turns them on once its level
    // is in.
    SetANRReportingEnabled(false);
    m_crashedLastRun = ICrashReporter::Instance()->CrashedLastRun();
    // From the start, not once signed in: an exception of the live session before that is no crash either.
    Engine::OnUnobservedException().Add(this, &CrashReporterManager::OnUnobservedException);
    StartRoutine(IdentifyPlayer());
}

void CrashReporterManager::OnUnobservedException(Engine::UnobservedException& unobserved) {
    if (Engine::Contains(unobserved.text, Live::kNamespacePrefix)) {
        Engine::Log::Warning("Networking exception: " + Engine::DescribeException(unobserved.inner), this);
        // Marked as observed because it has been dealt with here; the return keeps it from the
        // reporter.
        unobserved.observed = true;
        return;
    }
    ICrashReporter::Instance()->CaptureException(Engine::ExceptionMessage(unobserved.inner));
}

Engine::Routine CrashReporterManager::IdentifyPlayer() {
    ICrashReporter::Instance()->SetTag("build_number", KW::Device::Instance().GetBuildVersion());
    // A restart may sign in another account.
    for (;;) {
        co_await WaitForPlayer();
        const std::string playerId = PlayerData::Instance()->PlayerId();
        ICrashReporter::Instance()->SetUser(playerId);
        // The predicate keeps its own copy of the id to compare with. While PlayerData is gone, as
        // it may be during a restart, it stays false and the wait goes on; signing in again with
        // the same id changes nothing.
        co_await Engine::WaitUntil(
            [playerId] { return PlayerData::Instance() && PlayerData::Instance()->PlayerId() != playerId; });
    }
}

}  // namespace Brim
