#pragma once

#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// One of the marketplace partner's claims in their list: its month's reward, which it collects, or previews when
/// there are several.
class AmazonMarketplacePromoItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    using Claim = AmazonMarketplaceManager::Claim;
    ENGINE_ENUM(eState, COLLECTED, REWARDS_READY, UPCOMING);

    static void Describe(Engine::Type<AmazonMarketplacePromoItem>& type);

    /// A claim's own rewards, or its promotion's when it has none.
    static RewardsDefinition ChosenRewards(const Claim& claim);
    /// A claim that is collected without being claimed is still to come; any other not collected is ready.
    static eState DetermineState(const Claim& claim);
    /// "22nd", "12th": English ordinals whatever the language, as the partner writes its dates.
    static std::string DayOfMonth(int day);
    /// The day and month of a claim, in universal time: "1st January".
    static std::string ClaimDate(double claimedTs);

    /// The data is the claim's code.
    void OnInitItem(int index, const Engine::Value& data) override;
    void OpenRewardPreviewDialog();
    /// Shown as collected at once; the server's next list confirms it.
    void Collect();

private:
    std::optional<Claim> m_claim;
    RewardsDefinition m_rewards;
};

/// Whether a partner's pack was collected, how many of it wait to be opened, and the way to the shop.
class AmazonPackDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<AmazonPackDialog>& type);

    /// Asks the flow of the screen on top for the dialog, with "ON_PACK_DIALOG". The type is kept, not shown.
    static void ShowByDefId(const std::string& type, const std::string& defId, bool instanceCollected);

    void OnScreenActivated() override;
    /// Closes the dialog and opens the shop on its first tab.
    void FlowToShop();
};

}  // namespace Brim
