/*
 * Drives the reward road of a pass: the reversed list of tiers, the bonus tile, and the markers
 * for a milestone or an active tier that is out of view. Refresh takes a pass and starts Populate,
 * which spreads its work over frames because the list must be laid out before it can be scrolled.
 * Visibility events lead to UpdateMarkers, whose sorted list of visible tier indices feeds the
 * marker tests. The base class holds this flow, while the two passes at the end supply their data
 * and answers. Results reach the UI as data dictionary variables.
 */
#include "game/ui/shop/programs/PassScreenRewards.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/programs/PassPanelOwner.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::UIDataDictionary;
namespace Localization = KW::Frontend::Localization;

namespace {

using Definition = PlayerSeasonalProgramData::Definition;

// Can come back empty when the config has no program with the player's program id, so callers test
// it before use.
Definition ProgramDefinition() {
    return SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
}

/// What the premium road's button shows beside its price.
ResourceCollection PremiumCost() {
    ResourceCollection cost;
    cost.SetResource(eResourceType::cash, 1);
    return cost;
}

}  // namespace

ENGINE_REGISTER(PassScreenRewards);
ENGINE_REGISTER(ProgramScreenRewards);
ENGINE_REGISTER(FtueScreenRewards);

void PassScreenRewards::Describe(Type<PassScreenRewards>& type) {
    type.Field("m_scrollSpeed", &PassScreenRewards::m_scrollSpeed)
        .Field("m_milestoneRewardSpot", &PassScreenRewards::m_milestoneRewardSpot)
        .Handler("OnOffscreenMilestoneButton", &PassScreenRewards::OnOffscreenMilestoneButton)
        .Handler("OnOffscreenActiveTierButton", &PassScreenRewards::OnOffscreenActiveTierButton)
        .Handler("OnCollectBonusRewardButton", &PassScreenRewards::OnCollectBonusRewardButton)
        .Handler("OnBonusRewardPreviewButton", &PassScreenRewards::OnBonusRewardPreviewButton);
}

// Called from activation and from Refresh, so either may come first; once the dictionary is found,
// later calls do nothing. The populator and the owner may be absent and are tested where they are
// used.
void PassScreenRewards::Bind() {
    if (m_dd) return;
    m_dd = GetComponent<UIDataDictionary>();
    m_populator = GetComponentInChildren<KW::Frontend::UIBasePopulator>(true);
    m_owner = GetComponentInParent<IPassPanelOwner>(true);
}

void PassScreenRewards::OnScreenActivated() {
    Bind();
    if (const auto scroll = GetComponentInChildren<ScrollView>(true)) {
        // Removing before adding keeps a single subscription even if the screen is activated twice
        // without being disabled in between.
        scroll->onValueChanged.Remove(this, &PassScreenRewards::OnScrolled);
        scroll->onValueChanged.Add(this, &PassScreenRewards::OnScrolled);
    }
    if (!m_populator) return;
    m_populator->OnBecameVisibleEvent.Remove(this, &PassScreenRewards::OnItemVisibilityChanged);
    m_populator->OnBecameInvisibleEvent.Remove(this, &PassScreenRewards::OnItemVisibilityChanged);
    m_populator->OnBecameVisibleEvent.Add(this, &PassScreenRewards::OnItemVisibilityChanged);
    m_populator->OnBecameInvisibleEvent.Add(this, &PassScreenRewards::OnItemVisibilityChanged);
}

void PassScreenRewards::OnScreenDisabled() {
    if (const auto scroll = GetComponentInChildren<ScrollView>(true))
        scroll->onValueChanged.Remove(this, &PassScreenRewards::OnScrolled);
    if (!m_populator) return;
    m_populator->OnBecameVisibleEvent.Remove(this, &PassScreenRewards::OnItemVisibilityChanged);
    m_populator->OnBecameInvisibleEvent.Remove(this, &PassScreenRewards::OnItemVisibilityChanged);
}

void PassScreenRewards::OnScreenClose() { m_scrollRoutine.Stop(); }

// Stops the earlier Populate first, so that a run still waiting on a frame cannot write an old
// pass's values over the new ones. An inactive panel stores the pass and updates the bonus tile,
// but does not fill the list. An active one needs a non-null pass, since Populate reads it
// directly.
void PassScreenRewards::Refresh(Ref<RewardRoadPass> pass, bool hasUncollectedBonusReward) {
    Bind();
    m_pass = std::move(pass);
    m_populateRoutine.Stop();
    if (IsActiveAndEnabled()) m_populateRoutine = StartRoutine(Populate());
    RefreshRewardBonus(hasUncollectedBonusReward);
}

