/*
 * Runs the level-up tab, where picked ingredients add to the card's own points and the total
 * decides how many levels are paid for. The level buttons ask for a number of levels, let the
 * selection change, and then call SetProgression, which recomputes the totals and publishes them.
 * SetProgression also writes CurrentIncrease and AtMaxXPCapacity into the shared state data, where
 * the grid's tiles read them, so it has to run after the picks have changed.
 */
#include "game/ui/training/TrainPlayerLevelUpMode.h"

#include <algorithm>

#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace TrainPlayerModeHelper;

namespace {

constexpr eTrainingType kType = eTrainingType::LevelUp;

const TrainingParams& Params() { return *TrainingParams::Instance(); }

}  // namespace

int TrainPlayerLevelUpMode::CurrentCXP() const { return m_stateData->CurrentXPWithExcess(); }

int TrainPlayerLevelUpMode::GetMaxLevel() const {
    // The cap is the level just below the next rank-up: with the rank-up at level 13 it is 12.
    const int cap = Player().GetNextRankUpLevel() - 1;
    KW::Assert::Test(cap >= 0, "Negative max level");
    return cap;
}

int TrainPlayerLevelUpMode::GetMaxLevelIncrease() const { return GetMaxLevel() - Player().m_level; }

int TrainPlayerLevelUpMode::GetRequiredXPForLevelIncreases(int levelIncrease) const {
    int required = 0;
    for (int step = 0; step < levelIncrease; ++step)
        required += Params().GetRequiredCXPForLevel(Player().m_rarity, Player().m_level + step);
    return required;
}

int TrainPlayerLevelUpMode::GetLevelIncreaseByCurrentXP() const {
    const int maxIncrease = std::max(GetMaxLevelIncrease(), 0);
    const int cxp = CurrentCXP();
    int sum = 0;
    // Adds up the needs until the points fall short. With needs of 100, 150 and 200, 260 points
    // pay for 2 levels, since 250 is covered and 450 is not; exactly 250 also gives 2.
    for (int i = 0; i < maxIncrease; ++i) {
        sum += Params().GetRequiredCXPForLevel(Player().m_rarity, Player().m_level + i);
        if (cxp < sum) return i;
    }
    return maxIncrease;
}

bool TrainPlayerLevelUpMode::CanStartTraining() const {
    const int one = GetRequiredXPForLevelIncreases(1);
    return one > 0 && CurrentCXP() >= one;
}

ResourceCollection TrainPlayerLevelUpMode::GetCost() const {
    const int level = Player().m_level;
    // Prices at least one level, so there is a cost to show before the points pay for any.
    return Params().GetTraininingCost(level, level + std::max(GetLevelIncreaseByCurrentXP(), 1), Player().m_rarity);
}

void TrainPlayerLevelUpMode::SetProgression() {
    const int inc = GetLevelIncreaseByCurrentXP();
    const int maxInc = std::max(GetMaxLevelIncrease(), 0);
    m_stateData->CurrentIncrease = inc;
    SetCommonVariables(PlayerTutorial::eLesson::TrainingLevelUp);

    // The totals at which the present level and the next are paid for. With needs of 100, 150 and
    // 200, 300 points give lo 250 and hi 450, so progress is 50 / 200 + 2 = 2.25, and the share of
    // 3 levels is 0.75.
    const int lo = GetRequiredXPForLevelIncreases(std::min(inc, maxInc));
    const int hi = GetRequiredXPForLevelIncreases(std::min(inc + 1, maxInc));
    const int all = GetRequiredXPForLevelIncreases(maxInc);
    const int cxp = CurrentCXP();
    m_stateData->AtMaxXPCapacity = cxp >= all;

    // At the cap lo equals hi; dividing by lo then avoids a zero span, and the clamp below removes
    // what goes past maxInc. If lo is 0 too, progress is just inc.
    const double span = hi == lo ? lo : hi - lo;
    const double progress = span == 0 ? inc : (cxp - lo) / span + inc;
    int maxContribution = 0;
    for (const auto& entry : m_inventory) maxContribution += entry->MaxXpContribution();
    const bool picked = !m_stateData->InventorySelecter->CurrentlySelected().empty();

    const double shown = std::clamp(progress, 0.0, static_cast<double>(maxInc));
    m_dd->SetVariables({{"progress", static_cast<float>(shown)},
                        {"progress_share", static_cast<float>(maxInc > 0 ? shown / maxInc : 0)},
                        {"can_start_training", CanStartTraining()},
                        {"required_cxp", hi},
                        {"upgrade_stats", GetLevelUpUpgradeStats(Player(), inc)},
                        {"can_increase", cxp != maxContribution && inc < maxInc},
                        {"can_decrease", picked},
                        {"level", Player().m_level + inc},
                        {"level_increase", inc},
                        {"cxp", cxp},
                        {"max_increase", maxInc},
                        {"max_level", GetMaxLevel()},
                        {"shown_level", OneIndex(Player().m_level + inc)},
                        {"shown_max_level", OneIndex(GetMaxLevel())}});
}

