/*
 * Builds the ingredient list for the card in training, publishes wait and price, and submits the
 * picks. Roster and blueprints are first filtered into base vectors; a short first list is then
 * shown, and a routine appends the rest in batches over later frames. The subclass supplies both
 * lists, the rule for what may feed the training, and the progression. Picks live in the selecter
 * of the shared state data, and nearly every method reads that state, so Init has to come first.
 */
#include "game/ui/training/TrainPlayerCardMode.h"

#include <algorithm>
#include <unordered_set>

#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace TrainPlayerModeHelper;

namespace {

/// A batch of the list streamed in after the first paint.
constexpr int kStreamBatch = 160;

/// The cards of the training lesson's pack.
std::vector<std::string> LessonFodder() {
    std::vector<std::string> fodder;
    KW::PerPlayerPrefs::GetStringList("training_ftue_fodder_ids", fodder);
    return fodder;
}

}  // namespace

// Types other than RankUp count as level-up here. Without a tutorial manager no lesson runs.
bool TrainPlayerCardMode::LessonRuns() const {
    const auto tutorial = TutorialManager::Instance();
    const auto lesson = Type() == eTrainingType::RankUp ? PlayerTutorial::eLesson::TrainingRankUp
                                                        : PlayerTutorial::eLesson::TrainingLevelUp;
    return tutorial && tutorial->CurrentLesson() == lesson;
}

// Rank-up drops every entry that holds a card. Level-up is the reverse: it drops entries without a
// card, and cards whose id is not in the pack. With a pack of a and b, card c and a resource entry
// are both left out.
bool TrainPlayerCardMode::LessonLeavesOut(const TrainPlayerWidgetData& entry,
                                          const std::vector<std::string>& fodder) const {
    if (Type() == eTrainingType::RankUp) return entry.HasPlayerItem();
    return !entry.HasPlayerItem() || std::ranges::count(fodder, entry.PlayerItem()->ID()) == 0;
}

// Dereferences the state data, so it may not be called before Init has stored it.
const BrimPlayerItem& TrainPlayerCardMode::Player() const { return *m_stateData->PlayerItem(); }

const Ref<BrimPlayerItem>& TrainPlayerCardMode::PlayerRef() const { return m_stateData->PlayerItem(); }

void TrainPlayerCardMode::Init(const Ref<TrainPlayerSettingsFilter>& inventoryFilter,
                               const Handle<KW::Frontend::UIBasePopulator>& inventoryPopulator,
                               const Handle<KW::Frontend::UIDataDictionary>& dd,
                               const Ref<TrainPlayerStateData>& stateData) {
    // A repeated call leaves the first filter, populator, dictionary and state in place.
    if (m_isInitialised) return;
    m_inventoryFilter = inventoryFilter;
    m_inventoryPopulator = inventoryPopulator;
    m_dd = dd;
    m_stateData = stateData;
    m_showOnlySelectedPlayers = false;
    // From here on the steps read the members set above: the wait needs the state data, and the
    // base vectors need its toggles. The base vectors are filled before the subclass is asked for
    // its first list.
    SetTrainingTime();
    BuildBaseInventories();
    BuildInventory();
    m_stateData->m_onRefresh = {this, &TrainPlayerCardMode::Refresh};
    m_isInitialised = true;
}

// Worked out afresh from the current picks and stored nowhere; TrainingTime() answers with the
// figure last kept by SetTrainingTime.
double TrainPlayerCardMode::WaitTime() const {
    return TrainingParams::Instance()->GetWaitTimeForTraining(Player(), SelectedCards(*m_stateData));
}

void TrainPlayerCardMode::SetTrainingTime() { m_trainingTime = WaitTime(); }