void PassScreenRewards::RefreshRewardBonus(bool hasUncollectedBonusReward) {
    int bonusPoints = 0;
    RewardsDefinition bonus;
    const bool hasBonus = TryGetBonusReward(bonusPoints, bonus);
    m_dd->SetVariable("bonus_enabled", hasBonus);
    if (!hasBonus) return;
    // Negative until the pass's own points are full. With 500 bonus points needed, 200 available
    // shows "200/500" and "Active", while -50 shows "0/500" and "Inactive".
    const int available = GetAvailableBonusPoints();
    // Tier rewards go first: the bonus cannot be collected while the pass still has one waiting.
    const bool canCollect = hasUncollectedBonusReward && m_pass && !m_pass->HasUncollectedReward();
    m_dd->SetVariables(
        {{"bonus_points", Format("{0}/{1}", std::max(available, 0), bonusPoints)},
         {"bonus_description", Localization::Format("TEXT_Program_RewardBonus_Tile_Description", bonusPoints)},
         {"bonus_reward", Value::From(bonus)},
         {"bonus_can_collect_reward", canCollect},
         {"bonus_state", canCollect      ? "Finished"
                         : available < 0 ? "Inactive"
                                         : "Active"}});
}

Routine PassScreenRewards::Populate() {
    // This reference keeps the pass alive across the waits below, and with it the tier list that
    // is held by reference.
    const Ref<RewardRoadPass> pass = m_pass;
    const int offscreenTier = pass->GetOffscreenTierIndex();
    MarkProgressTier();
    m_dd->SetVariables({{"reward_scroll_index", offscreenTier},
                        {"can_collect_reward", pass->HasUncollectedReward()},
                        {"active_reward_tier", offscreenTier}});
    // Cleared on each run so that the opening scroll position is worked out anew for this pass.
    m_scrollIndex.reset();
    co_await EndOfFrame();

    const auto& tiers = pass->Rewards();
    // Searched from the end, so one tier at most is marked: if tiers 2, 4 and 5 are collectable,
    // it is 5.
    const auto collectable = std::ranges::find_if(tiers.rbegin(), tiers.rend(), &PassTier::IsCollectable);
    if (collectable != tiers.rend()) (*collectable)->SetShowAsCollectable();

    // Stays false unless premium is enabled and the shop also knows the product, so the button is
    // not offered without a price.
    bool premiumAvailable = false;
    if (IsPremiumEnabled()) {
        if (const auto product =
                PurchaseController::Instance()->GetProductDefinition(ShopParams::Instance()->m_battlePassProductId)) {
            m_dd->SetVariable("premium_price", product->LocalisedPrice);
            premiumAvailable = true;
        }
    }
    m_dd->SetVariable("enable_premium", premiumAvailable);
    SetForeground();
    SetBackground();

    List reversed;
    // The last tier comes first in the list, which is why list positions and tier indices convert
    // as count - 1 - index. With 10 tiers, tier 7 sits at position 2.
    for (const Ref<PassTier>& tier : pass->GetReversedRewards()) reversed.Add(tier);
    m_dd->SetVariable("tiers", reversed);
    if (!m_scrollIndex) {
        m_scrollIndex = GetActiveTierScrollIndex();
        m_dd->SetVariable("scroll_index", *m_scrollIndex);
    }
    // Must be set before UpdateMarkers, which reads it to decide whether a further milestone
    // exists.
    m_lastMilestoneIndex = pass->GetLastMilestoneIndex();
    if (!tiers.empty()) UpdateMarkers();
    m_dd->SetVariables({{"show_premium_purchase_button", !IsPremiumUser()},
                        {"premium_cost", Value::From(PremiumCost())},
                        {"premium_iap_state", premiumAvailable ? "iap" : "unavailable"}});
    // The list is laid out by the next frame.
    co_await EndOfFrame();
    ScrollToPosition(*m_scrollIndex);
}

