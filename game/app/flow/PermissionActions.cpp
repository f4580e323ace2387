// The flow actions that ask the player for the platform's permissions.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/server/analytics/trackers/AppTrackingManager.h"
#include "game/app/notifications/NotificationManager.h"
#include "game/ui/shell/dialogs/AppTrackingDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::AppTrackingManager;

// Finishes at once where the platform needs no permission. Otherwise OnUpdate keeps checking until
// the tracking manager is initialised, and only then decides whether to ask.
class CheckForAppTrackingRequired final : public GraphAction {
    void OnEnter() override {
        // The same action can be entered again, and must then be able to show its dialog anew.
        m_dialogShown = false;
        if (!AppTrackingManager::IsAppTrackingPermissionRequired()) return Finish();
        OnUpdate();
    }

    void OnUpdate() override {
        const auto tracking = AppTrackingManager::Instance();
        if (!tracking->IsInitialised()) return;
        if (!tracking->NeedToAskforATT()) return Finish();
        // OnUpdate runs again while the dialog is open; the exchange lets only the first pass show
        // it.
        if (!std::exchange(m_dialogShown, true)) AppTrackingDialog::Show({this, [this] { Finish(); }});
    }

    bool m_dialogShown = false;
};
ENGINE_REGISTER(CheckForAppTrackingRequired);

// Starts the request and moves on without waiting for the player's answer.
class CheckForNotifcationPermission final : public GraphAction {
    void OnEnter() override {
        NotificationManager::Instance()->RequestPermission();
        Finish();
    }
};
ENGINE_REGISTER(CheckForNotifcationPermission);

}  // namespace
}  // namespace Brim
