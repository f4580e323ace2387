#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/training/ITrainPlayerMode.h"
#include "game/ui/training/TrainPlayerModeHelper.h"

namespace Brim {

class BrimBlueprintItem;

/// The level-up tab: card points (CXP) from resources, cards and blueprints buy levels up to the one below the card's
/// next rank-up.
class TrainPlayerLevelUpMode final : public Engine::Object, public ITrainPlayerMode {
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
    void OnStartTraining() override;
    void OnSelectionCountUpdated() override { SetProgression(); }
    void OnUpdateFilters() override { BuildInventory(); }
    void Refresh() override { SetProgression(); }
    void ShowInventory() override;
    bool CanAfford() override;
    void RebuildInventory() override;
    void OnIncreaseLevel() override;
    void OnDecreaseLevel() override;
    void OnMaxLevel() override;
    bool CanStartTraining() const override;
    ResourceCollection GetCost() const override;
    void UpdateHeaderInfo() override;

    /// The card's own points and those of the picks.
    int CurrentCXP() const;
    /// The highest level that a level-up may reach.
    int GetMaxLevel() const;
    int GetMaxLevelIncrease() const;
    /// Whole levels that the current points pay for, at most the cap.
    int GetLevelIncreaseByCurrentXP() const;
    /// 0 for no levels.
    int GetRequiredXPForLevelIncreases(int levelIncrease) const;
    /// Picks for that many levels. Answers whether the points were found; the picks are kept only with `apply`.
    bool TryAutoSelect(int increase, TrainPlayerModeHelper::Picks& selected, bool apply);

    const Entries& Inventory() const { return m_inventory; }

private:
    void SetProgression();
    void OnAutoSelect(int increase);
    void BuildBaseInventories();
    void BuildInventory();
    bool RemoveAll(const BrimItem& item) const;
    Engine::Routine UpgradeInventoryNextFrame();
    void OnTrainingStarted();
    const BrimPlayerItem& Player() const;

    bool m_isInitialised = false;
    bool m_showOnlySelectedPlayers = false;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerSettingsFilter> m_inventoryFilter;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_inventoryPopulator;
    Entries m_inventory;
    std::vector<Engine::Ref<BrimPlayerItem>> m_baseInventory;
    std::vector<Engine::Ref<BrimBlueprintItem>> m_baseBlueprints;
    double m_trainingTime = 0;  ///< Seconds.
    Engine::RoutineHandle m_streaming;
};

}  // namespace Brim