// Marks at most one tier as showing progress. It walks down from the end to the last tier that is
// not inactive and then decides between the tier before it and the one that GetShowProgressIndex
// names. With tiers 4 and 5 of 0 to 5 inactive, i stops at 3 and the tier before is 2.
void PassScreenRewards::MarkProgressTier() {
    const auto& tiers = m_pass->Rewards();
    // Ends at 1 because the body reads tier i - 1; if every tier from 1 up is inactive, nothing is
    // marked.
    for (int i = static_cast<int>(tiers.size()) - 1; i >= 1; --i) {
        if (tiers[i]->GetState() == PassTier::eState::Inactive) continue;
        const Ref<PassTier>& previous = tiers[i - 1];
        if (ShouldShowCollect(previous->m_showCollect)) {
            previous->SetShowProgress(true);
        } else if (previous->Index() != 0) {
            const int index = GetShowProgressIndex(i);
            // An index outside the list means that no tier is marked.
            if (index >= 0 && index < std::ssize(tiers)) tiers[index]->SetShowProgress(true);
        }
        return;
    }
}

// Turns the tier index into a list position. With 10 tiers, tier 3 gives 6, and a tier index of -1
// gives 10, clamped to 9, the first tier's place. The early return for an empty pass also keeps
// the clamp from getting an upper bound below its lower one.
int PassScreenRewards::GetActiveTierScrollIndex() const {
    if (!m_pass || m_pass->Rewards().empty()) return 0;
    const int count = static_cast<int>(m_pass->Rewards().size());
    return std::clamp(count - 1 - m_pass->GetOffscreenTierIndex(), 0, count - 1);
}

// True just when the active tier lies before the lowest visible one; front() is that tier because
// the indices are sorted. With tiers 4 to 7 in view, an active tier 2 gives true and 9 gives
// false.
bool PassScreenRewards::IsShowActiveTierOffscreen(int activeTier) const {
    if (m_activeRewardIndices.empty()) return false;
    // Moved back past the first tier while rewards wait, it is the first tier.
    activeTier = std::max(activeTier, 0);
    return std::ranges::find(m_activeRewardIndices, activeTier) == m_activeRewardIndices.end() &&
           activeTier < m_activeRewardIndices.front();
}

bool PassScreenRewards::ShouldHighlightReward(const PassTier& tier, int lastVisibleIndex) const {
    return tier.Index() > lastVisibleIndex && tier.IsShowMilestone();
}

// The item that changed is ignored, as the visible set is rebuilt from scratch.
void PassScreenRewards::OnItemVisibilityChanged(Handle<Transform>, Value) { UpdateMarkers(); }

// Rebuilds the visible tier indices from screen rectangles, then sets the milestone marker and the
// active tier marker from them. Needs the pass and the populator; without a scroll view the set
// stays empty.
void PassScreenRewards::UpdateMarkers() {
    if (!m_pass || !m_populator) return;
    const int count = static_cast<int>(m_pass->Rewards().size());
    m_activeRewardIndices.clear();
    const auto scroll = GetComponentInChildren<ScrollView>(true);
    if (scroll) {
        const Rect view = scroll->ViewRect().ScreenRect(nullptr);
        // The list may not hold this pass's tiers yet.
        for (int position = 0; position < std::min(count, m_populator->GetItemCount()); ++position) {
            const auto item = m_populator->GetItem(position);
            // A position may have no item, or one that is switched off; neither counts as visible.
            if (!item || !item->ActiveInHierarchy()) continue;
            const Rect rect = item->GetComponent<RectTransform>()->ScreenRect(nullptr);
            // An item partly in view counts, but one that merely touches the edge does not. For a
            // view from 100 to 900, an item from 80 to 180 is in and one from 0 to 100 is out.
            if (rect.Max().y > view.y && rect.y < view.Max().y) m_activeRewardIndices.push_back(count - 1 - position);
        }
    }
    // Positions were visited from the last tier down, so the indices arrive in descending order.
    // The code that uses front(), back() and the upper half needs them ascending.
    std::ranges::sort(m_activeRewardIndices);

    if (VisibleTiersHoldMilestone()) {
        m_dd->SetVariable("show_offscreen_reward", false);
        PinMilestoneReward({});
    } else {
        // With nothing visible, the search for the next milestone starts from tier 0.
        const int after = m_activeRewardIndices.empty() ? 0 : m_activeRewardIndices.back();
        const Ref<PassTier> next = m_pass->FindMilestonePastIndex(after);
        // The reward is written again just when the milestone changes. When there is no next one,
        // the old value stays and the marker is hidden below.
        if (next && next != m_currentMilestone) {
            m_currentMilestone = next;
            m_dd->SetVariable("offscreen_reward", Value::From(*next->GetMilestoneReward()));
        }
        // A waiting reward takes the milestone off the screen if the tweak asks for it; the pin is
        // cleared along with the marker.
        const bool hide = m_pass->HasUncollectedReward() &&
                          ClientTweakParams::Instance()->m_programHubHideMilestoneWhenRewardCollectable;
        m_dd->SetVariable("show_offscreen_reward", next && !hide);
        PinMilestoneReward(hide ? Ref<PassTier>() : next);
    }
    m_dd->SetVariable("show_offscreen_active_tier", IsShowActiveTierOffscreen(m_pass->GetOffscreenTierIndex()));
}

