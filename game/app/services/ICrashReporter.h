#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "framework/core/Service.h"

namespace Brim {

/// Reports crashes, hangs, logged errors and failed requests, each with the latest of KW::Breadcrumbs.
class ICrashReporter : public KW::Service<ICrashReporter> {
public:
    struct Report {
        ENGINE_ENUM(eKind, crash, hang, exception, error, failed_request);

        eKind kind = eKind::error;
        std::string message;
        std::string stack;
        std::string environment;
    };

    struct Options {
        /// The service that reports go to, as a URL whose user part, when it has one, is the service's key for the
        /// game. Empty keeps them on the device.
        std::string dsn;
        std::string environment;
        bool attachStackTrace = false;
        double hangTimeout = 5;  ///< Seconds.
        std::size_t maxBreadcrumbs = 100;
        std::size_t maxQueuedReports = 30;
        std::vector<std::pair<int, int>> failedRequestStatuses;  ///< Ranges, with both ends.
        /// Reports each exception that nothing caught, as it happens; off where the game routes them itself.
        bool captureUnobservedExceptions = true;
        /// Gives the report to send, or none.
        std::function<std::optional<Report>(Report)> beforeSend;
    };

    virtual void Init(Options options) = 0;
    virtual void SetUser(const std::string& userId) = 0;
    virtual void SetTag(const std::string& key, const std::string& value) = 0;
    virtual void SetHangReporting(bool enabled) = 0;
    virtual bool CrashedLastRun() const = 0;
    /// Reports an exception that nothing caught, as a report of the kind exception.
    virtual void CaptureException(const std::string& message) = 0;

    /// What the developer menu shows.
    struct Standing {
        std::string serviceUrl;  ///< Without its key; empty when reports stay on the device.
        int kept = 0;            ///< Reports on the device.
        int sent = 0;            ///< Of those, the ones that the service has taken.
        /// The reports stay on the device, since the service's key would travel in the clear to it.
        bool keyInTheClear = false;
    };
    virtual Standing GetStanding() const = 0;

protected:
    ~ICrashReporter() = default;
};

}  // namespace Brim
