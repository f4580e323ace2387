#pragma once

#include "game/config/ResourceType.h"

namespace KW::Frontend {
class UIDataDictionary;
class UIBasePopulator;
}  // namespace KW::Frontend

namespace Brim {

class TrainPlayerSettingsFilter;
class TrainPlayerStateData;

/// One tab of the training screen: its ingredient list, its points and its start. The screen does the checks that all
/// tabs share before it asks a mode to start.
class ITrainPlayerMode {
public:
    virtual ~ITrainPlayerMode() = default;

    virtual bool IsInitialised() const = 0;
    /// Seconds, for the ingredients picked when last worked out.
    virtual double TrainingTime() const = 0;
    virtual bool ShowOnlySelectedPlayers() const = 0;
    virtual void SetShowOnlySelectedPlayers(bool only) = 0;

    /// Only the first call counts.
    virtual void Init(const Engine::Ref<TrainPlayerSettingsFilter>& inventoryFilter,
                      const Engine::Handle<KW::Frontend::UIBasePopulator>& inventoryPopulator,
                      const Engine::Handle<KW::Frontend::UIDataDictionary>& dd,
                      const Engine::Ref<TrainPlayerStateData>& stateData) = 0;
    virtual void OnStartTraining() = 0;
    virtual void OnSelectionCountUpdated() = 0;
    virtual void OnUpdateFilters() = 0;
    virtual void Refresh() = 0;
    virtual void ShowInventory() = 0;
    /// Whether picking for one step more would reach it. Leaves the picks as they were.
    virtual bool CanAfford() = 0;
    virtual void RebuildInventory() = 0;
    virtual void OnIncreaseLevel() = 0;
    virtual void OnDecreaseLevel() = 0;
    virtual void OnMaxLevel() = 0;
    virtual bool CanStartTraining() const = 0;
    virtual ResourceCollection GetCost() const = 0;
    virtual void UpdateHeaderInfo() = 0;
    /// A quick toggle changed: the list is rebuilt.
    virtual void OnFilterTogglesUpdated() = 0;
};

}  // namespace Brim