bool TrainPlayerLevelUpMode::TryAutoSelect(int increase, Picks& selected, bool apply) {
    const int banked = Player().m_xp;
    int xp = banked;
    selected.clear();
    const int requiredMin = GetRequiredXPForLevelIncreases(increase);
    Entries cards;
    Entries resources;
    SplitEntries(cards, resources);
    for (const auto& entry : resources) entry->SetResourceCount(0);

    // Each pass allows one level more of spill, so that one large card is taken only when nothing smaller will do.
    while (xp < requiredMin) {
        if (Player().m_level + increase > Player().GetNextRankUpLevel()) break;
        // The increase goes up before the limit is set, so a request for 1 level first allows
        // picks up to the total for 2, then for 3. The minimum was fixed beforehand and does not
        // move.
        const int upper = GetRequiredXPForLevelIncreases(++increase);
        AddWidgets(resources, selected, xp, requiredMin, upper, apply, kType);
        if (xp < requiredMin) AddWidgets(cards, selected, xp, requiredMin, upper, apply, kType);
        if (xp >= requiredMin) break;
        // Each pass starts again from the card's own points; what a failed pass gathered would
        // otherwise be counted on top.
        xp = banked;
        selected.clear();
    }
    // Reached when the bounded passes run out of levels, with xp back at the card's own points.
    // The picks are now made with no upper limit.
    if (xp < requiredMin) {
        selected.clear();
        AddWidgets(resources, selected, xp, requiredMin, std::nullopt, apply, kType);
        if (xp < requiredMin) AddWidgets(cards, selected, xp, requiredMin, std::nullopt, apply, kType);
    }
    if (xp > requiredMin) RemoveWidgets(selected, xp, requiredMin, apply, kType);
    return xp >= requiredMin;
}

void TrainPlayerLevelUpMode::OnIncreaseLevel() {
    OnAutoSelect(std::min(GetLevelIncreaseByCurrentXP() + 1, GetMaxLevelIncrease()));
    SetProgression();
}

void TrainPlayerLevelUpMode::OnMaxLevel() {
    OnAutoSelect(GetMaxLevelIncrease());
    SetProgression();
}

void TrainPlayerLevelUpMode::OnDecreaseLevel() {
    const int before = GetLevelIncreaseByCurrentXP();
    int after = before;
    // One large ingredient can pay for as many levels as before; then ask for fewer still.
    for (int wanted = before - 1;; --wanted) {
        OnAutoSelect(std::max(wanted, 0));
        after = GetLevelIncreaseByCurrentXP();
        if (after != before || wanted <= 0) break;
    }
    if (after < 1) {
        // Copied, because the entries are still needed after OnClear. Each count is reset before
        // the callback, since the tile's Refresh reads it.
        const Picks picked = m_stateData->InventorySelecter->CurrentlySelected();
        m_stateData->InventorySelecter->OnClear();
        for (const TrainingPick& pick : picked) {
            pick.entry->SetResourceCount(0);
            pick.entry->m_onAutoSelection();
        }
    }
    SetProgression();
}

void TrainPlayerLevelUpMode::OnStartTraining() {
    const int levelIncrease = GetLevelIncreaseByCurrentXP();
    KW::Assert::Test(levelIncrease >= 1, "m_currentLevelIncrease must be at least 1 for LevelUp");
    Submit(levelIncrease);
}

bool TrainPlayerLevelUpMode::Offers(const BrimItem& item) const {
    return item.ItemType() != BrimItem::eItemType::base_card;
}

TrainPlayerLevelUpMode::Entries TrainPlayerLevelUpMode::FirstList() const {
    // Draws on the same pool and filter as FullList, but takes the light build and limits it to
    // kFirstListSize.
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    return Builder().BuildLightCXPInventoryCapped(PlayerRef(), pool, *m_inventoryFilter, kFirstListSize);
}

TrainPlayerLevelUpMode::Entries TrainPlayerLevelUpMode::FullList() const {
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    return Builder().BuildCXPInventory(PlayerRef(), pool, *m_inventoryFilter);
}

}  // namespace Brim
