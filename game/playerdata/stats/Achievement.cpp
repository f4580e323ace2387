/*
 * Turns a level into the target being worked on, and measures progress against it. The level is an
 * index into the definition's targets, and UpdateLevel caches the target found there for
 * GetTarget, IsComplete and the texts. Change the level through Init, or the cached target stays
 * behind. Progress comes from the virtual GetProgress, which the kinds override.
 */
#include "game/playerdata/stats/Achievement.h"

#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/Localization.h"

namespace Brim {

using enum eAchievementType;

// CollectAchievementLogic calls this while it is being built, so level and target are those before
// the collection.
void Achievement::AddLogicData(KW::DictWriter& writer) const {
    writer.Serialise("level", m_level);
    writer.Serialise("current_target", m_currentTarget);
    writer.Serialise("progress_towards_current_target", m_progress);
    writer.Serialise("is_progress_towards_target_complete", IsComplete());
}

SimpleTargetAchievement::SimpleTargetAchievement(eAchievementType id) : Achievement(id) {
    const auto& definition = AchievementParams::Instance()->GetAchievementDefinition(id);
    m_image = definition.m_image;
    m_name = definition.m_name;
    m_description = definition.m_description;
    SimpleTargetAchievement::UpdateLevel();
    // UpdateName builds the name from this copy. Building on m_name itself would pile up the
    // numbers, as in "Name 1 2".
    m_originalName = m_name;
    m_currentTarget = SimpleTargetAchievement::GetTarget();
}

void SimpleTargetAchievement::Init(int level) {
    m_level = level;
    UpdateLevel();
}

const std::vector<AchievementParams::SimpleTarget>& SimpleTargetAchievement::GetTargets() const {
    return AchievementParams::Instance()->GetAchievementDefinition(m_id).m_targets;
}

void SimpleTargetAchievement::UpdateLevel() {
    // Cleared first, so that a level outside the ladder leaves no target and m_currentTarget
    // becomes kNoTarget. With three targets, level 2 takes the last one and level 3 none.
    m_target.reset();
    const auto& targets = GetTargets();
    if (m_level >= 0 && m_level < std::ssize(targets) && IsActive()) m_target = targets[m_level];
    m_currentTarget = GetTarget();
}

bool SimpleTargetAchievement::IsActive() const {
    const auto params = AchievementParams::Instance();
    // During the tutorial just its goals count, and of those just the first target.
    if (params->TutorialAchievementsActive()) return params->IsTutorialGoal(m_id) && m_level < 1;
    return m_level < std::ssize(GetTargets());
}

std::string SimpleTargetAchievement::GetDescription() const {
    namespace Localization = KW::Frontend::Localization;
    const auto& targets = GetTargets();
    // With nothing left to work on, the text shows the last target: for targets 10 and 50 at level
    // 2 it says 50.
    const int number = m_currentTarget < 0 && !targets.empty() ? targets.back().m_target : m_currentTarget;
    const bool takesPlural = Localization::Language() == "en" && m_id != total_distance_passed && m_id != join_a_guild;
    return Localization::Format("TEXT_" + m_description, KW::StringUtils::GetNiceNumber(number, false, false),
                                std::string(number != 1 && takesPlural ? "s" : ""));
}

float SimpleTargetAchievement::GetNormalisedProgress() const {
    const int target = GetTarget();
    // Not capped: 150 towards a target of 100 gives 1.5.
    return target > 0 ? static_cast<float>(GetProgress()) / static_cast<float>(target) : 1;
}

std::string SimpleTargetAchievement::GetProgressAsString() const {
    return std::to_string(GetProgress()) + "/" + std::to_string(GetTarget());
}

// Counts on from the current level without changing it. With targets 10, 50 and 100, level 1 and
// progress 60, it passes 50, stops at 100 and returns 1. The max keeps a negative level from being
// used as an index.
int SimpleTargetAchievement::GetQueueOfCompleted() const {
    const auto& targets = GetTargets();
    const int progress = GetProgress();
    int level = std::max(m_level, 0);
    while (level < std::ssize(targets) && progress >= targets[level].m_target) ++level;
    return level - std::max(m_level, 0);
}

}  // namespace Brim
