#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "framework/frontend/flow/IFlowStateData.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class BrimPlayerSynergyHelper;

ENGINE_ENUM(eCardDialogTab, Stats, Synergy, Lore);

/// What the card dialogs show: one player card, or one or more blueprints. It also remembers the way through the
/// synergy grid, so that leaving a card opened from a synergy list returns to the card it came from, and keeps each
/// card's synergy grid while the dialogs are open.
class BrimPlayerCardDialogStateData final : public Engine::Object, public KW::Frontend::IFlowStateData {
public:
    using Blueprints = std::vector<Engine::Ref<BrimBlueprintItem>>;

    /// `InInventory` says whether the roster holds the card.
    BrimPlayerCardDialogStateData(const Engine::Ref<BrimPlayerItem>& player, bool allowModifications,
                                  eCardDialogTab targetTab);
    /// `InInventory` says whether the blueprint inventory holds it.
    BrimPlayerCardDialogStateData(const Engine::Ref<BrimBlueprintItem>& blueprint, bool allowModifications,
                                  eCardDialogTab targetTab);
    /// `InInventory` stays false.
    BrimPlayerCardDialogStateData(const Blueprints& blueprints, bool allowModifications, eCardDialogTab targetTab);

    /// The synergy card opened from the root when there is one, else the root.
    Engine::Ref<BrimPlayerItem> PlayerItem() const {
        return m_synergyChildItem ? m_synergyChildItem : m_rootPlayerItem;
    }
    /// The first blueprint, or empty.
    Engine::Ref<BrimBlueprintItem> BlueprintItem() const;
    const Blueprints& BlueprintItems() const { return m_blueprintItems; }

    /// Makes the card the root, and checks the roster again.
    void UpdatePlayer(const Engine::Ref<BrimPlayerItem>& player);
    // Each of these also selects the Stats tab.
    void SetBlueprintsFromBaseCard(const Blueprints& blueprints);
    void SetBlueprintFromBaseCard(const Engine::Ref<BrimBlueprintItem>& blueprint);
    void SetBlueprintBaseCard(const Engine::Ref<BrimPlayerItem>& player);
    /// The card that a fuse made becomes the root, and the blueprints are forgotten.
    void SetBlueprintFused(const Engine::Ref<BrimPlayerItem>& rewardedPlayer);

    /// A child that is already open becomes the root, so that going back returns to it.
    void SetSynergyChildItem(const Engine::Ref<BrimPlayerItem>& player);
    /// Leaves the child for its root's Synergy tab. Without a child it changes nothing.
    void SetBackToSynergyParent();
    /// A column of -1 stands for the whole row.
    void SetSynergyIndices(int row, int column);
    void GetSynergyIndices(int& row, int& column) const;

    /// The card's synergy grid, made again when synergy has been recalculated since. The card must have a grid.
    Engine::Ref<BrimPlayerSynergyHelper> FindOrCreateHelper(const Engine::Ref<BrimPlayerItem>& player);

    bool AllowModifications = true;
    eCardDialogTab TargetTab = eCardDialogTab::Stats;
    bool InInventory = false;

private:
    Blueprints m_blueprintItems;
    Engine::Ref<BrimPlayerItem> m_rootPlayerItem;
    Engine::Ref<BrimPlayerItem> m_synergyChildItem;
    int m_rootSynergyRowIndex = 0;
    int m_rootSynergyColumnIndex = 0;
    int m_synergyChildRowIndex = 0;
    int m_synergyChildColumnIndex = 0;
    tsl::ordered_map<std::string, Engine::Ref<BrimPlayerSynergyHelper>> m_synergyHelperDictionary;  ///< By card id.
};

}  // namespace Brim
