#pragma once

#include "game/config/programs/AchievementParams.h"

namespace Brim {

/// A ladder of targets for one of the account's statistics. Each collection climbs one level.
class Achievement : public Engine::Object {
public:
    static constexpr int kNoTarget = -1;

    explicit Achievement(eAchievementType id);

    /// Also takes that level's target from the game data.
    void SetLevel(int level);

    eAchievementType GetAchievementType() const { return m_id; }
    /// How many targets are collected.
    int Level() const { return m_level; }
    std::string GetName() const { return Definition().m_name + m_nameSuffix; }
    /// Numbers the name by the level being worked on.
    void UpdateName() { m_nameSuffix = " " + std::to_string(m_level + 1); }
    std::string GetDescription() const;
    const std::string& GetImage() const { return Definition().m_image; }

    const std::vector<AchievementParams::SimpleTarget>& GetTargets() const { return Definition().m_targets; }
    const std::optional<AchievementParams::SimpleTarget>& CurrentTarget() const { return m_target; }
    int GetTarget() const { return m_target ? m_target->m_target : kNoTarget; }
    int GetProgress() const;
    /// 1 at the target, and when there is none.
    float GetNormalisedProgress() const;
    std::string GetProgressAsString() const;

    /// Whether there is a target to work on.
    bool IsActive() const;
    /// Whether that target is ready to collect.
    bool IsComplete() const { return m_target && IsActive() && GetProgress() >= GetTarget(); }
    /// How many levels could be collected in a row.
    int GetQueueOfCompleted() const;

    void AddLogicData(KW::DictWriter& writer) const;

private:
    const AchievementParams::AchievementDefinition& Definition() const;

    eAchievementType m_id;
    int m_level = 0;
    std::optional<AchievementParams::SimpleTarget> m_target;
    std::string m_nameSuffix;
};

}  // namespace Brim
