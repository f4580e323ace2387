// The prompt that asks an owner of collectibles whose career is not linked to link it, so that they cannot be lost
// with the device.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/account/AccountScreen.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr const char* kLastRequestKey = "linking::last_link_request_ts";

bool IsLinkRequestDue() {
    const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    const auto tutorial = TutorialManager::Instance();
    const PlayerData& player = *PlayerData::Instance();
    return !player.IsLinked() && player.HasNFT() && tweaks.m_unlockUpsell && !(tutorial && tutorial->IsActive()) &&
           KW::SyncedTime::GetCurrentTimeInSeconds() >=
               KW::PerPlayerPrefs::GetDouble(kLastRequestKey) + tweaks.m_linkRequestWaitTS;
}

/// Opens the account screen on its page for collectibles, at most once in the tweak's seconds; "ON_SHOWN" when it
/// does. It finishes either way.
class CheckUnlinkedOwner final : public GraphAction {
    void OnEnter() override {
        if (PlayerData::Instance() && IsLinkRequestDue()) {
            AccountScreen::OpenOnReceivedCollectibles();
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_LINK_ACCOUNT", "overlay");
            KW::PerPlayerPrefs::SetDouble(kLastRequestKey, KW::SyncedTime::GetCurrentTimeInSeconds());
            SendEvent("ON_SHOWN");
        }
        Finish();
    }
};
ENGINE_REGISTER(CheckUnlinkedOwner);

}  // namespace
}  // namespace Brim
