#pragma once

#include <optional>
#include <string>

#include "engine/core/UnobservedException.h"
#include "framework/core/SingletonComponent.h"
#include "game/app/services/ICrashReporter.h"

namespace Brim {

namespace CrashReporterOptionConfiguration {

std::string GetEnvironment();
void Configure(ICrashReporter::Options& options);
/// Those of the last Configure; the defaults before it.
const ICrashReporter::Options& Options();
/// Drops an exception about a bad gateway, which says nothing about the client.
std::optional<ICrashReporter::Report> BeforeSend(ICrashReporter::Report report);

}  // namespace CrashReporterOptionConfiguration

/// Starts the crash reporter, and tells it who is playing.
class CrashReporterManager : public KW::SingletonComponent<CrashReporterManager> {
public:
    static void Describe(Engine::Type<CrashReporterManager>& type);

    static bool CrashedLastRun();
    /// Off while a level loads, when a long frame is no hang.
    static void SetANRReportingEnabled(bool enable);

private:
    void Awake() override;
    void Start() override;
    Engine::Routine IdentifyPlayer();
    /// The live session's are only logged; the others are reported.
    void OnUnobservedException(Engine::UnobservedException& unobserved);

    /// Where reports go: a URL, or a path on the game server's host that begins with "/". The variable BRIM_CRASH_DSN
    /// takes its place, so that a service's key is never among the game's files.
    std::string m_dsn;
    bool m_crashedLastRun = false;
};

}  // namespace Brim
