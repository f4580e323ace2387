/*
 * Drives one tile of the training grid, which shows a card or a resource and edits the picks
 * shared through the screen's state data. OnInitItem ties the tile to an entry, fills the data
 * dictionary and may start a wait for a card's price. The increase, max and decrease buttons work
 * in a fixed order: GetRequiredXP finds a target, ChangeTo writes it to the entry, and
 * UpdateSelector brings picks and display into line. Tiles are reused, so whatever hangs on the
 * old entry must be dropped before a new one is shown.
 */
#include "game/ui/training/TrainPlayerItemWidget.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/ResourceDialog.h"
#include "game/ui/training/TrainPlayerScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(TrainPlayerItemWidget);

namespace {

constexpr double kOfferPollSeconds = 0.1;

/// The points of the level-ups from `from` up to `to`, one level at a time.
int LevelUpNeed(const BrimPlayerItem& card, int from, int to) {
    // The need is looked up by the level being left: from 4 to 6 adds the needs of levels 4 and 5.
    // When from is not below to, the result is 0.
    int need = 0;
    for (int level = from; level < to; ++level)
        need += TrainingParams::Instance()->GetRequiredCXPForLevel(card.m_rarity, level);
    return need;
}

/// The first level above `level` at which the card must rank up before it goes on.
int NextRankUpCap(int level) {
    // The search starts one above the given level, so a card already on a cap gets the next one.
    // If a rank had 10 levels, level 5 would give 13 and level 13 would give 23. The loop can end
    // only if kLevelsPerRank is above 3.
    int cap = level + 1;
    while (cap % BrimItem::kLevelsPerRank != 3) ++cap;
    return cap;
}

int CreditsOf(const MarketplaceOffer& offer) { return offer.Cost().GetResourceAmount(eResourceType::credits); }

}  // namespace

void TrainPlayerItemWidget::Describe(Type<TrainPlayerItemWidget>& type) {
    type.Field("m_playerCardWidget", &TrainPlayerItemWidget::m_playerCardWidget)
        .Field("m_resourceDialog", &TrainPlayerItemWidget::m_resourceDialog)
        .Handler("OnSelectedToggled", &TrainPlayerItemWidget::OnSelectedToggled)
        .Handler("OnIncreaseContribution", &TrainPlayerItemWidget::OnIncreaseContribution)
        .Handler("OnMaxContribution", &TrainPlayerItemWidget::OnMaxContribution)
        .Handler("OnDecreaseContribution", &TrainPlayerItemWidget::OnDecreaseContribution)
        .Handler("OnClearContribution", &TrainPlayerItemWidget::OnClearContribution)
        .Handler("OnExclusiveIncrease", &TrainPlayerItemWidget::OnExclusiveIncrease);
}

void TrainPlayerItemWidget::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_screen = GetComponentInParent<TrainPlayerScreen>(true);
    if (!m_screen) return;
    // Removing before adding leaves one subscription even if Awake runs more than once; a doubled
    // handler would run twice for each event.
    m_screen->m_onIngredientSelected.Remove(this, &TrainPlayerItemWidget::OnIngredientSelected);
    m_screen->m_onIngredientSelected.Add(this, &TrainPlayerItemWidget::OnIngredientSelected);
    m_screen->m_onIngredientCountIncreased.Remove(this, &TrainPlayerItemWidget::OnIngredientCountIncreased);
    m_screen->m_onIngredientCountIncreased.Add(this, &TrainPlayerItemWidget::OnIngredientCountIncreased);
}

void TrainPlayerItemWidget::OnDisable() { std::exchange(m_offerPoll, {}).Stop(); }

// Undoes the subscriptions made in Awake, so that the screen does not call a tile that is gone.
void TrainPlayerItemWidget::OnDestroy() {
    if (!m_screen) return;
    m_screen->m_onIngredientSelected.Remove(this, &TrainPlayerItemWidget::OnIngredientSelected);
    m_screen->m_onIngredientCountIncreased.Remove(this, &TrainPlayerItemWidget::OnIngredientCountIncreased);
}