// Shows the milestone's reward at the configured spot; a null milestone empties the pin list. The
// comparison skips repeated writes, as UpdateMarkers calls this on each run.
void PassScreenRewards::PinMilestoneReward(const Ref<PassTier>& milestone) {
    if (!m_milestoneRewardSpot || milestone == m_pinnedMilestone) return;
    m_pinnedMilestone = milestone;
    List pins;
    if (milestone)
        pins.Add(Dictionary{{"reward", Value::From(*milestone->GetMilestoneReward())},
                            {"target_transform", m_milestoneRewardSpot}});
    m_dd->SetVariable("offscreen_reward_pins", pins);
}

// True means that no marker is needed: there is no milestone at all, the view has reached the last
// one, or one stands in the later half of the visible tiers.
bool PassScreenRewards::VisibleTiersHoldMilestone() const {
    if (m_lastMilestoneIndex < 0) return true;
    if (std::ranges::any_of(m_activeRewardIndices, [&](int index) { return index >= m_lastMilestoneIndex; }))
        return true;
    const auto& tiers = m_pass->Rewards();
    // Rounded up, so the middle tier of an odd count is left out. With tiers 2 to 6 visible, half
    // is 3 and tiers 5 and 6 are tested; a milestone at 3 does not count, and the marker points to
    // the next one.
    const size_t half = (m_activeRewardIndices.size() + 1) / 2;
    for (size_t i = half; i < m_activeRewardIndices.size(); ++i) {
        const int index = m_activeRewardIndices[i];
        if (index >= 0 && index < std::ssize(tiers) && tiers[index]->IsShowMilestone()) return true;
    }
    return false;
}

// Goes to the milestone that UpdateMarkers last chose, converting its index to a position in the
// reversed list.
void PassScreenRewards::OnOffscreenMilestoneButton() {
    if (!m_currentMilestone || !m_pass) return;
    ScrollToPosition(static_cast<int>(m_pass->Rewards().size()) - 1 - m_currentMilestone->Index());
}

void PassScreenRewards::OnOffscreenActiveTierButton() { ScrollToPosition(GetActiveTierScrollIndex()); }

// One scroll runs at a time: a new request replaces the one in progress, and an inactive panel
// starts none.
void PassScreenRewards::ScrollToPosition(int position) {
    m_scrollRoutine.Stop();
    if (IsActiveAndEnabled()) m_scrollRoutine = StartRoutine(ScrollToElement(position));
}

