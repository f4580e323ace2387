// Which features the player has reached.

#include "framework/core/PerPlayerPrefs.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

namespace Brim {
namespace {

using eLesson = PlayerTutorial::eLesson;

// The stored key contains the enumerator's name, so renaming a feature in the enum cuts it off
// from the flags already saved.
std::string SeenKey(eUnlockableFeature feature) { return "has_seen_feature_" + Engine::EnumName(feature); }

}  // namespace

// The lesson, the level and the trophies are alternatives: meeting one is enough, and -1 switches
// the level or trophy test off. With m_level 5, m_trophies -1 and no lesson, a player at level 4
// falls through every test and the feature stays locked.
bool PlayerData::IsFeatureUnlocked(const FeatureUnlockCriteria& criteria, bool requireTutorialComplete,
                                   int& trophyRequirement) const {
    // Written ahead of every return, so the caller gets the requirement even when a lesson or
    // level opens the feature. It is -1 if trophies play no part.
    trophyRequirement = criteria.m_trophies;
    const bool hasLesson = criteria.m_lesson != eLesson::None;
    if (hasLesson && m_tutorial->IsLessonDone(criteria.m_lesson)) return true;
    // When waiting for the tutorial, an unfinished lesson outweighs any level or trophies.
    if (hasLesson && requireTutorialComplete) return false;
    if (criteria.m_level >= 0 && m_level >= criteria.m_level) return true;
    if (criteria.m_trophies >= 0 && m_stadiumsModeData->TotalTrophies() >= criteria.m_trophies) return true;
    // No test passed by now, so only criteria that ask for nothing at all leave the feature open.
    return criteria.m_level == -1 && criteria.m_trophies == -1 && !hasLesson;
}

bool PlayerData::IsFeatureUnlocked(eUnlockableFeature feature, bool requireTutorialComplete, int& trophyCount) const {
    // Stays zero if a shortcut opens the feature or it has no criteria; the latter counts as
    // locked.
    trophyCount = 0;
    if (IsUnlockedByShortcut(feature, requireTutorialComplete)) return true;
    const FeatureUnlockCriteria* criteria = ClientTweakParams::Instance()->GetFeatureUnlockCriteria(feature);
    return criteria && IsFeatureUnlocked(*criteria, requireTutorialComplete, trophyCount);
}

// False here does not mean locked, only that the configured criteria decide.
bool PlayerData::IsUnlockedByShortcut(eUnlockableFeature feature, bool requireTutorialComplete) const {
    switch (feature) {
        case eUnlockableFeature::Crates: return !requireTutorialComplete && m_stadiumsModeData->HasCrate();
        case eUnlockableFeature::Training: return m_tutorial->IsLessonDone(eLesson::UpgradePlayer);
        case eUnlockableFeature::Clan:
            return m_clanData->IsPlayerInClan() || !m_charterLeagueData->OwnedRarityIds().empty();
        default: return false;
    }
}

bool PlayerData::IsFeatureUnlocked(eUnlockableFeature feature, int& trophyCount) const {
    return IsFeatureUnlocked(feature, false, trophyCount);
}

bool PlayerData::IsFeatureUnlocked(eUnlockableFeature feature) const {
    int trophyCount = 0;
    return IsFeatureUnlocked(feature, trophyCount);
}

bool PlayerData::IsFeatureUnlockedWaitForTutorial(eUnlockableFeature feature, int& trophyCount) const {
    return IsFeatureUnlocked(feature, true, trophyCount);
}

bool PlayerData::IsFeatureUnlockedWaitForTutorial(eUnlockableFeature feature) const {
    int trophyCount = 0;
    return IsFeatureUnlockedWaitForTutorial(feature, trophyCount);
}

bool PlayerData::HasCompletedSeason2Ftue() const { return m_tutorial->IsLessonDone(eLesson::StartQuickPlayMatch); }

// A match in m_completedSagaMaps means the player is still onboarding. At the required level, a
// current map or bucket whose id is listed still gives false.
bool PlayerData::IsPlayerOnboarded() const {
    const OnboardingTweaks& tweaks = ClientTweakParams::Instance()->m_onboardingTweaks;
    if (!tweaks.m_enabled) return true;
    if (m_level < tweaks.m_onboardedLevel) return false;
    const auto isOnboarding = [&](const std::string& id) {
        return std::ranges::count(tweaks.m_completedSagaMaps, id) > 0;
    };
    const auto& map = m_quickMatchData->Map();
    // There may be no current map, in which case the bucket id alone decides.
    return !(map && isOnboarding(map->Id())) && !isOnboarding(m_quickMatchData->BucketId());
}

bool PlayerData::HasSeenFeatureUnlocked(eUnlockableFeature feature) {
    return KW::PerPlayerPrefs::GetInt(SeenKey(feature)) == 1;
}

void PlayerData::SetHasSeenFeatureUnlocked(eUnlockableFeature feature) {
    KW::PerPlayerPrefs::SetInt(SeenKey(feature), 1);
}

}  // namespace Brim
