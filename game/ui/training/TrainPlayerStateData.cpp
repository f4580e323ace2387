/*
 * Holds what the training screens pass between them: the card, the tab, the filters and the picked
 * items, with the XP those picks add up to. The XP totals are computed from the current selection
 * on each call, so there is no stored sum to keep in step.
 */
#include "game/ui/training/TrainPlayerStateData.h"

#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"

namespace Brim {

using Engine::Make;
using Engine::Ref;

TrainPlayerStateData::TrainPlayerStateData()
    : TrainPlayerFilter(Make<TrainPlayerSettingsFilter>()), InventorySelecter(Make<Selecter>()) {
    // The settings filter is set up before any card is known; SelectPlayer sets it up again for
    // the chosen one.
    TrainPlayerFilter->Init();
    ResetInventoryScreenUtilities();
}

void TrainPlayerStateData::ResetInventoryScreenUtilities() {
    // Makes new objects rather than clearing the old, so a reference taken earlier still points to
    // the old filter or sorter.
    InventoryFilter = Make<Brim::InventoryFilter>();
    InventoryFilter->Init();
    InventorySorter = Make<Brim::InventorySorter>();
    SortFunction = DefaultSort;
}

void TrainPlayerStateData::SelectPlayer(const Ref<BrimPlayerItem>& player) {
    m_player = player;
    // The filter gets the card before Init runs again.
    TrainPlayerFilter->SetPlayer(player);
    TrainPlayerFilter->Init();
}

void TrainPlayerStateData::SetTab(eTrainingType tab) {
    m_tab = tab;
    TrainPlayerFilter->ShouldIncludeCollectionFilter(tab == eTrainingType::LevelUp);
}

const Ref<TrainPlayerFilterCollection>& TrainPlayerStateData::Toggles(eToggles type) {
    // The enum value is the array index, and each collection is made on first use.
    Ref<TrainPlayerFilterCollection>& toggles = m_toggles.at(static_cast<std::size_t>(type));
    if (!toggles) toggles = Make<TrainPlayerFilterCollection>(type);
    return toggles;
}

const Ref<TrainPlayerFilterCollection>& TrainPlayerStateData::TogglesOf(eTrainingType tab) {
    // Any other tab, None included, falls back to the level-up toggles.
    return tab == eTrainingType::RankUp ? RankUpToggles()
           : tab == eTrainingType::Mint ? MintToggles()
                                        : LevelUpToggles();
}

int TrainPlayerStateData::CurrentXP() const {
    int xp = 0;
    for (const TrainingPick& pick : InventorySelecter->CurrentlySelected()) xp += pick.entry->XpContribution;
    return xp;
}

int TrainPlayerStateData::CurrentResourceXP() const {
    int xp = 0;
    for (const TrainingPick& pick : InventorySelecter->CurrentlySelected())
        if (pick.entry->HasResource()) xp += pick.entry->XpContribution;
    return xp;
}

// Adds the XP the card already has: picks worth 350 on a card with 40 give 390, or 350 without a
// card.
int TrainPlayerStateData::CurrentXPWithExcess() const { return CurrentXP() + (m_player ? m_player->m_xp : 0); }

int TrainPlayerStateData::CurrentXPExcludingResource(eResourceType type, bool includeExistingXP) const {
    int xp = includeExistingXP && m_player ? m_player->m_xp : 0;
    // Skips picks of the given resource: with 100 from it and 250 from others, the sum is 250,
    // plus the card's own XP if asked for.
    for (const TrainingPick& pick : InventorySelecter->CurrentlySelected())
        if (pick.entry->Resource() != type) xp += pick.entry->XpContribution;
    return xp;
}

}  // namespace Brim
