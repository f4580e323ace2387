#include "framework/core/device/AppInfo.h"

#include "engine/core/Type.h"
#include "engine/platform/BuildInfo.h"

namespace KW {

ENGINE_REGISTER(AppInfo);

void AppInfo::BundleToAppleId::Describe(Engine::Type<BundleToAppleId>& type) {
    type.Field("m_bundleId", &BundleToAppleId::m_bundleId).Field("m_appleId", &BundleToAppleId::m_appleId);
}

void AppInfo::Describe(Engine::Type<AppInfo>& type) { type.Field("m_bundleToAppleIds", &AppInfo::m_bundleToAppleIds); }

std::string AppInfo::BundleId() { return Engine::BuildInfo::Get().identifier; }

std::optional<std::string> AppInfo::AppleId() {
    if (!Instance()) return std::nullopt;
    for (const BundleToAppleId& pair : Instance()->m_bundleToAppleIds) {
        if (pair.m_bundleId == BundleId()) return pair.m_appleId;
    }
    return std::nullopt;
}

}  // namespace KW
