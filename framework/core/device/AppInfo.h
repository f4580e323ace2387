#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"

namespace KW {

/// The app's identifier, and the App Store id that goes with it.
class AppInfo : public SingletonComponent<AppInfo> {
public:
    struct BundleToAppleId {
        static void Describe(Engine::Type<BundleToAppleId>& type);

        std::string m_bundleId;
        std::string m_appleId;
    };

    static void Describe(Engine::Type<AppInfo>& type);

    static std::string BundleId();
    /// None without an instance that lists this app.
    static std::optional<std::string> AppleId();

    std::vector<BundleToAppleId> m_bundleToAppleIds;
};

}  // namespace KW
