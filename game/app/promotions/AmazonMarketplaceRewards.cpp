// The marketplace partner's claims, each with its rewards, and the dialog of a partner pack: whether it was collected,
// how many wait to be opened, and the way to the shop.

#include "game/app/promotions/AmazonMarketplaceRewards.h"
#include "engine/core/Format.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/PartnerParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using Claim = AmazonMarketplaceManager::Claim;

ENGINE_REGISTER(AmazonMarketplacePromoItem);
ENGINE_REGISTER(AmazonPackDialog);

namespace {

/// The pack that a partner's reward gave, as last asked for.
struct PackShown {
    std::string type;
    std::string defId;
    bool isCollected = false;
};
// Carries the request from ShowByDefId to the dialog's OnScreenActivated, as the flow event
// between them names no pack. There is one slot, so a later request replaces an earlier one.
Global<PackShown> g_packShown;

/// Every claim of the player, as the server sent them.
class AmazonMarketplaceRewardsScreen final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    // The list holds claim codes only; AmazonMarketplacePromoItem takes such a code and looks the
    // claim up itself.
    void OnScreenActivated() override {
        List promos;
        for (const Claim& claim : AmazonMarketplaceManager::Instance()->Claims()) promos.Add(claim.m_claimCode);
        GetComponent<UIDataDictionary>()->SetVariable("promos", promos);
    }
};
ENGINE_REGISTER(AmazonMarketplaceRewardsScreen);

}  // namespace

void AmazonMarketplacePromoItem::Describe(Type<AmazonMarketplacePromoItem>& type) {
    type.Handler("OpenRewardPreviewDialog", &AmazonMarketplacePromoItem::OpenRewardPreviewDialog)
        .Handler("Collect", &AmazonMarketplacePromoItem::Collect);
}

std::string AmazonMarketplacePromoItem::DayOfMonth(int day) {
    // The last two digits decide first, since 11, 12 and 13 take "th" in spite of their last
    // digit: 12 gives "12th", while 22 falls through to its last digit and gives "22nd".
    const bool teens = day % 100 >= 11 && day % 100 <= 13;
    const int lastDigit = day % 10;
    const char* pattern = teens            ? "{0}th"
                          : lastDigit == 1 ? "{0}st"
                          : lastDigit == 2 ? "{0}nd"
                          : lastDigit == 3 ? "{0}rd"
                                           : "{0}th";
    return Format(pattern, day);
}

std::string AmazonMarketplacePromoItem::ClaimDate(double claimedTs) {
    const Culture culture = Culture::Current();
    const int day = std::stoi(culture.FormatDate(claimedTs, "d", eTimeZone::Utc));
    return DayOfMonth(day) + " " + culture.FormatDate(claimedTs, "MMMM", eTimeZone::Utc);
}

// The claim's own rewards are read first and win as soon as they hold one item. Otherwise the
// promotion is looked up by the claim's promotion id, and an unknown one gives an empty
// definition, so callers must cope with no items.
RewardsDefinition AmazonMarketplacePromoItem::ChosenRewards(const Claim& claim) {
    RewardsDefinition own;
    KW::DictReader reader(claim.m_rewards);
    own.Serialise(reader);
    if (!own.m_items.empty()) return own;
    const PartnerPromotion* promo = AmazonMarketplaceParams::Instance()->GetClaimDefition(claim.m_promoId);
    return promo ? promo->m_rewards : RewardsDefinition();
}

AmazonMarketplacePromoItem::eState AmazonMarketplacePromoItem::DetermineState(const Claim& claim) {
    if (claim.m_collected) return claim.m_claimed ? eState::COLLECTED : eState::UPCOMING;
    return eState::REWARDS_READY;
}

void AmazonMarketplacePromoItem::OnInitItem(int, const Value& data) {
    // Data that is not text, or a code the manager does not know, leaves m_claim empty. The
    // variables then stay as they were, and both handlers below do nothing, which also keeps
    // rewards left from an earlier claim from being previewed.
    m_claim = data.IsText() ? AmazonMarketplaceManager::Instance()->GetClaim(data.AsText()) : std::nullopt;
    if (!m_claim) return;
    m_rewards = ChosenRewards(*m_claim);
    const Dictionary reward{{"collected_status", m_claim->m_collected}};
    // Only the first reward goes to the item, and the flag below tells whether there are more.
    // Three rewards give the first and true, one gives it and false, and none leaves "rewards_def"
    // out.
    if (!m_rewards.m_items.empty()) reward.Set("rewards_def", Value::From(m_rewards.m_items.front()));
    GetComponent<UIDataDictionary>()->SetVariables({{"id", m_claim->m_promoId},
                                                    {"claimed_ts", m_claim->m_claimedTS},
                                                    {"date", ClaimDate(m_claim->m_claimedTS)},
                                                    {"state", DetermineState(*m_claim)},
                                                    {"reward", reward},
                                                    {"is_multiple_rewards", m_rewards.m_items.size() > 1}});
}

// Hands over the whole of m_rewards, where the item itself shows just the first.
void AmazonMarketplacePromoItem::OpenRewardPreviewDialog() {
    if (!m_claim) return;
    const std::string title =
        KW::Frontend::Localization::Format("TEXT_XMonthlyReward", ClaimDate(m_claim->m_claimedTS));
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("RewardPreview",
                                                            Make<RewardPreviewStateData>(title, "", m_rewards));
}

// Changes the shown state only. The item's copy of the claim is untouched, so the next OnInitItem
// works the state out afresh from the manager's claim.
void AmazonMarketplacePromoItem::Collect() {
    if (!m_claim) return;
    AmazonMarketplaceManager::Instance()->CollectRewards(m_claim->m_claimCode);
    GetComponent<UIDataDictionary>()->SetVariable("state", eState::COLLECTED);
}

// The string is the name under which the handler is registered, so it has to be kept in step with
// whatever refers to it.
void AmazonPackDialog::Describe(Type<AmazonPackDialog>& type) {
    type.Handler("FlowToShop", &AmazonPackDialog::FlowToShop);
}

// The request is stored before the event is sent, because the screen that the event brings up
// reads it on activation. Sent the other way round, the dialog could show the pack of the request
// before.
void AmazonPackDialog::ShowByDefId(const std::string& type, const std::string& defId, bool instanceCollected) {
    *g_packShown = {type, defId, instanceCollected};
    // To the flow of the screen on top, whose reward asked for it.
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_PACK_DIALOG", Navigation::TopStackName());
}

void AmazonPackDialog::OnScreenActivated() {
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    // There may be no such pack among the player's data. The name then falls back to the general
    // text for a pack, while the skin and the count are still looked up by the definition id.
    const Ref<PackData> pack = packs.GetPackData(g_packShown->defId);
    GetComponent<UIDataDictionary>()->SetVariables({{"def_id", g_packShown->defId},
                                                    {"name", pack ? pack->m_name : std::string("TEXT_RewardType_Pack")},
                                                    {"skin", PackContextParams::GetSkin(g_packShown->defId)},
                                                    {"is_collected", g_packShown->isCollected},
                                                    {"num_owned", packs.GetNumRewardedPacks(g_packShown->defId)}});
}

// The dialog's own flow is told to finish before the shop's is pushed, and the name of the top
// stack is read only after that. The shop screen is set up before the push as well, so it is
// prepared by the time its flow starts.
void AmazonPackDialog::FlowToShop() {
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_DONE");
    ShopScreen::InitScreen("");
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr,
                                                            {this, [](auto...) {}});
}

}  // namespace Brim
