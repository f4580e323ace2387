#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

ENGINE_ENUM(eAchievementType, total_distance_ran, total_distance_passed, total_touchdowns_scored,
            total_qb_touchdowns_scored, number_of_one_point_conversions, number_of_two_point_conversions, join_a_guild,
            orvane_account_linked, NUM);

/// Each achievement's ladder of targets, and which achievements are the tutorial's goals.
class AchievementParams : public KW::GameParams<AchievementParams> {
public:
    struct SimpleTarget {
        void Serialise(KW::DictSerialiser& s);

        int m_target = 0;
        RewardsDefinition m_rewards;
    };

    struct AchievementDefinition {
        void Serialise(KW::DictSerialiser& s);

        eAchievementType m_id{};
        std::string m_name;
        std::string m_description;  ///< A text key without its "TEXT_".
        std::string m_image;
        std::vector<SimpleTarget> m_targets;  ///< By the level at which each is current.
    };

    AchievementParams() : GameParams("achievements") {}

    void Serialise(KW::DictSerialiser& s) override;

    const AchievementDefinition& GetAchievementDefinition(eAchievementType id) const;
    bool IsTutorialGoal(eAchievementType id) const;
    /// The type itself if it is a goal, and otherwise the first of all types.
    eAchievementType GetTutorialGoal(eAchievementType id) const { return IsTutorialGoal(id) ? id : eAchievementType{}; }
    /// Whether the server has yet to give the player a level, even 0, in some goal. Only goals count until then.
    bool TutorialAchievementsActive() const;

    std::vector<eAchievementType> m_tutorialAchievements;

private:
    std::array<AchievementDefinition, static_cast<size_t>(eAchievementType::NUM)> m_achievements;
};

}  // namespace Brim
