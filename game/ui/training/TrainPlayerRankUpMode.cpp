/*
 * Weighs the picked rank points against the price of the next rank, shows the result and submits
 * the training. The level buttons change the picks first and then call SetProgression, which reads
 * the new total and publishes it to the screen's data dictionary. TryAutoSelect spends resources
 * before cards and trims what is over. On the start, LevelAfterRanking decides whether a message
 * about further levels comes before the submission.
 */
#include "game/ui/training/TrainPlayerRankUpMode.h"

#include <cmath>

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace TrainPlayerModeHelper;

namespace {

constexpr eTrainingType kType = eTrainingType::RankUp;

/// Banked points can carry a card at most this many levels past its rank-up: to the next rank-up level.
constexpr int kMostLevelsAfterRanking = 4;

const TrainingParams& Params() { return *TrainingParams::Instance(); }

}  // namespace

int TrainPlayerRankUpMode::CurrentRXP() const { return m_stateData->CurrentXP(); }

int TrainPlayerRankUpMode::Required() const {
    return Params().GetRequiredRXPForRank(Player().m_rarity, Player().GetNextRank());
}

ResourceCollection TrainPlayerRankUpMode::GetCost() const {
    // Priced for a single level, the same step of 1 that StartTraining submits.
    return Params().GetTraininingCost(Player().m_level, Player().m_level + 1, Player().m_rarity);
}

bool TrainPlayerRankUpMode::Offers(const BrimItem& item) const {
    return item.ItemType() != BrimItem::eItemType::base_card && Player().IsSibling(item);
}

TrainPlayerRankUpMode::Entries TrainPlayerRankUpMode::FirstList() const {
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    return Builder().BuildLightRXPInventoryCapped(PlayerRef(), pool, *m_inventoryFilter, kFirstListSize);
}

// Draws on the same pool and filter as FirstList, but passes no size limit.
TrainPlayerRankUpMode::Entries TrainPlayerRankUpMode::FullList() const {
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    return TrainPlayerInventoryBuilder::StreamRXPInventory(PlayerRef(), pool, *m_inventoryFilter);
}

void TrainPlayerRankUpMode::SetProgression() {
    const int rxp = CurrentRXP();
    const int required = Required();
    const bool enough = rxp >= required;
    // A required amount of 0 must not be divided by and counts as complete. The value can pass 1:
    // 250 points of 200 give 1.25, which is why progress_share is capped separately.
    const double progress = required > 0 ? static_cast<double>(rxp) / required : 1.0;
    m_stateData->AtMaxXPCapacity = progress >= 1;
    m_stateData->CurrentIncrease = enough ? 1 : 0;
    SetCommonVariables(PlayerTutorial::eLesson::TrainingRankUp);

    // Once the picks hold all that the inventory can give, increasing is switched off even if the
    // price is not met: with 80 points on offer and 100 required, it stops at 80.
    int maxContribution = 0;
    for (const auto& entry : m_inventory) maxContribution += entry->MaxXpContribution();
    const int level = Player().m_level;
    m_dd->SetVariables({{"progress", static_cast<float>(progress)},
                        {"progress_share", static_cast<float>(std::min(progress, 1.0))},
                        {"can_start_training", enough},
                        {"can_increase", rxp != maxContribution && rxp < required},
                        {"can_decrease", rxp > 0},
                        {"required_rxp", required},
                        {"upgrade_stats", GetRankUpUpgradeStats(Player(), enough ? level + 1 : 0)},
                        {"level", level + static_cast<int>(std::floor(progress))},
                        {"level_increase", m_stateData->CurrentIncrease},
                        {"max_level", level + 1},
                        {"max_increase", 1},
                        {"rxp", rxp},
                        {"shown_level", OneIndex(level + m_stateData->CurrentIncrease)},
                        {"shown_max_level", OneIndex(level + 1)}});
}

// Resets the resource amounts only, since a card has none; the pick list itself is emptied by the
// caller.
void TrainPlayerRankUpMode::ClearSelection(bool apply) {
    if (!apply) return;
    for (const auto& entry : m_inventory)
        if (entry->HasResource()) entry->SetResourceCount(0);
}

// Take a price of 100, six tokens of 10 points and two cards of 30. The tokens give 60 and the
// cards raise it to 120; neither card can go without falling to 90, so two tokens are given back
// and the total is exactly 100. A price of 0 picks nothing and still answers true.
bool TrainPlayerRankUpMode::TryAutoSelect(int increase, Picks& selected, bool apply) {
    selected.clear();
    if (increase == -1) {
        ClearSelection(apply);
        return false;
    }
    int xp = 0;
    const int requiredMin = Required();
    Entries cards;
    Entries resources;
    SplitEntries(cards, resources);
    ClearSelection(apply);
    if (requiredMin >= 1) {
        AddWidgets(resources, selected, xp, requiredMin, std::nullopt, apply, kType);
        if (xp < requiredMin) AddWidgets(cards, selected, xp, requiredMin, std::nullopt, apply, kType);
    }
    if (xp > requiredMin) RemoveWidgets(selected, xp, requiredMin, apply, kType);
    return xp >= requiredMin;
}

void TrainPlayerRankUpMode::OnIncreaseLevel() {
    OnAutoSelect(1);
    SetProgression();
}

void TrainPlayerRankUpMode::OnDecreaseLevel() {
    OnAutoSelect(-1);
    SetProgression();
}

// Say the card is at m_level 9, far from its maximum, with 250 banked points and each level
// costing 100. The sums 100 and 200 are covered and 300 is not, so the loop ends with i at 3 and
// the answer is 13: the rank-up leads to level 10 counted from 0, two paid levels to 12, shown as
// 13.
int TrainPlayerRankUpMode::LevelAfterRanking() const {
    const BrimPlayerItem& card = Player();
    // If the rank-up itself reaches the maximum, banked points have no level left to buy.
    if (card.m_level + 1 >= card.MaxLevel()) return 0;
    int sum = 0;
    int i = 1;
    while (true) {
        sum += Params().GetRequiredCXPForLevel(card.m_rarity, card.m_level + i);
        if (card.m_xp < sum) {
            if (i == 1) return 0;
            break;
        }
        if (card.m_level + i >= card.MaxLevel()) break;
        if (++i > kMostLevelsAfterRanking) break;
    }
    return card.m_level + i + 1;
}

// The first number in the message is converted to the shown level, while the second is already
// counted from 1. When there is a message, the submission waits for its callback.
void TrainPlayerRankUpMode::OnStartTraining() {
    const int after = LevelAfterRanking();
    if (after == 0) return StartTraining();
    const std::string text =
        KW::Frontend::Localization::Format("TEXT_WillLevelAfterRanking", OneIndex(Player().m_level + 1), after);
    MessageDialog::Show(text, "TEXT_Ok", {this, &TrainPlayerRankUpMode::StartTraining});
}

}  // namespace Brim
