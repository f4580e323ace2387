#pragma once

#include <optional>
#include <string>

#include "framework/core/SingletonComponent.h"
#include "game/app/services/ICrashReporter.h"

namespace Brim {

namespace CrashReporterOptionConfiguration {

std::string GetEnvironment();
void Configure(ICrashReporter::Options& options);
/// Drops an exception about a bad gateway, which says nothing about the client.
std::optional<ICrashReporter::Report> BeforeSend(ICrashReporter::Report report);

}  // namespace CrashReporterOptionConfiguration

/// Starts the crash reporter, and tells it who is playing.
class CrashReporterManager : public KW::SingletonComponent<CrashReporterManager> {
public:
    static bool CrashedLastRun();
    /// Off while a level loads, when a long frame is no hang.
    static void SetANRReportingEnabled(bool enable);

private:
    void Awake() override;
    void Start() override;
    Engine::Routine IdentifyPlayer();

    bool m_crashedLastRun = false;
};

}  // namespace Brim
