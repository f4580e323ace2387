/*
 * Runs the mint tab, where picked resources are weighed against a single point requirement, so
 * minting is one step rather than several levels. TryAutoSelect fills that requirement from the
 * inventory in its order, SetProgression publishes the result and marks the shared state as full
 * once it is met, and OnStartTraining may ask for consent before it starts.
 */
#include "game/ui/training/TrainPlayerMintMode.h"

#include <algorithm>

#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace TrainPlayerModeHelper;

namespace {

constexpr eTrainingType kType = eTrainingType::Mint;

const TrainingParams& Params() { return *TrainingParams::Instance(); }

std::ptrdiff_t TokenRank(eResourceType token) {
    const auto& tokens = PlayerResources::MINTING_TOKENS;
    // The place in MINTING_TOKENS serves as the token's rank and is compared with the card's
    // rarity number, so the two orders must agree. A resource that is not in the list gets the
    // list's size and so ranks above all the tokens.
    return std::ranges::find(tokens, token) - tokens.begin();
}

}  // namespace

int TrainPlayerMintMode::Required() const { return Params().GetRequiredMXPForMint(Player().m_rarity); }

ResourceCollection TrainPlayerMintMode::GetCost() const { return Params().m_mintingCost; }

TrainPlayerMintMode::Entries TrainPlayerMintMode::FirstList() const { return Builder().BuildMintInventory(Player()); }

void TrainPlayerMintMode::ShowInventory() {
    // The helper needs its qualified name, since this method's own name hides it.
    if (const auto grid = m_inventoryPopulator)
        TrainPlayerModeHelper::ShowInventory(*grid, m_inventory, "MintResourceItem");
    if (m_dd) m_dd->SetVariable("ingredient_count", static_cast<int>(m_inventory.size()));
}

void TrainPlayerMintMode::SetProgression() {
    const int mxp = CurrentMXP();
    const int required = Required();
    const bool enough = mxp >= required;
    // Tiles that are not picked read this to refuse further picks.
    m_stateData->AtMaxXPCapacity = enough;
    m_stateData->CurrentIncrease = 0;
    SetCommonVariables(PlayerTutorial::eLesson::TrainingMint);
    // With 150 points of 100 the progress is 1.5 and the share 1. A requirement of 0 counts as
    // met, which also avoids a division by zero.
    const double progress = required > 0 ? static_cast<double>(mxp) / required : 1.0;
    const int level = Player().m_level;
    m_dd->SetVariables({{"mxp", mxp},
                        {"required_mxp", required},
                        {"progress", static_cast<float>(progress)},
                        {"progress_share", static_cast<float>(std::min(progress, 1.0))},
                        {"can_start_minting", enough},
                        {"can_start_training", enough},
                        {"can_start_value", enough ? 1 : 0},
                        {"can_increase", !enough && !m_inventory.empty()},
                        {"can_decrease", mxp > 0},
                        {"upgrade_stats", GetMintUpgradeStats(Player())},
                        {"max_increase", 1},
                        {"level_increase", 0},
                        {"selected_player_count", 0},
                        {"shown_level", OneIndex(level)},
                        {"shown_max_level", OneIndex(Player().MaxLevel())}});
}

bool TrainPlayerMintMode::TryAutoSelect(int increase, Picks& selected, bool apply) {
    selected.clear();
    const int required = Required();
    int sum = 0;
    for (const auto& entry : m_inventory) {
        if (!entry->HasResource()) continue;
        if (apply) entry->SetResourceCount(0);
        // A request below 1 picks nothing, and the method then returns false.
        if (increase < 1 || entry->MaxXpContribution() < 1) continue;
        // Asks for what is still missing. With 100 needed and entries worth at most 60 and 50, the
        // first is sized for 100 but held to its own maximum, and the second for the remaining 40.
        // The sum counts full maximums, so it ends at 110 although the second count is set for 40.
        const int count = Params().ConvertXPToResourceCount(entry->Resource(), required - sum, kType, false);
        if (apply) entry->SetResourceCount(std::min(count, entry->MaxResourceCount));
        selected.push_back({entry});
        sum += entry->MaxXpContribution();
        if (sum >= required) break;
    }
    return !selected.empty() && sum >= required;
}

void TrainPlayerMintMode::OnIncreaseLevel() {
    OnAutoSelect(1);
    SetProgression();
}

void TrainPlayerMintMode::OnDecreaseLevel() {
    OnAutoSelect(-1);
    SetProgression();
}

/// Tokens of a higher rarity than the card's are spent only once the player agrees.
void TrainPlayerMintMode::OnStartTraining() {
    KW::Assert::Test(Player().ItemType() == BrimItem::eItemType::nat, "Minting only works for NAT items");
    const auto rarity = static_cast<std::ptrdiff_t>(Player().m_rarity);
    const auto& picks = m_stateData->InventorySelecter->CurrentlySelected();
    // With a card rarity of 2, a token at index 3 calls for consent and one at index 2 does not.
    // Entries with a count of 0 are ignored, as they spend nothing.
    const bool higher = std::ranges::any_of(picks, [&](const TrainingPick& pick) {
        return pick.entry->HasResource() && pick.entry->ResourceCount() > 0 &&
               TokenRank(pick.entry->Resource()) > rarity;
    });
    if (!higher) return StartTraining();
    ConfirmationDialog::Show(
        "TEXT_UsingHigherToken", "TEXT_Confirm", "TEXT_Cancel",
        {this, [this](bool confirmed) {
             // The event is sent for either answer, when the dialog closes; only a confirmation
             // starts the training.
             if (const auto tracker = TrainingFlowTracker::Instance())
                 tracker->TrackFlowEvent(
                     TrainingFlowTracker::eFlowEvent::train_player_use_higher_rarity_tokens_modal_viewed,
                     {{"action", confirmed ? "confirm" : "cancel"}}, {});
             if (confirmed) StartTraining();
         }});
}

}  // namespace Brim