Routine PassScreenRewards::ScrollToElement(int position) {
    co_await EndOfFrame();
    const auto scroll = GetComponentInChildren<ScrollView>(true);
    if (!scroll || !scroll->content || !m_populator) co_return;
    // The loop below takes any velocity for a drag by the player, so leftover movement has to be
    // stopped first.
    scroll->StopMovement();
    while (KW::Frontend::FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    // Tested after the waits, since the list may have changed during them.
    if (position < 0 || position >= m_populator->GetItemCount()) co_return;
    const auto item = m_populator->GetItem(position);
    if (!item) co_return;
    // The item in the middle of the view, as far as the ends of the list allow. 1 has the list's top in view.
    const Rect content = scroll->content->GetRect();
    const float view = scroll->ViewRect().GetRect().height;
    // Nothing to scroll, and the division below needs content taller than the view.
    if (content.height <= view) co_return;
    const float fromTop = content.Max().y - item->GetComponent<RectTransform>()->LocalPosition().y;
    // With content 2000 high and a view of 500, an item 1000 from the top gives (1000 - 250) /
    // 1500 = 0.5, so the target is 0.5. One 100 from the top goes below 0, is clamped, and gives
    // 1.
    const float target = 1 - std::clamp((fromTop - view / 2) / (content.height - view), 0.0f, 1.0f);
    const float start = scroll->NormalizedPosition().y;
    // The share of the way covered per second, so that long and short trips have the same average
    // speed, in view heights per second. At speed 2 with a view of 500 and 750 to go, it is 1000 /
    // 750, or 0.75 seconds in all. The lower bound of 1 avoids dividing by zero when already
    // there.
    const float rate = m_scrollSpeed * view / std::max(std::abs(target - start) * (content.height - view), 1.0f);
    // A drag by the player ends it where it is.
    for (float t = 0; t < 1 && scroll->velocity == Vector2{0}; t += Time::UnscaledDeltaTime() * rate) {
        // Fast at first and slowing towards the end: at t = 0.5 three quarters of the way is done.
        scroll->SetVerticalNormalizedPosition(start + (target - start) * (t * (2 - t)));
        co_await NextFrame();
    }
    // The loop can leave before t reaches exactly 1, so the last step lands on the target, unless
    // a drag took over.
    if (scroll->velocity == Vector2{0}) scroll->SetVerticalNormalizedPosition(target);
}

// The rewards are captured by value, so the reward screen shows what the definition held when the
// button was pressed. The owner stays busy until the server answers.
void PassScreenRewards::OnCollectBonusRewardButton() {
    int points = 0;
    RewardsDefinition rewards;
    if (!TryGetBonusReward(points, rewards)) return;
    if (m_owner) m_owner->SetBusy();
    // Takes the tile out of its collectable state at once, without waiting for the answer.
    m_dd->SetVariables({{"bonus_state", "Active"}, {"bonus_can_collect_reward", false}});
    const auto request = Make<KW::Server::GenericServerTransactionLogic>("collectSeasonalBonusReward",
                                                                         KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->AddData("player_id", PlayerData::Instance()->PlayerId());
    request->Submit({this, [this, rewards](const Ref<KW::Server::TransactionLogic>& logic) {
                         if (m_owner) m_owner->ClearBusy();
                         const auto& result = logic.As<KW::Server::GenericServerTransactionLogic>()->GetResult();
                         // A missing result is treated like a refusal.
                         if (!result || result->Get("status") != "SUCCESS") {
                             // Refused: say so, and show the pass as the server has it.
                             MessageDialog::Show("TEXT_Program_RewardBonus_Refused", "TEXT_OK");
                             if (m_owner) m_owner->Refresh();
                             return;
                         }
                         // The rewards are handed over before the flow event is sent, so they are
                         // in place when the flow reacts.
                         RewardsScreen::InitScreen();
                         RewardsScreen::ShowRewards(rewards);
                         FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
                     }});
}

void PassScreenRewards::OnBonusRewardPreviewButton() {
    int points = 0;
    RewardsDefinition rewards;
    if (!TryGetBonusReward(points, rewards)) return;
    FEFlowController::Instance()->PushFlowFsm(
        "RewardPreview", Make<RewardPreviewStateData>(
                             "TEXT_Program_RewardBonus_Preview_Title",
                             Localization::Format("TEXT_Program_RewardBonus_Preview_Subtitle", points), rewards));
}

// The program's pass.

void ProgramScreenRewards::Describe(Type<ProgramScreenRewards>& type) {
    type.Base<PassScreenRewards>()
        .Handler("OnPurchaseBattlePassButton", &ProgramScreenRewards::OnPurchaseBattlePassButton)
        .Handler("OnBattlePassInfoButton", &ProgramScreenRewards::OnBattlePassInfoButton);
}

// Bind comes first because variables are written before the base Refresh would bind. Without a
// definition the earlier pass stays as it was.
void ProgramScreenRewards::Refresh() {
    Bind();
    Variables()->SetVariable("first_view", false);
    const auto program = PlayerData::GetSeasonalProgramData();
    Variables()->SetVariable("program_id", program->ProgramId());
    const Definition definition = ProgramDefinition();
    if (!definition) return;
    PassScreenRewards::Refresh(program->GetSeasonRewardData(definition), program->HasUncollectedBonusReward());
}

// Has to follow Refresh to last, since Refresh sets the same variable to false.
void ProgramScreenRewards::ShowFirstTimeAnim() {
    Bind();
    Variables()->SetVariable("first_view", true);
}

void ProgramScreenRewards::SetForeground() {
    const auto program = PlayerData::GetSeasonalProgramData();
    Variables()->SetVariables(
        {{"free_rewardroad_foreground",
          program->GetSkinImageFilename("free_info_tile_foreground", "program_popup_info_foreground")},
         {"premium_rewardroad_foreground",
          program->GetSkinImageFilename("premium_info_tile_foreground", "program_popup_info_foreground")}});
}

void ProgramScreenRewards::SetBackground() {
    const auto program = PlayerData::GetSeasonalProgramData();
    Variables()->SetVariables(
        {{"free_rewardroad_background",
          program->GetSkinImageFilename("free_info_tile_background", "program_popup_info_background_free")},
         {"premium_rewardroad_background",
          program->GetSkinImageFilename("premium_info_tile_background", "program_popup_info_background_premium")}});
}

// Succeeds whenever a definition exists, even if its bonus points are 0. It also writes the
// program id, so the panel must be bound before it is called.
bool ProgramScreenRewards::TryGetBonusReward(int& points, RewardsDefinition& rewards) {
    Variables()->SetVariable("program_id", PlayerData::GetSeasonalProgramData()->ProgramId());
    const Definition definition = ProgramDefinition();
    points = definition ? definition->m_bonusRewardPoints : 0;
    rewards = definition ? definition->m_bonusReward : RewardsDefinition();
    return static_cast<bool>(definition);
}

// Points earned beyond the pass's maximum, less those already spent on bonuses: 1300 points with a
// maximum of 1000 and 200 used leave 100. A missing definition gives -1, which reads like a pass
// that is not yet full.
int ProgramScreenRewards::GetAvailableBonusPoints() const {
    const Definition definition = ProgramDefinition();
    if (!definition) return -1;
    const auto program = PlayerData::GetSeasonalProgramData();
    return program->Points() - definition->GetMaxPoints() - program->UsedBonusRewardPoints();
}

bool ProgramScreenRewards::IsPremiumEnabled() const {
    const Definition definition = ProgramDefinition();
    return definition && definition->m_isPremiumEnabled;
}

bool ProgramScreenRewards::IsPremiumUser() const { return PlayerData::GetSeasonalProgramData()->IsPremiumUser(); }

// Marks the owner busy for the whole purchase. Success clears that before the confirmation is
// shown, while any other result keeps it until the player dismisses the message.
void ProgramScreenRewards::OnPurchaseBattlePassButton() {
    if (m_owner) m_owner->SetBusy();
    PurchaseController::Instance()->Buy(
        ShopParams::Instance()->m_battlePassProductId, "", Dictionary{{"type", "battle_pass"}},
        {this, [this](PurchaseController::ePurchaseResult result, const std::string&,
                      const std::optional<RewardsDefinition>&, std::string message) {
             using eResult = PurchaseController::ePurchaseResult;
             if (result == eResult::SUCCESS) {
                 if (m_owner) m_owner->ClearBusy();
                 if (const auto aeo = AeoEvents::Instance()) aeo->OnBattlePassPurchased();
                 SuccessfulActionDialog::Show("TEXT_SuccessfulActionPurchasedPremiumPassTitle",
                                              "TEXT_SuccessfulActionPurchasedPremiumPassMessage", "");
                 return;
             }
             // The controller's own message wins; these texts fill in when it gives none.
             if (message.empty()) message = result == eResult::CANCEL ? "TEXT_IAP_Canceled" : "TEXT_IAP_Failed";
             MessageDialog::Show(message, "TEXT_OK", {this, [this] {
                                                          if (m_owner) m_owner->ClearBusy();
                                                      }});
         }});
}

void ProgramScreenRewards::OnBattlePassInfoButton() {
    if (const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true))
        screen->SendFlowEvent("ON_BATTLEPASS_INFO");
}

// The new players' pass.

void FtueScreenRewards::Describe(Type<FtueScreenRewards>& type) { type.Base<PassScreenRewards>(); }

void FtueScreenRewards::Refresh() {
    PassScreenRewards::Refresh(PlayerData::GetFtueTaskData()->GetRewardRoadPass(), false);
}

// With the focus forced onto the final reward, the way back to the active tier is not offered.
bool FtueScreenRewards::IsShowActiveTierOffscreen(int activeTier) const {
    return !ForceFocusOnFinalReward && PassScreenRewards::IsShowActiveTierOffscreen(activeTier);
}

// Position 0 is the last tier, as the list is reversed.
int FtueScreenRewards::GetActiveTierScrollIndex() const {
    return ForceFocusOnFinalReward ? 0 : PassScreenRewards::GetActiveTierScrollIndex();
}

// This pass has no bonus: false hides the tile and makes the base's collect and preview handlers
// return early.
bool FtueScreenRewards::TryGetBonusReward(int& points, RewardsDefinition& rewards) {
    points = 0;
    rewards = {};
    return false;
}

}  // namespace Brim
