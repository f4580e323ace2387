#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Routine.h"
#include "framework/core/SingletonComponent.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/packs/PackRequests.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class PackData;

/// Runs one purchase whose rewards a reveal sequence shows, and tells the reveal screens what to show. A caller hands
/// over how to buy and what, then buys:
///
///     RevealController::Instance()->Init(Make<PackPurchaseRewardsController>(pack), pack, {this, &Tile::OnBought});
///     RevealController::Instance()->Purchase(false, true, stackName);
///
/// The reveal screen leaves through Close, and the end of the reveal flow calls OnRevealEnd. One purchase at a time;
/// a new Init replaces the last.
class RevealController final : public KW::SingletonComponent<RevealController> {
public:
    /// The preference that stays behind while a reveal is under way, with the synced time at which it began.
    static constexpr const char* ACTIVE_REVEAL_TS_KEY = "active_reveal_ts";

    /// The cards that the last purchase gave.
    struct RevealRewards {
        std::vector<Engine::Ref<BrimPlayerItem>> m_players;
        std::vector<Engine::Ref<BrimBlueprintItem>> m_blueprints;
        bool m_powerPassUnlocked = false;
    };

    /// For a pack. Returns false, with an error, for a pack with no reveal of its kind, which is then not to be bought.
    bool Init(const Engine::Ref<IPurchaseRewardsController>& purchaseRewardsController,
              const Engine::Ref<PackData>& packData, const Engine::Callback<bool>& callback = {});
    /// For an item of the shop, whose rewards a safe drops.
    void Init(const Engine::Ref<IPurchaseRewardsController>& purchaseRewardsController,
              const ShopParams::ItemDefinition& itemDefinition, const Engine::Callback<bool>& callback = {});

    /// Shows the busy overlay and buys; on success the reveal flow starts. `revealClose` asks the caller's flow for its
    /// closing variant of the reveal, and `shopFlow` sends that first event to `stack`, the caller's screen stack.
    void Purchase(bool revealClose, bool shopFlow, const std::string& stack);
    void StartFlow(bool revealClose, bool shopFlow, const std::string& stack);
    void StoreRewards(const RewardsDefinition& reward);

    void OverrideReturnStoreTab(const std::string& overrideTab) { m_lastStoreTab = overrideTab; }
    /// For the reveal screens: ends once the screen has arrived and the purchase's busy overlay has gone.
    static Engine::Routine WaitForScreenTransition(std::string screenName);
    /// For the reveal screens: leaves the reveal with the flow event.
    void Close(const std::string& eventName);
    /// The reveal has ended: the marker of an unfinished one goes.
    void OnRevealEnd();
    /// Reports a reveal that the last run left unfinished. Called once the player has signed in.
    void LogActiveReveal();
    /// The client restarts: a purchase still under way is given up on, and its answer starts no reveal.
    void OnReboot();

    const RewardsDefinition& Reward() const { return m_reward; }
    void SetReward(const RewardsDefinition& reward) { m_reward = reward; }
    /// Empty for an item of the shop.
    const Engine::Ref<PackData>& GetPackData() const { return m_packData; }
    const std::vector<Engine::Ref<BrimPlayerItem>>& Players() const { return m_rewards.m_players; }
    bool HasBlueprint() const { return !m_rewards.m_blueprints.empty(); }
    /// Empty without one.
    Engine::Ref<BrimBlueprintItem> BlueprintItem() const;
    /// The flow event that the next purchase's reveal opens with; empty for none.
    const std::string& RevealEvent() const { return m_revealEvent; }
    const std::string& LastStoreTab() const { return m_lastStoreTab; }

private:
    void Clear();
    void OnPurchaseFailed(eBuyPackStatus status, const std::string& errorMessage);
    void Answer(bool success);

    RewardsDefinition m_reward;
    std::string m_revealEvent;
    RevealRewards m_rewards;
    std::string m_stackName;
    std::string m_lastStoreTab;
    Engine::Ref<PackData> m_packData;
    Engine::Ref<IPurchaseRewardsController> m_purchaseRewardsController;
    Engine::Callback<bool> m_callback;
    CancellationToken m_purchase;
};

}  // namespace Brim
