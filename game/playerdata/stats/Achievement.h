#pragma once

#include "game/config/programs/AchievementParams.h"

namespace Brim {

/// A ladder of targets for one of the account's statistics. Each collection climbs one level. The kinds differ in the
/// statistic that they read as progress.
class Achievement : public Engine::Object {
public:
    static constexpr int kNoTarget = -1;

    eAchievementType GetAchievementType() const { return m_id; }
    /// How many targets are collected.
    int Level() const { return m_level; }

    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual const std::string& GetImage() const = 0;
    /// Whether there is a target to work on.
    virtual bool IsActive() const = 0;
    /// Whether that target is ready to collect.
    virtual bool IsComplete() const = 0;
    /// What the collect request tells the server of the achievement.
    virtual void AddLogicData(KW::DictWriter& writer) const;
    /// Takes the target of the current level from the game data.
    virtual void UpdateLevel() = 0;
    /// Whether a lower progress is the better, as for a rank.
    virtual bool IsProgressReversed() const = 0;
    virtual int GetProgress() const = 0;
    virtual float GetNormalisedProgress() const = 0;
    virtual std::string GetProgressAsString() const = 0;
    /// The current target's value, kNoTarget when there is none.
    virtual int GetTarget() const = 0;
    /// How many levels could be collected in a row.
    virtual int GetQueueOfCompleted() const = 0;

protected:
    explicit Achievement(eAchievementType id) : m_id(id) {}

    eAchievementType m_id;
    std::string m_image;
    std::string m_description;  ///< A text key without its "TEXT_".
    std::string m_name;
    std::optional<AchievementParams::SimpleTarget> m_target;
    mutable int m_progress = 0;  ///< As last read by GetProgress.
    int m_currentTarget = kNoTarget;
    int m_level = 0;
    std::string m_originalName;
};

/// An achievement whose targets are the ladder of its definition in the game data, climbed in order.
class SimpleTargetAchievement : public Achievement {
public:
    /// At level 0 until the server's levels arrive.
    explicit SimpleTargetAchievement(eAchievementType id);

    /// Sets the level and takes its target.
    void Init(int level);
    /// Numbers the name by the level being worked on.
    void UpdateName() { m_name = m_originalName + " " + std::to_string(m_level + 1); }

    virtual const std::vector<AchievementParams::SimpleTarget>& GetTargets() const;
    const std::optional<AchievementParams::SimpleTarget>& CurrentTarget() const { return m_target; }

    std::string GetName() const override { return m_name; }
    std::string GetDescription() const override;
    const std::string& GetImage() const override { return m_image; }
    bool IsActive() const override;
    bool IsComplete() const override { return m_target && IsActive() && GetProgress() >= GetTarget(); }
    void UpdateLevel() override;
    bool IsProgressReversed() const override { return false; }
    /// The last progress stored; the kinds read their statistic.
    int GetProgress() const override { return m_progress; }
    /// 1 without a target to divide by.
    float GetNormalisedProgress() const override;
    std::string GetProgressAsString() const override;
    int GetTarget() const override { return m_target ? m_target->m_target : kNoTarget; }
    int GetQueueOfCompleted() const override;
};

}  // namespace Brim
