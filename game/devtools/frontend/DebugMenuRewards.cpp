// The debug menu's page of the reward screens: a sample of every kind of reward, and the packs that wait to be claimed
// listed as rewards that wait.

#include <fmt/format.h>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/navigation/Navigation.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

// Progress of the last claim, empty until one starts. It is global because the requests' callbacks
// write to it after the call that sent them has returned.
Global<std::string> g_claimed;

void Open(const std::string& event) {
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("DebugRewards", event, Navigation::TopStackName());
}

/// Claims each pack that waited, as its own request, when the list of them is claimed.
void ClaimAll(const std::vector<Ref<RewardedPackData>>& packs) {
    *g_claimed = fmt::format("Claiming {0} packs...", packs.size());
    // One count shared by all the callbacks, set to the full number before the first request goes
    // out, so that an early answer cannot bring it to zero. With three packs it goes 3, 2, 1, 0,
    // and only the third answer changes the text.
    const auto left = std::make_shared<int>(static_cast<int>(packs.size()));
    for (const Ref<RewardedPackData>& pack : packs) {
        Make<ClaimRewardPackLogic>(*pack)->Submit(Callback<Ref<KW::Server::TransactionLogic>>::Unowned(
            [left, count = packs.size()](const Ref<KW::Server::TransactionLogic>&) {
                if (--*left == 0) *g_claimed = fmt::format("Claimed {0} packs.", count);
            }));
    }
}

void ShowWaitingPacks() {
    // A copy of the list, which the callback below keeps, so the claim covers exactly the packs
    // that were shown, even if the player's list changes meanwhile.
    const std::vector<Ref<RewardedPackData>> packs = PlayerData::GetPacksData()->RewardedPacks();
    RewardsDefinition waiting;
    // Packs are not merged: two of the same definition become two items of one each.
    for (const Ref<RewardedPackData>& pack : packs)
        waiting.m_items.push_back({.m_type = RewardsDefinition::Item::eType::pack, .m_num = 1, .m_id = pack->m_defId});
    UnclaimedRewardsScreen::InitScreen();
    // Nothing is claimed here; the requests go out only when the screen runs this callback.
    UnclaimedRewardsScreen::ShowRewards(waiting, Callback<>::Unowned([packs] { ClaimAll(packs); }));
    Open("ON_UNCLAIMED_REWARDS");
}

class DebugMenuRewards final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuRewards() : DebugMenuPage("Rewards") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        if (DebugMenu::Button("Sample rewards")) {
            RewardsScreen::InitTest();
            Open("ON_REWARDS");
        }
        const size_t waiting = PlayerData::GetPacksData()->RewardedPacks().size();
        DebugMenu::Label(fmt::format("Packs waiting to be claimed : {0}", waiting));
        // The button needs at least one pack, as ClaimAll reports its end from a pack's answer and
        // would never do so for an empty list.
        if (waiting > 0 && DebugMenu::Button("List them as unclaimed rewards")) ShowWaitingPacks();
        if (!g_claimed->empty()) DebugMenu::Label(*g_claimed);
    }
};
ENGINE_REGISTER(DebugMenuRewards);

}  // namespace
}  // namespace Brim