void TrainPlayerItemWidget::OnInitItem(int index, const Value& data) {
    // The entry being left must forget this tile, or auto-selecting it later would still call
    // Refresh on a tile that now shows something else.
    if (m_widgetData) m_widgetData->m_onAutoSelection = {};
    m_widgetData = data.AsRef<TrainPlayerWidgetData>();
    TutorialMaskTarget::NameUnder(*this, std::to_string(index));
    m_stateData = m_screen ? m_screen->StateData() : nullptr;
    if (!m_widgetData || !m_stateData || !m_dd) return;
    m_widgetData->m_onAutoSelection = {this, &TrainPlayerItemWidget::Refresh};

    if (m_widgetData->HasPlayerItem()) {
        InitPlayer();
    } else {
        InitResource();
    }
    m_dd->SetVariables({{"max_cxp", m_widgetData->MaxXpContribution()},
                        {"max_rxp", m_widgetData->MaxXpContribution()},
                        {"index", index}});
    // Comes last, because InitResource may have copied a picked amount into the entry and put the
    // entry among the picks.
    Refresh();
}

void TrainPlayerItemWidget::InitPlayer() {
    const Ref<BrimItem>& card = m_widgetData->PlayerItem();
    if (m_playerCardWidget) m_playerCardWidget->Init(card, false, false);
    m_dd->SetVariables({{"state", "Player"},
                        {"level", card->m_level},
                        {"max_level", card->MaxLevel()},
                        {"is_nat", card->ItemType() == BrimItem::eItemType::nat},
                        {"locked_by_player", card->LockedByPlayer()}});
    // The wait is worked out as if this card were the sole ingredient. It must be set before
    // OnIngredientSelectedPlayer below, which compares it with the screen's time. With no card in
    // training it is 0.
    m_localTrainingTime = m_stateData->PlayerItem()
                              ? TrainingParams::Instance()->GetWaitTimeForTraining(*m_stateData->PlayerItem(), {card})
                              : 0;
    m_dd->SetVariable("training_time", m_localTrainingTime);
    OnIngredientSelectedPlayer();

    const bool hasPrice =
        card->ItemType() == BrimItem::eItemType::le || card->ItemType() == BrimItem::eItemType::blueprint;
    const Ref<MarketplaceOffer> offer =
        hasPrice ? PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*card) : nullptr;
    const bool known = offer && offer->State() == MarketplaceOffer::eState::HasOffer;
    m_dd->SetVariables({{"show_credits", known}, {"credits_value", known ? CreditsOf(*offer) : 0}});
    // A recycled tile waits for its new card's price, not for the one it showed before.
    std::exchange(m_offerPoll, {}).Stop();
    if (offer && !known && IsActiveAndEnabled()) m_offerPoll = StartRoutine(WaitForOffer(card));

    const TrainPlayerWidgetData::Uses& uses = m_widgetData->CardUses();
    m_dd->SetVariables({{"in_lineup", uses.inLineup},
                        {"applies_event_bonus", uses.appliesEventBonus},
                        {"contributes_synergy", uses.contributesSynergy},
                        {"has_synergy", uses.hasSynergy}});
}

// Polls until the offer leaves the Updating state, then shows its price or hides the credits. The
// card is held by value because the routine runs on after InitPlayer returns, when the tile's
// entry may already be another.
Routine TrainPlayerItemWidget::WaitForOffer(Ref<BrimItem> card) {
    // The player's data goes when the game restarts, a moment before the screen does.
    const auto offerOf = [](const BrimItem& item) -> Ref<MarketplaceOffer> {
        return PlayerData::Instance() ? PlayerData::GetMarketplaceData()->GetMarketplaceOffer(item) : nullptr;
    };
    Ref<MarketplaceOffer> offer = offerOf(*card);
    while (offer && offer->State() == MarketplaceOffer::eState::Updating) {
        co_await WaitSeconds(kOfferPollSeconds);
        // Looked up afresh after each pause, because the player's data may have gone in the
        // meantime; a null offer ends the loop.
        offer = offerOf(*card);
    }
    // A tile that has moved on to another card keeps that card's figures.
    if (m_widgetData && m_widgetData->PlayerItem() == card) {
        const bool known = offer && offer->State() == MarketplaceOffer::eState::HasOffer;
        m_dd->SetVariables({{"show_credits", known}, {"credits_value", known ? CreditsOf(*offer) : 0}});
    }
    m_offerPoll = {};
}

