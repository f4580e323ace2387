#pragma once

#include <array>

#include "framework/frontend/flow/IFlowStateData.h"
#include "game/cards/inventory/InventorySelecter.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/playerdata/training/TrainPlayerFilterCollection.h"
#include "game/playerdata/training/TrainPlayerWidgetData.h"

namespace Brim {

class BrimPlayerItem;
class InventoryFilter;
class TrainPlayerSettingsFilter;

/// What the training screens share for one visit: the card being trained, its slot, the kind of training and the
/// ingredients picked so far.
class TrainPlayerStateData final : public Engine::Object,
                                   public KW::Frontend::IFlowStateData,
                                   public KW::Frontend::IDisposable {
public:
    using Selecter = InventorySelecter<TrainingPick>;
    using eSortFunction = InventorySorter::eSortFunction;
    static constexpr eSortFunction DefaultSort = eSortFunction::PowerDescending;

    TrainPlayerStateData();

    const Engine::Ref<BrimPlayerItem>& PlayerItem() const { return m_player; }
    /// Points the ingredient filter at the card too.
    void SelectPlayer(const Engine::Ref<BrimPlayerItem>& player);
    void SelectSlot(int index) { m_index = index; }
    eTrainingType Tab() const { return m_tab; }
    /// Only a level-up may be narrowed to cards that the collection holds twice.
    void SetTab(eTrainingType tab);
    void CreateSelecter() { InventorySelecter = Engine::Make<Selecter>(); }
    /// The picker of the card to train starts unfiltered and sorted by power.
    void ResetInventoryScreenUtilities();
    /// The quick toggles of each list, made at their first use and kept while the payload lives.
    const Engine::Ref<TrainPlayerFilterCollection>& LevelUpToggles() { return Toggles(eToggles::LevelUp); }
    const Engine::Ref<TrainPlayerFilterCollection>& RankUpToggles() { return Toggles(eToggles::RankUp); }
    const Engine::Ref<TrainPlayerFilterCollection>& MintToggles() { return Toggles(eToggles::Mint); }
    const Engine::Ref<TrainPlayerFilterCollection>& InventoryToggles() { return Toggles(eToggles::Inventory); }
    /// Those of the tab shown: rank-up, mint or level-up.
    const Engine::Ref<TrainPlayerFilterCollection>& TogglesOf(eTrainingType tab);

    /// Of every pick.
    int CurrentXP() const;
    /// Of the picked resources.
    int CurrentResourceXP() const;
    /// Of every pick, on top of the points that the card holds already.
    int CurrentXPWithExcess() const;
    /// The picked cards, and the resources of other types; with the card's own points when asked.
    int CurrentXPExcludingResource(eResourceType type, bool includeExistingXP) const;

    Engine::Ref<TrainPlayerSettingsFilter> TrainPlayerFilter;
    /// What the picker of the card to train shows.
    Engine::Ref<Brim::InventoryFilter> InventoryFilter;
    Engine::Ref<Brim::InventorySorter> InventorySorter;
    eSortFunction SortFunction = DefaultSort;
    Engine::Ref<Selecter> InventorySelecter;
    int m_index = -1;  ///< The slot; -1 until one is chosen.
    /// The card of a mint being collected, as it went in.
    Engine::Ref<BrimPlayerItem> MintingPlayerItem;
    int CurrentIncrease = 0;
    bool AtMaxXPCapacity = false;
    Engine::Callback<> m_onRefresh;

    /// The flow is done with the visit: the toggle collections go. The lineup toggle asks the team's lineups at each
    /// test, so they hold nothing else that needs letting go.
    void Dispose() override { m_toggles = {}; }

private:
    using eToggles = TrainPlayerFilterCollection::eCollectionType;
    const Engine::Ref<TrainPlayerFilterCollection>& Toggles(eToggles type);

    Engine::Ref<BrimPlayerItem> m_player;
    std::array<Engine::Ref<TrainPlayerFilterCollection>, 4> m_toggles;
    eTrainingType m_tab = eTrainingType::None;
};

}  // namespace Brim
