#include "game/ui/training/TrainPlayerLevelUpMode.h"

#include <algorithm>
#include <unordered_set>

#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace TrainPlayerModeHelper;

namespace {

/// The first paint shows this many; the rest follow a frame later, a batch a frame.
constexpr int kFirstListSize = 120;
constexpr int kStreamBatch = 160;
constexpr eTrainingType kType = eTrainingType::LevelUp;

const TrainingParams& Params() { return *TrainingParams::Instance(); }

bool LessonRuns() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->CurrentLesson() == PlayerTutorial::eLesson::TrainingLevelUp;
}

}  // namespace

const BrimPlayerItem& TrainPlayerLevelUpMode::Player() const { return *m_stateData->PlayerItem(); }

void TrainPlayerLevelUpMode::Init(const Ref<TrainPlayerSettingsFilter>& inventoryFilter,
                                  const Handle<KW::Frontend::UIBasePopulator>& inventoryPopulator,
                                  const Handle<KW::Frontend::UIDataDictionary>& dd,
                                  const Ref<TrainPlayerStateData>& stateData) {
    if (m_isInitialised) return;
    m_inventoryFilter = inventoryFilter;
    m_inventoryPopulator = inventoryPopulator;
    m_dd = dd;
    m_stateData = stateData;
    m_showOnlySelectedPlayers = false;
    m_trainingTime = Params().GetWaitTimeForTraining(Player(), SelectedCards(*m_stateData));
    BuildBaseInventories();
    BuildInventory();
    m_stateData->m_onRefresh = {this, &TrainPlayerLevelUpMode::Refresh};
    m_isInitialised = true;
}

int TrainPlayerLevelUpMode::CurrentCXP() const { return Player().m_xp + m_stateData->CurrentXP(); }

int TrainPlayerLevelUpMode::GetMaxLevel() const {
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
    return Params().GetTraininingCost(level, level + std::max(GetLevelIncreaseByCurrentXP(), 1), Player().m_rarity);
}

void TrainPlayerLevelUpMode::SetProgression() {
    const int inc = GetLevelIncreaseByCurrentXP();
    const int maxInc = std::max(GetMaxLevelIncrease(), 0);
    m_stateData->CurrentIncrease = inc;
    m_trainingTime = Params().GetWaitTimeForTraining(Player(), SelectedCards(*m_stateData));

    const int lo = GetRequiredXPForLevelIncreases(std::min(inc, maxInc));
    const int hi = GetRequiredXPForLevelIncreases(std::min(inc + 1, maxInc));
    const int all = GetRequiredXPForLevelIncreases(maxInc);
    const int cxp = CurrentCXP();
    m_stateData->AtMaxXPCapacity = cxp >= all;

    const double span = hi == lo ? lo : hi - lo;
    const double progress = span == 0 ? inc : (cxp - lo) / span + inc;
    int maxContribution = 0;
    for (const auto& entry : m_inventory) maxContribution += entry->MaxXpContribution();
    const auto& picks = m_stateData->InventorySelecter->CurrentlySelected();
    const auto cards =
        std::ranges::count_if(picks, [](const TrainingPick& pick) { return pick.entry->HasPlayerItem(); });
    const ResourceCollection cost = GetCost();
    const bool hasCost = cost.HasAnyAmount() && !LessonRuns();

    const double shown = std::clamp(progress, 0.0, static_cast<double>(maxInc));
    m_dd->SetVariables({{"has_training_time", m_trainingTime > 0},
                        {"training_time", KW::SyncedTime::GetCurrentTimeInSeconds() + m_trainingTime},
                        {"progress", static_cast<float>(shown)},
                        {"progress_share", static_cast<float>(maxInc > 0 ? shown / maxInc : 0)},
                        {"can_start_training", CanStartTraining()},
                        {"required_cxp", hi},
                        {"upgrade_stats", GetLevelUpUpgradeStats(Player(), inc)},
                        {"can_increase", cxp != maxContribution && inc < maxInc},
                        {"can_decrease", !picks.empty()},
                        {"selected_player_count", static_cast<int>(cards)},
                        {"level", Player().m_level + inc},
                        {"level_increase", inc},
                        {"cxp", cxp},
                        {"max_increase", maxInc},
                        {"has_upgrade_cost", hasCost},
                        {"max_level", GetMaxLevel()},
                        {"shown_level", OneIndex(Player().m_level + inc)},
                        {"shown_max_level", OneIndex(GetMaxLevel())}});
    if (hasCost) m_dd->SetVariable("upgrade_cost", Value::From(cost));
}

bool TrainPlayerLevelUpMode::TryAutoSelect(int increase, Picks& selected, bool apply) {
    const int banked = Player().m_xp;
    int xp = banked;
    selected.clear();
    const int requiredMin = GetRequiredXPForLevelIncreases(increase);
    Entries cards;
    Entries resources;
    for (const auto& entry : m_inventory) {
        if (entry->HasResource()) {
            resources.push_back(entry);
        } else if (m_inventoryFilter->TestAutoSelectFilters(*entry)) {
            cards.push_back(entry);
        }
    }
    for (const auto& entry : resources) entry->SetResourceCount(0);

    // Each pass allows one level more of spill, so that one large card is taken only when nothing smaller will do.
    while (xp < requiredMin) {
        if (Player().m_level + increase > Player().GetNextRankUpLevel()) break;
        const int upper = GetRequiredXPForLevelIncreases(++increase);
        AddWidgets(resources, selected, xp, requiredMin, upper, apply, kType);
        if (xp < requiredMin) AddWidgets(cards, selected, xp, requiredMin, upper, apply, kType);
        if (xp >= requiredMin) break;
        xp = banked;
        selected.clear();
    }
    if (xp < requiredMin) {
        selected.clear();
        AddWidgets(resources, selected, xp, requiredMin, std::nullopt, apply, kType);
        if (xp < requiredMin) AddWidgets(cards, selected, xp, requiredMin, std::nullopt, apply, kType);
    }
    if (xp > requiredMin) RemoveWidgets(selected, xp, requiredMin, apply, kType);
    return xp >= requiredMin;
}