void TrainPlayerCardMode::SetCommonVariables(PlayerTutorial::eLesson lesson) {
    // Refreshed first, because both time variables below are made from the stored wait.
    SetTrainingTime();
    const auto& picks = m_stateData->InventorySelecter->CurrentlySelected();
    const auto cards =
        std::ranges::count_if(picks, [](const TrainingPick& pick) { return pick.entry->HasPlayerItem(); });
    const ResourceCollection cost = GetCost();
    const auto tutorial = TutorialManager::Instance();
    // During the lesson the price is only hidden: Submit still passes on GetCost as it is.
    const bool hasCost = cost.HasAnyAmount() && !(tutorial && tutorial->CurrentLesson() == lesson);
    // The published time is the moment training would end, not its length: at second 1000 with a
    // wait of 600, training_time is 1600.
    m_dd->SetVariables({{"has_training_time", m_trainingTime > 0},
                        {"training_time", KW::SyncedTime::GetCurrentTimeInSeconds() + m_trainingTime},
                        {"selected_player_count", static_cast<int>(cards)},
                        {"has_upgrade_cost", hasCost}});
    // Without a cost the variable keeps its earlier value, so has_upgrade_cost has to be read
    // before it.
    if (hasCost) m_dd->SetVariable("upgrade_cost", Value::From(cost));
}

// Resources are taken without any test, while a card must be unlocked and pass the automatic
// selection filters. An entry without a resource is taken to hold a card.
void TrainPlayerCardMode::SplitEntries(Entries& cards, Entries& resources) const {
    for (const auto& entry : m_inventory) {
        if (entry->HasResource()) {
            resources.push_back(entry);
        } else if (!entry->PlayerItem()->m_lockedByPlayer && m_inventoryFilter->TestAutoSelectFilters(*entry)) {
            cards.push_back(entry);
        }
    }
}

// A trial run: the picks land in a local that is thrown away, and with apply false the resource
// amounts stay as they were.
bool TrainPlayerCardMode::CanAfford() {
    Picks selected;
    return TryAutoSelect(1, selected, false);
}

void TrainPlayerCardMode::OnAutoSelect(int increase) {
    Picks selected;
    // The answer is not looked at, so whatever was picked is applied even if the points fell short
    // of the steps asked for.
    TryAutoSelect(increase, selected, true);
    ApplyAutoSelection(*m_stateData, selected, m_inventory);
}

TrainingIngredients TrainPlayerCardMode::Ingredients() const {
    TrainingIngredients ingredients;
    for (const TrainingPick& pick : m_stateData->InventorySelecter->CurrentlySelected()) {
        if (pick.entry->HasPlayerItem()) {
            ingredients.m_playerItems.push_back(pick.entry->PlayerItem()->ID());
        } else {
            // The amount is assigned, not added, so a resource counts once, with the amount its
            // entry holds.
            ingredients.m_resources[pick.entry->Resource()] = pick.entry->ResourceCount();
        }
    }
    return ingredients;
}

void TrainPlayerCardMode::Submit(int levelIncrease) {
    // The wait is sent along with the ingredients, so it is worked out again from the same picks.
    SetTrainingTime();
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    training.TrainPlayer(m_stateData->m_index, PlayerRef(), levelIncrease, Ingredients(), GetCost(), m_trainingTime,
                         Type());
    training.m_onTrainingStarted.Add(this, &TrainPlayerCardMode::OnTrainingStarted);
    BusyDialog::Show("TEXT_Busy", true, false);
}

void TrainPlayerCardMode::OnTrainingStarted(bool started) {
    // Each Submit adds the listener anew, so it is taken off at the first answer; otherwise a
    // second start would be handled twice. On a refusal no flow event is sent.
    PlayerData::GetTrainingData()->m_onTrainingStarted.Remove(this, &TrainPlayerCardMode::OnTrainingStarted);
    if (started) KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_TRAIN");
}