void TrainPlayerItemWidget::InitResource() {
    // A list rebuilt while the resource is picked shows the picked amount, and the picks hold this tile's entry.
    for (const TrainingPick& pick : m_stateData->InventorySelecter->CurrentlySelected()) {
        if (*pick.entry != *m_widgetData || pick.entry == m_widgetData) continue;
        // The amount is copied before the swap, since the swap takes the old entry that carries it
        // out of the picks.
        m_widgetData->SetResourceCount(pick.entry->ResourceCount());
        BruteForceCorrectDataInSelector();
        // The swap has toggled entries in the list being walked, so the loop must not go on.
        break;
    }
    const eResourceType resource = m_widgetData->Resource();
    m_dd->SetVariables({{"state", "Resource"},
                        {"type", PlayerResources::GetResourceIconString(resource)},
                        {"resource", resource},
                        {"resource_amount", PlayerData::GetResources()->GetResource(resource)}});
    SetContributionAmounts();
    if (m_resourceDialog) m_resourceDialog->SetResource(resource);
}

void TrainPlayerItemWidget::Refresh() {
    if (!m_widgetData || !m_dd) return;
    m_isSelected = IsInSelection();
    m_dd->SetVariable("is_selected", m_isSelected);
    SetContributionAmounts();
}

void TrainPlayerItemWidget::SetContributionAmounts() {
    const TrainPlayerWidgetData& entry = *m_widgetData;
    // With 2 chosen of 5 both buttons work, with 5 of 5 only the decrease does, and with 0 of 0
    // neither.
    m_dd->SetVariables({{"cxp", entry.XpContribution},
                        {"rxp", entry.XpContribution},
                        {"selected_amount", entry.ResourceCount()},
                        {"can_increase", entry.ResourceCount() < entry.MaxResourceCount},
                        {"can_decrease", entry.ResourceCount() >= 1 && entry.MaxResourceCount > 0}});
}

void TrainPlayerItemWidget::OnSelectClear() {
    m_isSelected = false;
    if (m_dd) m_dd->SetVariable("is_selected", false);
}

bool TrainPlayerItemWidget::IsInSelection() const {
    return m_stateData && m_widgetData && m_stateData->InventorySelecter->Contains({m_widgetData});
}

void TrainPlayerItemWidget::OnIngredientSelectedPlayer() {
    if (m_dd && m_screen) m_dd->SetVariable("show_timer", m_screen->TrainingTime() < m_localTrainingTime);
}

void TrainPlayerItemWidget::OnIngredientSelected() {
    if (!m_widgetData || !m_stateData) return;
    if (m_widgetData->HasPlayerItem()) return OnIngredientSelectedPlayer();
    if (m_stateData->Tab() != eTrainingType::Mint) return;
    // Keeps the old state while reading the new one, to catch the moment of being dropped: a
    // resource dropped on the mint tab gives up its whole amount.
    const bool wasSelected = std::exchange(m_isSelected, IsInSelection());
    if (wasSelected && !m_isSelected) {
        m_widgetData->ChangeContribution(0);
        SetContributionAmounts();
    }
    m_dd->SetVariable("is_selected", m_isSelected);
}

/// Picks that go past what the training needs give back this resource's share of the excess.
void TrainPlayerItemWidget::OnIngredientCountIncreased() {
    if (!m_widgetData || !m_stateData || !m_widgetData->HasResource() || m_widgetData->XpContribution < 1) return;
    const Ref<BrimPlayerItem>& card = m_stateData->PlayerItem();
    if (!card) return;
    const TrainingParams& params = *TrainingParams::Instance();
    // Stays 0 for a card at its maximum level and for the remaining tabs, which makes all the
    // current points count as excess.
    int requirement = 0;
    switch (m_stateData->Tab()) {
        case eTrainingType::LevelUp:
            if (!card->IsMaxLevel()) requirement = LevelUpNeed(*card, card->m_level, NextRankUpCap(card->m_level));
            break;
        case eTrainingType::RankUp:
            requirement = params.GetRequiredRXPForRank(card->m_rarity, card->GetNextRank());
            break;
        case eTrainingType::Mint: requirement = params.GetRequiredMXPForMint(card->m_rarity); break;
        default: break;
    }
    // With 500 needed and 620 in hand the excess is 120. A resource giving 200 is cut to 80; one
    // giving 80 is cut to 0 and leaves the picks.
    const int excess = m_stateData->CurrentXP() - requirement;
    const int cut = std::min(m_widgetData->XpContribution, excess);
    if (excess < 0 || cut <= 0) return;
    // The picks must hold this tile's entry before its amount changes, or they would keep the old
    // figure.
    BruteForceCorrectDataInSelector();
    m_widgetData->ChangeContribution(m_widgetData->XpContribution - cut);
    SetContributionAmounts();
    UpdateSelector(m_widgetData->ResourceCount() == 0 && IsInSelection());
}