bool TrainPlayerLevelUpMode::CanAfford() {
    Picks selected;
    return TryAutoSelect(1, selected, false);
}

void TrainPlayerLevelUpMode::OnAutoSelect(int increase) {
    Picks selected;
    TryAutoSelect(increase, selected, true);
    ApplyAutoSelection(*m_stateData, selected, m_inventory);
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
    TrainingIngredients ingredients;
    for (const TrainingPick& pick : m_stateData->InventorySelecter->CurrentlySelected()) {
        if (pick.entry->HasPlayerItem()) {
            ingredients.m_playerItems.push_back(pick.entry->PlayerItem()->ID());
        } else {
            ingredients.m_resources[pick.entry->Resource()] = pick.entry->ResourceCount();
        }
    }
    const int levelIncrease = GetLevelIncreaseByCurrentXP();
    KW::Assert::Test(levelIncrease >= 1, "m_currentLevelIncrease must be at least 1 for LevelUp");
    m_trainingTime = Params().GetWaitTimeForTraining(Player(), SelectedCards(*m_stateData));
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    training.TrainPlayer(m_stateData->m_index, m_stateData->PlayerItem(), levelIncrease, ingredients, GetCost(),
                         m_trainingTime, kType);
    training.m_onTrainingStarted.Add(this, &TrainPlayerLevelUpMode::OnTrainingStarted);
    BusyDialog::Show("TEXT_Busy", true, false);
}

void TrainPlayerLevelUpMode::OnTrainingStarted() {
    PlayerData::GetTrainingData()->m_onTrainingStarted.Remove(this, &TrainPlayerLevelUpMode::OnTrainingStarted);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_TRAIN");
}

bool TrainPlayerLevelUpMode::RemoveAll(const BrimItem& item) const {
    if (item.ID() == Player().m_id) return true;
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    const auto busy = [&](const std::vector<std::string>& ids) { return std::ranges::count(ids, item.ID()) > 0; };
    if (busy(training.PlayersInTraining()) || busy(training.IngredientPlayers())) return true;
    if (!m_showOnlySelectedPlayers) return false;
    const auto& picks = m_stateData->InventorySelecter->CurrentlySelected();
    return std::ranges::none_of(picks, [&](const TrainingPick& pick) {
        return pick.entry->HasPlayerItem() && pick.entry->PlayerItem()->ID() == item.ID();
    });
}

void TrainPlayerLevelUpMode::BuildBaseInventories() {
    m_baseInventory.clear();
    for (const auto& card : PlayerData::GetRoster()->Items())
        if (card->ItemType() != BrimItem::eItemType::base_card && !RemoveAll(*card)) m_baseInventory.push_back(card);
    m_baseBlueprints.clear();
    for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
        if (!RemoveAll(*blueprint)) m_baseBlueprints.push_back(blueprint);
}

void TrainPlayerLevelUpMode::RebuildInventory() {
    BuildBaseInventories();
    BuildInventory();
}

void TrainPlayerLevelUpMode::BuildInventory() {
    m_streaming.Stop();
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    m_inventory = TrainPlayerInventoryBuilder::BuildLightCXPInventoryCapped(m_stateData->PlayerItem(), pool,
                                                                            *m_inventoryFilter, kFirstListSize);
    ShowInventory();
    if (m_inventoryPopulator) m_streaming = m_inventoryPopulator->StartRoutine(UpgradeInventoryNextFrame());
}

Routine TrainPlayerLevelUpMode::UpgradeInventoryNextFrame() {
    co_await NextFrame();
    std::unordered_set<std::string> seen;
    for (const auto& entry : m_inventory) seen.insert(entry->Key());
    const TrainPlayerInventoryBuilder::Pool pool{{m_baseInventory.begin(), m_baseInventory.end()}, m_baseBlueprints};
    const Entries stream =
        TrainPlayerInventoryBuilder::BuildCXPInventory(m_stateData->PlayerItem(), pool, *m_inventoryFilter);
    int added = 0;
    for (const auto& entry : stream) {
        if (!m_inventoryPopulator || !m_inventoryPopulator->IsActiveAndEnabled()) co_return;
        if (!seen.insert(entry->Key()).second) continue;
        m_inventory.push_back(entry);
        if (++added < kStreamBatch) continue;
        ShowInventory();
        co_await NextFrame();
        added = 0;
    }
    if (added > 0) ShowInventory();
}

void TrainPlayerLevelUpMode::ShowInventory() {
    if (m_inventoryPopulator) TrainPlayerModeHelper::ShowInventory(*m_inventoryPopulator, m_inventory, "ResourceItem");
}

void TrainPlayerLevelUpMode::UpdateHeaderInfo() {
    m_dd->SetVariables(
        {{"toggle_show_list", ""}, {"filter_label", m_inventoryFilter->GetActiveFiltersStringShort(45)}});
}

}  // namespace Brim
