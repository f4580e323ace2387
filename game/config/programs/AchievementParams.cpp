/*
 * Reads the achievement definitions and answers questions about the tutorial goals. Definitions
 * are stored by the numeric value of eAchievementType, while the data and the player's
 * AchievementLevels use the enum's name.
 */
#include "game/config/programs/AchievementParams.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

KW_REGISTER_PARAMS(AchievementParams);

void AchievementParams::SimpleTarget::Serialise(KW::DictSerialiser& s) {
    s.Serialise("target", m_target);
    s.Serialise("reward", m_rewards);
}

void AchievementParams::AchievementDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("name", m_name);
    s.Serialise("description", m_description);
    s.Serialise("image", m_image);
    s.Serialise("targets", m_targets);
}

void AchievementParams::Serialise(KW::DictSerialiser& s) {
    // The position doubles as the enum value, so the order of the enum decides the slot, and
    // renaming an enumerator changes the key that is looked up.
    for (size_t type = 0; type < m_achievements.size(); ++type)
        s.Serialise(Engine::EnumName(static_cast<eAchievementType>(type)), m_achievements[type]);
    s.Serialise("tutorial_goals", m_tutorialAchievements);
}

const AchievementParams::AchievementDefinition& AchievementParams::GetAchievementDefinition(eAchievementType id) const {
    return m_achievements.at(static_cast<size_t>(id));
}

bool AchievementParams::IsTutorialGoal(eAchievementType id) const {
    return std::ranges::count(m_tutorialAchievements, id) > 0;
}

bool AchievementParams::TutorialAchievementsActive() const {
    // Before the player data or its account stats exist, the answer is false.
    if (!PlayerData::Instance() || !PlayerData::GetAccountStats()) return false;
    return std::ranges::any_of(m_tutorialAchievements, [](eAchievementType goal) {
        // A goal is open while the stats have no entry for it; an entry counts whatever its level.
        // One open goal is enough, and an empty goal list gives false.
        return !PlayerData::GetAccountStats()->AchievementLevels.contains(Engine::EnumName(goal));
    });
}

}  // namespace Brim
