#pragma once

#include <string>
#include <vector>

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"

namespace Brim {

/// One reward of a programme's track as the developer view plays it: no request is ever sent for it.
struct DebugProgramRewardAccountData : Engine::Object {
    ENGINE_ENUM(CollectedStatus, Unavailable, Pending, Collected);

    std::string RewardDefinitionID;  ///< A bundle of the "rewards" entry.
    float AvailableAtPercent = 0;    ///< The progress, 0 to 1, at which it can be collected.
    CollectedStatus Status = CollectedStatus::Unavailable;
};

/// The developer view's player on a programme's track.
struct DebugProgramRewardAccountProgress : Engine::Object {
    /// Moves the progress on, up to 1; each reward that it reaches and that is not collected becomes Pending.
    void Advance(float by);

    std::vector<Engine::Ref<DebugProgramRewardAccountData>> Rewards;
    float ProgressNormalized = 0;
};

/// The row of one reward of the developer view: its status, the number of its items and its collect button.
class DD_ProgramRewardWidget final : public KW::Frontend::UIDataDictionary, public KW::Frontend::IGridPopulatorItem {
public:
    using CollectedStatus = DebugProgramRewardAccountData::CollectedStatus;

    static void Describe(Engine::Type<DD_ProgramRewardWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void UpdateStatus(CollectedStatus status);

private:
    void Collect();

    Engine::Ref<DebugProgramRewardAccountData> m_reward;
};

}  // namespace Brim