// Answers true for an item to be kept out: the trained card itself, anything already in training
// or being used up by another training and, while only selected cards are shown, a card that is
// not among the picks.
bool TrainPlayerCardMode::RemoveAll(const BrimItem& item) const {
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

// Depends on the toggles, the trainings under way and the show-only-selected switch, so a change
// to one of these calls for RebuildInventory. A change of the ingredient filter goes straight to
// BuildInventory and reuses these vectors.
void TrainPlayerCardMode::BuildBaseInventories() {
    const TrainPlayerFilterCollection& toggles = *m_stateData->TogglesOf(Type());
    const auto keeps = [&](const BrimItem& item) {
        return Offers(item) && !RemoveAll(item) && toggles.Test(item, &Player());
    };
    m_baseInventory.clear();
    for (const auto& card : PlayerData::GetRoster()->Items())
        if (keeps(*card)) m_baseInventory.push_back(card);
    m_baseBlueprints.clear();
    for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
        if (keeps(*blueprint)) m_baseBlueprints.push_back(blueprint);
}

void TrainPlayerCardMode::OnFilterTogglesUpdated() {
    // The list is about to be replaced, so it starts again from the top.
    if (m_dd) m_dd->SetVariable("scroll_index", 0);
    RebuildInventory();
    SetProgression();
    UpdateHeaderInfo();
}

void TrainPlayerCardMode::RebuildInventory() {
    BuildBaseInventories();
    BuildInventory();
}

void TrainPlayerCardMode::BuildInventory() {
    // A routine still running from the previous build would go on appending its entries to the new
    // list.
    m_streaming.Stop();
    m_inventory = FirstList();
    // The level-up lesson feeds the card on its pack alone, and the rank-up lesson on tokens alone.
    if (LessonRuns()) {
        const std::vector<std::string> fodder = LessonFodder();
        // With no pack ids stored, the level-up rule would leave out every entry, so the first
        // list then stays whole.
        if (Type() == eTrainingType::RankUp || !fodder.empty())
            std::erase_if(m_inventory, [&](const auto& entry) { return LessonLeavesOut(*entry, fodder); });
    }
    ShowInventory();
    // The routine belongs to the populator; without one, the first list is all there is.
    if (m_inventoryPopulator) m_streaming = m_inventoryPopulator->StartRoutine(UpgradeInventoryNextFrame());
}

Routine TrainPlayerCardMode::UpgradeInventoryNextFrame() {
    // Gives the first list a frame to appear before the full list is worked out.
    co_await NextFrame();
    // Entries are known by key, so those of the first list are not added again, nor is a key that
    // occurs twice in the full list.
    std::unordered_set<std::string> seen;
    for (const auto& entry : m_inventory) seen.insert(entry->Key());
    const bool lesson = LessonRuns();
    const std::vector<std::string> fodder = lesson ? LessonFodder() : std::vector<std::string>{};
    const Entries full = FullList();
    int added = 0;
    for (const auto& entry : full) {
        // Tested for each entry, since the populator may have gone or been switched off during a
        // wait. What was added so far then stays, without the final ordering.
        if (!m_inventoryPopulator || !m_inventoryPopulator->IsActiveAndEnabled()) co_return;
        if (lesson && LessonLeavesOut(*entry, fodder)) continue;
        if (!seen.insert(entry->Key()).second) continue;
        m_inventory.push_back(entry);
        // With 400 new entries the list is shown after 160 and 320, and the last 80 come with the
        // final call below. With exactly 320 nothing is left over, and the final call happens only
        // if the order changed.
        if (++added < kStreamBatch) continue;
        ShowInventory();
        co_await NextFrame();
        added = 0;
    }
    // The first paint sorted only by worth; now that the whole list is there, its entries take their places in it,
    // so that the cards that matter elsewhere come last, where automatic picking reaches them last.
    if (PutInOrder(m_inventory, full) || added > 0) ShowInventory();
}

void TrainPlayerCardMode::ShowInventory() {
    if (m_inventoryPopulator) TrainPlayerModeHelper::ShowInventory(*m_inventoryPopulator, m_inventory, "ResourceItem");
    if (m_dd) m_dd->SetVariable("ingredient_count", static_cast<int>(m_inventory.size()));
}

void TrainPlayerCardMode::UpdateHeaderInfo() {
    m_dd->SetVariables({{"toggle_show_list", m_stateData->TogglesOf(Type())->ShownList()},
                        {"filter_label", m_inventoryFilter->GetActiveFiltersStringShort(45)}});
}

}  // namespace Brim