// The result is the resource's new total, not an amount to add, so its own present share is left
// out of the others' points. Mint and rank-up are a single step: with 300 needed and 120 from
// others, Increase and Max both give 180 and Decrease gives 0. Level-up moves level by level up to
// the next cap.
int TrainPlayerItemWidget::GetRequiredXP(eContribution contribution) const {
    if (!m_stateData || !m_widgetData || !m_stateData->PlayerItem()) return 0;
    if (contribution == eContribution::Clear) return 0;
    const BrimPlayerItem& card = *m_stateData->PlayerItem();
    const TrainingParams& params = *TrainingParams::Instance();
    const eResourceType resource = m_widgetData->Resource();
    const bool isUp = contribution == eContribution::Increase || contribution == eContribution::Max;

    switch (m_stateData->Tab()) {
        case eTrainingType::Mint: {
            const int others = m_stateData->CurrentXPExcludingResource(resource, false);
            return isUp ? std::max(params.GetRequiredMXPForMint(card.m_rarity) - others, 0) : 0;
        }
        case eTrainingType::RankUp: {
            const int others = m_stateData->CurrentXPExcludingResource(resource, false);
            return isUp ? std::max(params.GetRequiredRXPForRank(card.m_rarity, card.GetNextRank()) - others, 0) : 0;
        }
        case eTrainingType::LevelUp: break;
        default: return 0;
    }

    const int level = card.m_level;
    const int cap = NextRankUpCap(level);
    const int others = m_stateData->CurrentXPExcludingResource(resource, true);
    // Negative when the others already pay for the target, so the returns below clamp it to 0.
    const auto shortOf = [&](int target) { return LevelUpNeed(card, level, target) - others; };
    switch (contribution) {
        case eContribution::Increase:
            // CurrentIncrease is the number of levels the tab's mode last found to be paid for. At
            // level 4 with 1 level paid the target is 6, or the cap if that is lower.
            return std::max(shortOf(std::min(level + m_stateData->CurrentIncrease + 1, cap)), 0);
        case eContribution::Max: return std::max(shortOf(cap), 0);
        case eContribution::Decrease:
            // Finds the highest target that costs less than is now given. Say levels 4 and 5 need
            // 100 and 150 and the others give nothing: 300 drops to 250, shedding the spare points
            // first, then 250 to 100, then 100 to 0. The test must be strict, or 250 would answer
            // 250 and the button would do nothing.
            for (int target = level + m_stateData->CurrentIncrease; target > level; --target)
                if (m_widgetData->XpContribution > shortOf(target)) return std::max(shortOf(target), 0);
            return 0;
        case eContribution::Clear: break;
    }
    return 0;
}

// Toggles twice in a row: the first takes out the equal entry and the second puts in this tile's
// own object, so what is picked stays the same. An unpicked entry is left alone.
void TrainPlayerItemWidget::BruteForceCorrectDataInSelector() {
    if (!IsInSelection()) return;
    auto& selecter = *m_stateData->InventorySelecter;
    selecter.ToggleSelection({m_widgetData}, false);
    selecter.ToggleSelection({m_widgetData}, false);
}

// Callers pass true only when the entry has to enter or leave the picks; it is a toggle, so a
// wrong true would reverse the choice. The selected state is read last, as the refresh callback
// may alter the picks.
void TrainPlayerItemWidget::UpdateSelector(bool alter) {
    if (alter) m_stateData->InventorySelecter->ToggleSelection({m_widgetData}, false);
    if (m_stateData->m_onRefresh) m_stateData->m_onRefresh();
    m_isSelected = IsInSelection();
    m_dd->SetVariable("is_selected", m_isSelected);
}

