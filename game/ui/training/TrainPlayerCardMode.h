#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainingSlotData.h"
#include "game/ui/training/ITrainPlayerMode.h"
#include "game/ui/training/TrainPlayerModeHelper.h"

namespace Brim {

class BrimBlueprintItem;

/// What the level-up and rank-up tabs share: a list of cards, blueprints and resources that grows over a few frames,
/// the picks made from it, and the start of the training in the payload's slot.
class TrainPlayerCardMode : public Engine::Object, public ITrainPlayerMode {
public:
    using Entries = TrainPlayerModeHelper::Entries;

    bool IsInitialised() const override { return m_isInitialised; }
    double TrainingTime() const override { return m_trainingTime; }
    bool ShowOnlySelectedPlayers() const override { return m_showOnlySelectedPlayers; }
    void SetShowOnlySelectedPlayers(bool only) override { m_showOnlySelectedPlayers = only; }

    void Init(const Engine::Ref<TrainPlayerSettingsFilter>& inventoryFilter,
              const Engine::Handle<KW::Frontend::UIBasePopulator>& inventoryPopulator,
              const Engine::Handle<KW::Frontend::UIDataDictionary>& dd,
              const Engine::Ref<TrainPlayerStateData>& stateData) override;
    void OnSelectionCountUpdated() override { SetProgression(); }
    void OnUpdateFilters() override { BuildInventory(); }
    void Refresh() override { SetProgression(); }
    void ShowInventory() override;
    bool CanAfford() override;
    void RebuildInventory() override;
    void UpdateHeaderInfo() override;
    void OnFilterTogglesUpdated() override;

    /// Picks for that many steps. Answers whether the points were found; resource amounts change only with `apply`.
    virtual bool TryAutoSelect(int increase, TrainPlayerModeHelper::Picks& selected, bool apply) = 0;
    const Entries& Inventory() const { return m_inventory; }

protected:
    /// The first paint shows this many cards; the rest follow a frame later.
    static constexpr int kFirstListSize = 120;

    virtual eTrainingType Type() const = 0;
    virtual void SetProgression() = 0;
    /// Whether the card may feed this training at all.
    virtual bool Offers(const BrimItem& item) const = 0;
    virtual Entries FirstList() const = 0;
    /// Every ingredient in order, of which those not in the first list are appended.
    virtual Entries FullList() const = 0;

    void OnAutoSelect(int increase);
    /// The ingredients and their wait, from the picks.
    TrainingIngredients Ingredients() const;
    double WaitTime() const;
    void Submit(int levelIncrease);
    void SetTrainingTime();
    /// The variables of the wait and of the price.
    void SetCommonVariables(PlayerTutorial::eLesson lesson);
    /// The entries that automatic picking may take, cards and resources apart.
    void SplitEntries(Entries& cards, Entries& resources) const;
    const BrimPlayerItem& Player() const;
    const Engine::Ref<BrimPlayerItem>& PlayerRef() const;
    /// Carries the picks over to the resource entries of every list it builds.
    TrainPlayerInventoryBuilder Builder() const { return TrainPlayerInventoryBuilder(m_stateData->InventorySelecter); }

    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerSettingsFilter> m_inventoryFilter;
    Entries m_inventory;
    std::vector<Engine::Ref<BrimPlayerItem>> m_baseInventory;
    std::vector<Engine::Ref<BrimBlueprintItem>> m_baseBlueprints;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_inventoryPopulator;

private:
    void BuildBaseInventories();
    void BuildInventory();
    bool RemoveAll(const BrimItem& item) const;
    /// Whether this mode's lesson runs, and what it keeps out of the list then.
    bool LessonRuns() const;
    bool LessonLeavesOut(const TrainPlayerWidgetData& entry, const std::vector<std::string>& fodder) const;
    Engine::Routine UpgradeInventoryNextFrame();
    void OnTrainingStarted(bool started);

    bool m_isInitialised = false;
    bool m_showOnlySelectedPlayers = false;
    double m_trainingTime = 0;  ///< Seconds.
    Engine::RoutineHandle m_streaming;
};

}  // namespace Brim
