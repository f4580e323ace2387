/*
 * Holds the state that the card dialogs share: a root player card, an optional synergy child
 * opened from it, and a list of blueprints. PlayerItem prefers the child, so methods that replace
 * the root outright also clear the child, or the old card would stay on show. Only one step back
 * is kept: opening a further child moves the current one into the root's place. Synergy helpers
 * are cached by card id and rebuilt on demand.
 */
#include "game/ui/shell/payloads/BrimPlayerCardDialogStateData.h"

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;

namespace {

// A roster that isn't there counts as not holding the card.
bool InRoster(const BrimPlayerItem& player) {
    const auto roster = PlayerData::GetRoster();
    return roster && roster->FindItem(player.ID());
}

}  // namespace

BrimPlayerCardDialogStateData::BrimPlayerCardDialogStateData(const Ref<BrimPlayerItem>& player, bool allowModifications,
                                                             eCardDialogTab targetTab)
    : AllowModifications(allowModifications), TargetTab(targetTab), m_rootPlayerItem(player) {
    // A null player gives false without being dereferenced. The result is a snapshot, taken again
    // only by UpdatePlayer.
    InInventory = player && InRoster(*player);
}

BrimPlayerCardDialogStateData::BrimPlayerCardDialogStateData(const Ref<BrimBlueprintItem>& blueprint,
                                                             bool allowModifications, eCardDialogTab targetTab)
    : BrimPlayerCardDialogStateData(Blueprints{blueprint}, allowModifications, targetTab) {
    // The delegated constructor leaves InInventory false, so it is worked out here. A null
    // blueprint still makes a list of one null entry, hence the check on the pointer rather than
    // on the list.
    const auto blueprints = PlayerData::Instance() ? PlayerData::GetBlueprints() : nullptr;
    InInventory = blueprint && blueprints && blueprints->FindItem(blueprint->ID());
}

BrimPlayerCardDialogStateData::BrimPlayerCardDialogStateData(const Blueprints& blueprints, bool allowModifications,
                                                             eCardDialogTab targetTab)
    : AllowModifications(allowModifications), TargetTab(targetTab), m_blueprintItems(blueprints) {}

Ref<BrimBlueprintItem> BrimPlayerCardDialogStateData::BlueprintItem() const {
    return m_blueprintItems.empty() ? nullptr : m_blueprintItems.front();
}

void BrimPlayerCardDialogStateData::UpdatePlayer(const Ref<BrimPlayerItem>& player) {
    m_rootPlayerItem = player;
    // Without this PlayerItem would go on returning the former child instead of the new root.
    m_synergyChildItem = nullptr;
    InInventory = player && InRoster(*player);
}

void BrimPlayerCardDialogStateData::SetBlueprintsFromBaseCard(const Blueprints& blueprints) {
    TargetTab = eCardDialogTab::Stats;
    // The root card stays as it is, so the dialog can still reach the card that the blueprints
    // were opened from.
    m_blueprintItems = blueprints;
}

void BrimPlayerCardDialogStateData::SetBlueprintFromBaseCard(const Ref<BrimBlueprintItem>& blueprint) {
    SetBlueprintsFromBaseCard({blueprint});
}

void BrimPlayerCardDialogStateData::SetBlueprintBaseCard(const Ref<BrimPlayerItem>& player) {
    TargetTab = eCardDialogTab::Stats;
    m_rootPlayerItem = player;
    m_synergyChildItem = nullptr;
}

void BrimPlayerCardDialogStateData::SetBlueprintFused(const Ref<BrimPlayerItem>& rewardedPlayer) {
    SetBlueprintBaseCard(rewardedPlayer);
    m_blueprintItems.clear();
}

void BrimPlayerCardDialogStateData::SetSynergyChildItem(const Ref<BrimPlayerItem>& player) {
    // Must come before the child is overwritten. With root A and child B, opening C gives root B
    // and child C; going back then shows B, and A is forgotten.
    if (m_synergyChildItem) m_rootPlayerItem = m_synergyChildItem;
    TargetTab = eCardDialogTab::Stats;
    m_synergyChildItem = player;
}

void BrimPlayerCardDialogStateData::SetBackToSynergyParent() {
    if (!m_synergyChildItem) return;
    m_synergyChildItem = nullptr;
    TargetTab = eCardDialogTab::Synergy;
}

void BrimPlayerCardDialogStateData::SetSynergyIndices(int row, int column) {
    // The child's old pair has to be copied before it is overwritten below. With a child open at
    // (2, 1), a call with (0, 3) leaves the root at (2, 1) and the child at (0, 3). Without a
    // child both pairs take the new values.
    if (m_synergyChildItem) {
        m_rootSynergyRowIndex = m_synergyChildRowIndex;
        m_rootSynergyColumnIndex = m_synergyChildColumnIndex;
    } else {
        m_rootSynergyRowIndex = row;
        m_rootSynergyColumnIndex = column;
    }
    m_synergyChildRowIndex = row;
    m_synergyChildColumnIndex = column;
}

void BrimPlayerCardDialogStateData::GetSynergyIndices(int& row, int& column) const {
    // The answer depends on whether a child is open, so the same call can give another pair after
    // SetBackToSynergyParent.
    row = m_synergyChildItem ? m_synergyChildRowIndex : m_rootSynergyRowIndex;
    column = m_synergyChildItem ? m_synergyChildColumnIndex : m_rootSynergyColumnIndex;
}

Ref<BrimPlayerSynergyHelper> BrimPlayerCardDialogStateData::FindOrCreateHelper(const Ref<BrimPlayerItem>& player) {
    // The player must not be null, as its id is the key. A helper that needs no update is returned
    // as it is, which keeps one shared grid per card; an outdated one is dropped and replaced.
    const auto found = m_synergyHelperDictionary.find(player->ID());
    if (found != m_synergyHelperDictionary.end()) {
        if (!found->second->IsUpdateRequired()) return found->second;
        m_synergyHelperDictionary.erase(found);
    }
    const auto helper = Make<BrimPlayerSynergyHelper>(player);
    m_synergyHelperDictionary[player->ID()] = helper;
    return helper;
}

}  // namespace Brim
