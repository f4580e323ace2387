/*
 * Holds the plain data groups that tune client features, with the defaults that stand until data
 * is read into them. Each group is a struct of public members with a Serialise that reads or
 * writes them, and two groups are built from smaller structs. Three also answer questions from
 * what they hold. A new member needs a default here and a line in the matching Serialise, or the
 * data cannot reach it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/cards/filters/FilterType.h"
#include "game/config/client/LiveHubTab.h"
#include "game/playerdata/packs/OfferLocation.h"
#include "game/playerdata/progress/PlayerTutorial.h"

namespace KW {
// A forward declaration is enough, as the groups only take the serialiser by reference; the source
// file includes the full class.
class DictSerialiser;
}

// The nested groups of ClientTweakParams.
namespace Brim {

struct SpecialPlayerVisuals {
    void Serialise(KW::DictSerialiser& s);

    bool m_enableBallTrail = true;
    bool m_enableFootsteps = true;
    bool m_enableKnockdown = true;
};

struct SynergyClientTweaks {
    void Serialise(KW::DictSerialiser& s);

    // The one switch in this group that starts off; the others start on.
    bool m_synergyEnabled = false;
    int m_maxPlayersToSend = 10;
    bool m_updateOnItemUpdated = true;
    bool m_updateOnParamsChanged = true;
    bool m_updateOnCommand = true;
    bool m_logUpdates = true;
    bool m_enableUpgradablePlayersPip = true;
    bool m_onlyCheckActiveEventTeams = true;
    bool m_showBlueprintsInMP = true;
    bool m_synergy24Enabled = true;
};

// A different type from TutorialParams::LoggingTweaks, which hides this name inside that class.
struct LoggingTweaks {
    void Serialise(KW::DictSerialiser& s);

    bool m_logQuicknav = true;
    bool m_logTouchdownTimes = true;
    bool m_logTouchdownStartTimes = true;
    bool m_logUnfinishedReveal = true;
};

// Step i pairs m_minDeltaRequired[i] with m_colours[i]. The order of the steps decides which one
// wins, so an insertion must go in the same place in both lists.
struct ColourCodingParams {
    /// The colour of the first step that the delta reaches, else the last; white when there are none.
    Engine::Color GetCorrespondingColor(int teamPowerDelta) const;
    void Serialise(KW::DictSerialiser& s);

    std::vector<Engine::Color> m_colours;
    std::vector<int> m_minDeltaRequired;  ///< Runs parallel to the colours.
};

struct OnboardingTweaks {
    void Serialise(KW::DictSerialiser& s);

    bool m_enabled = true;
    // This default lasts only until Serialise runs, which leaves the level at 0.
    int m_onboardedLevel = 3;
    std::vector<std::string> m_completedSagaMaps;
};

struct RewardedPackTweaks {
    bool ShouldStartTutorial(std::string_view currentScreen) const;
    void Serialise(KW::DictSerialiser& s);

    int m_killswitchLevel = -1;  ///< -1 is never.
    // Screens on which the lesson must not start, whatever the player's level.
    std::vector<std::string> m_killswitchedScreens;
};

struct IngameTweaks {
    void Serialise(KW::DictSerialiser& s);

    float m_sprintShakeScale = 1;
    std::vector<std::string> m_sprintShakePlayerDefs;
    float m_minPrepTimeBeforeSnap = 0.5f;  ///< Real seconds.
};

struct PackRevealTweaks {
    void Serialise(KW::DictSerialiser& s);

    // Each platform has its own switch, so one can be changed without the other.
    bool m_androidPackRevealKillswitch = false;
    bool m_iOSPackRevealKillswitch = false;
    bool m_enablePackInfoScreenRefreshBugFix = true;
};

struct OfferSequenceLimit {
    void Serialise(KW::DictSerialiser& s);

    eOfferLocation m_location = eOfferLocation::ALL;
    int m_limit = 1;
};

struct LiveHubTweaks {
    void Serialise(KW::DictSerialiser& s);

    eLiveHubTab m_defaultTab = eLiveHubTab::SeasonRewards;
    bool m_enableLiveHubShop = false;
    // Like OnboardingTweaks::m_onboardedLevel, this is 0 once Serialise has run.
    int m_loginPopupLevel = 3;
    float m_loginDebounceHours = 1;
    bool m_loginShowForNewAboutInfo = true;
    bool m_loginShowForNewTask = true;
    bool m_loginShowForCollectableTask = true;
    bool m_loginShowForReward = true;
    bool m_loginShowForNewFeature = true;
    bool m_loginShowForNewShopOffers = true;
};

struct PvpTweaks {
    void Serialise(KW::DictSerialiser& s);

    // This and the next are filled from keys whose names suggest something else; look at
    // PvpTweaks::Serialise before changing the data.
    int m_loadWaitTimeout = 60;  ///< Seconds.
    int m_gameEndTimeout = 60;   ///< Seconds.
    int m_maxPauseTimeBotForfeit = 10;
    int m_maxPauseTimePvpForfeit = 10;
    bool m_fixStadiumStartTimeCalculation = true;
};

struct ChainedOfferTweaks {
    void Serialise(KW::DictSerialiser& s);

    float m_loginDebounceHours = 1;
};

struct EventDifficultyTweaks {
    void Serialise(KW::DictSerialiser& s);

    bool m_filterProfileRequirements = true;
    bool m_filterRosterRequirements = true;
    bool m_showHighestDifficultyTopReward = true;
};

// The conditions for one feature, held as plain values with no test of them here. The defaults,
// -1, -1 and None, are what a feature has until data sets it.
struct FeatureUnlockCriteria {
    void Serialise(KW::DictSerialiser& s);

    int m_level = -1;
    int m_trophies = -1;  ///< Like the level, -1 when it plays no part.
    PlayerTutorial::eLesson m_lesson = PlayerTutorial::eLesson::None;
};

// A new feature needs both a member here and a key in Serialise.
struct UnlockCriteria {
    void Serialise(KW::DictSerialiser& s);

    FeatureUnlockCriteria m_stadiums;
    FeatureUnlockCriteria m_crates;
    FeatureUnlockCriteria m_clan;
    FeatureUnlockCriteria m_training;
    FeatureUnlockCriteria m_crafting;
    FeatureUnlockCriteria m_marketplace;
    FeatureUnlockCriteria m_events;
    FeatureUnlockCriteria m_powerPass;
};

struct GameHubTweaks {
    void Serialise(KW::DictSerialiser& s);

    int m_featuredEventCount = 3;
    int m_featuredOfferCount = 3;
    bool m_allowFeaturedLeadupEvents = true;
    int m_newPlayerOfferCount = 1;
};

struct QuickNavTweaks {
    void Serialise(KW::DictSerialiser& s);

    // Its key is longer than its name: use_old_power_pass_button_logic.
    bool m_useOldPowerPassLogic = false;
};

struct FilteringDefaultTweaks {
    struct Defaults {
        void Serialise(KW::DictSerialiser& s);

        eFilterType m_filterType = eFilterType::Position;
        // Stored as read; it is compared with the number of options only at lookup.
        int m_default = 0;  ///< The index of an option.
    };

    /// The option that a filter starts on; -1 when it has no default.
    int GetDefault(int maxCount, eFilterType filterType) const;
    // An index past the end falls back to the first option: with 3 options, 2 stays 2, while 3 or
    // 4 becomes 0. Only the upper end is tested, so a stored -1 comes back as -1, the same answer
    // as for a filter without a default.
    static int GetDefault(int value, int maxCount) { return value < maxCount ? value : 0; }
    void Serialise(KW::DictSerialiser& s);

    std::vector<Defaults> m_defaults;
};

}  // namespace Brim
