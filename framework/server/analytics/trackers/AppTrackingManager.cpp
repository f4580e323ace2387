/*
 * Decides whether the player still has to be asked for the tracking permission, asks through the
 * platform's prompt, and remembers that it was done. ReadAnswer loads the player's stored flag
 * after sign-in; DoAskForATT waits for that before it decides, so it can be started earlier.
 */
#include "framework/server/analytics/trackers/AppTrackingManager.h"

#include "engine/core/Type.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/Device.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/server/ServerWaits.h"

namespace KW {
namespace {

constexpr const char* kAskedKey = "ADS_ATT_ASKED";
constexpr float kFirstVersionThatAsks = 14.5f;

}  // namespace

ENGINE_REGISTER(AppTrackingManager);

bool AppTrackingManager::IsAppTrackingPermissionRequired() {
    // On iOS, "14.4" gives false and "14.5" gives true.
    return Engine::SystemInfo::Get().platform == Engine::ePlatform::IOS &&
           StringUtils::ParseFloat(Device::Instance().GetOSVersion()) >= kFirstVersionThatAsks;
}

AppTrackingManager::ATTrackingManagerAuthorizationStatus AppTrackingManager::AuthorizationStatus() {
    const auto prompt = IAppTrackingPrompt::Instance();
    if (Engine::SystemInfo::Get().platform == Engine::ePlatform::Android || !prompt)
        return ATTrackingManagerAuthorizationStatusNotDetermined;
    return prompt->Status();
}

void AppTrackingManager::RequestAppTrackingAuthorization(
    const Engine::Callback<ATTrackingManagerAuthorizationStatus>& onComplete) {
    // Here onComplete never runs. DoAskForATT does not get this far on Android, because
    // NeedToAskforATT is false there, so its own callback still runs.
    if (Engine::SystemInfo::Get().platform == Engine::ePlatform::Android) return;
    if (const auto prompt = IAppTrackingPrompt::Instance()) return prompt->Request(onComplete);
    onComplete(AuthorizationStatus());
}

Engine::Routine AppTrackingManager::ReadAnswer() {
    co_await Server::WaitForSignIn();
    // The flag is kept per player, hence the wait for sign-in. It must be set before
    // m_initialised, which releases DoAskForATT.
    m_askForATT = PerPlayerPrefs::GetInt(kAskedKey) == 0;
    m_initialised = true;
}

Engine::Routine AppTrackingManager::DoAskForATT(Engine::Callback<> callback) {
    while (!m_initialised) co_await Engine::NextFrame();
    if (!NeedToAskforATT()) {
        callback();
        co_return;
    }
    RequestAppTrackingAuthorization({this, [this, callback](ATTrackingManagerAuthorizationStatus) {
                                         // Any answer counts as asked, a refusal too. Both flags
                                         // change before the callback, which therefore already
                                         // sees NeedToAskforATT as false.
                                         m_askForATT = false;
                                         PerPlayerPrefs::SetInt(kAskedKey, 1);
                                         callback();
                                     }});
}

}  // namespace KW