// The swap comes first so that the new amount lands on the object the picks hold. Nothing is added
// to or taken from the picks here; callers follow with UpdateSelector or their own toggle.
void TrainPlayerItemWidget::ChangeTo(int targetXP) {
    BruteForceCorrectDataInSelector();
    m_widgetData->ChangeContribution(targetXP);
    SetContributionAmounts();
}

/// At capacity an unpicked tile may not add more, unless the picked resources could give up enough room for it.
bool TrainPlayerItemWidget::RefuseAtCapacity(bool onlyWhenResourcesCannotMakeRoom) {
    // A picked tile passes, because it changes or withdraws points that are already counted.
    if (m_isSelected || !m_stateData->AtMaxXPCapacity) return false;
    // A card worth 200 is let in when the picked resources give 250, and refused when they give
    // 150.
    if (onlyWhenResourcesCannotMakeRoom && m_stateData->CurrentResourceXP() >= m_widgetData->XpContribution)
        return false;
    if (const auto tracker = TrainingFlowTracker::Instance())
        tracker->TrackFlowEvent(TrainingFlowTracker::eFlowEvent::level_cap_reached_modal_view, {},
                                m_stateData->PlayerItem());
    MessageDialog::Show("TEXT_TrainingAtMaxCapacity", "TEXT_Ok");
    return true;
}

void TrainPlayerItemWidget::ToggleSelect() {
    if (!m_widgetData || !m_stateData) return;
    if (m_widgetData->HasPlayerItem() && m_widgetData->PlayerItem()->m_lockedByPlayer) {
        // Copied out so that the callbacks keep hold of the card if the tile moves on. This tap
        // does not pick the card, even when the player agrees to unlock it.
        const Ref<BrimItem> card = m_widgetData->PlayerItem();
        ConfirmationDialog::Show("TEXT_UnlockCardForTraining", "TEXT_UnlockPlayer", "TEXT_Cancel",
                                 {this, [this, card](bool unlock) {
                                      if (!unlock) return;
                                      BusyDialog::Show("TEXT_Unlocking", true);
                                      card->UnlockItem({this, [this, card] {
                                                            if (m_dd)
                                                                m_dd->SetVariable("locked_by_player",
                                                                                  card->LockedByPlayer());
                                                        }});
                                  }});
        return;
    }
    if (RefuseAtCapacity(true)) return;
    m_stateData->InventorySelecter->ToggleSelection({m_widgetData}, true);
    m_isSelected = IsInSelection();
    m_dd->SetVariable("is_selected", m_isSelected);
}

void TrainPlayerItemWidget::OnIncreaseContribution() {
    if (!m_widgetData || !m_stateData || RefuseAtCapacity(false)) return;
    ChangeTo(GetRequiredXP(eContribution::Increase));
    UpdateSelector(!IsInSelection());
}

void TrainPlayerItemWidget::OnMaxContribution() {
    if (!m_widgetData || !m_stateData || RefuseAtCapacity(false)) return;
    ChangeTo(GetRequiredXP(eContribution::Max));
    UpdateSelector(!IsInSelection());
}

void TrainPlayerItemWidget::OnDecreaseContribution() {
    if (!m_widgetData || !m_stateData) return;
    ChangeTo(GetRequiredXP(eContribution::Decrease));
    // The entry stays picked while any of the resource remains, and is taken out once the count is
    // 0.
    UpdateSelector(m_widgetData->ResourceCount() > 0 ? false : IsInSelection());
}

void TrainPlayerItemWidget::OnClearContribution() {
    if (!m_widgetData || !m_stateData) return;
    ChangeTo(0);
    UpdateSelector(IsInSelection());
}

void TrainPlayerItemWidget::OnExclusiveIncrease() {
    if (!m_widgetData || !m_stateData) return;
    // Clearing first leaves no other picks for GetRequiredXP to count. The swap in ChangeTo then
    // has nothing to do, and the toggle below adds the entry.
    m_stateData->InventorySelecter->OnClear();
    ChangeTo(GetRequiredXP(eContribution::Increase));
    m_stateData->InventorySelecter->ToggleSelection({m_widgetData}, true);
    m_isSelected = IsInSelection();
    m_dd->SetVariable("is_selected", m_isSelected);
}

}  // namespace Brim
