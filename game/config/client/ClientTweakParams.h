/*
 * Holds the client's tweak values as public fields whose defaults apply until data is read. Most
 * are plain values that other code reads directly, while related settings are gathered in group
 * structs. Reading has side effects beyond the fields: the device's memory limits and some
 * frontend settings are updated too. Offer limits and feature unlocks are better read through
 * their lookup methods, which deal with missing entries and unknown features.
 */
#pragma once

#include "framework/core/values/SerialisableStringDictionary.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/client/TweakGroups.h"

namespace Brim {

// A new feature also needs a member in UnlockCriteria and a case in GetFeatureUnlockCriteria;
// without the case the lookup logs an error and returns null.
ENGINE_ENUM(eUnlockableFeature, Stadiums, Crates, Clan, Training, Crafting, Marketplace, Events, PowerPass);

/// Where the server switches client features on and off, and tunes small behaviours, without a new build.
class ClientTweakParams : public KW::GameParams<ClientTweakParams> {
public:
    using eUnlockableFeature = Brim::eUnlockableFeature;

    ClientTweakParams() : GameParams("tweaks") {}

    // Also passes some of the values on to the frontend, so filling the fields through Serialise
    // alone does not have the same effect.
    void ReadGameData(const Engine::Dictionary& data) override;
    // Does more than copy: a read applies the memory limits, and any call ends with both level
    // gates at zero.
    void Serialise(KW::DictSerialiser& s) override;

    // Asks the enable_fa_and value alone, on whatever platform it runs. The iOS and web switches
    // have no say.
    bool FusionAuthEnabled() const { return m_enableFusionAuthAndroid; }
    /// How many offers one check may show at exactly this location.
    int GetOfferSequenceLimit(eOfferLocation location) const;
    /// Null, with an error, for a value that is not a feature.
    const FeatureUnlockCriteria* GetFeatureUnlockCriteria(eUnlockableFeature feature) const;

    // Groups.
    SpecialPlayerVisuals m_luminousVisuals;
    SynergyClientTweaks m_synergyClientTweaks;
    // Not the same type as TutorialParams::LoggingTweaks, although both entries use the key
    // "logging_tweaks".
    LoggingTweaks m_loggingTweaks;
    ColourCodingParams m_colourCodingParams;
    OnboardingTweaks m_onboardingTweaks;
    RewardedPackTweaks m_rewardedPackTweaks;
    IngameTweaks m_ingameTweaks;
    PackRevealTweaks m_packRevealTweaks;
    LiveHubTweaks m_liveHubTweaks;
    PvpTweaks m_pvpTweaks;
    // GetFeatureUnlockCriteria hands out pointers to the members of this group, so they are valid
    // only as long as this object is.
    UnlockCriteria m_unlocks;
    SpecialPlayerVisuals m_legendsVisuals;
    SpecialPlayerVisuals m_signatureVisuals;
    ChainedOfferTweaks m_chainedOfferTweaks;
    EventDifficultyTweaks m_eventDifficultyTweaks;
    GameHubTweaks m_gameHubTweaks;
    QuickNavTweaks m_quickNavTweaks;
    FilteringDefaultTweaks m_filteringDefaultTweaks;
    SpecialPlayerVisuals m_snowMenVisuals;  ///< This and the next have no key.
    SpecialPlayerVisuals m_orvaneVisuals;

    // The device and the app.
    bool m_enableResumeGame = true;
    float m_pauseTimeToReboot = 10;            ///< Real seconds.
    // Empty by default, and the data decides its length, so check a milestone id against the size
    // before indexing.
    std::vector<float> m_aeoEventExpiryHours;  ///< By milestone id.
    int m_winsToShowRateApp = 5;
    // 48 hours is two days. The blueprint debounces below count in seconds, so the numbers cannot
    // be compared as they stand.
    float m_rateGameDebounceHours = 48;
    // The low and high limits go to the device on every platform. Of the two CDN limits only one
    // does: the iOS one on iOS, the Android one elsewhere.
    int m_lowMemoryWatermark = 2100;  ///< All four in MB.
    int m_highMemoryWatermark = 5000;
    int m_halfResCdnWatermarkAndroid = 3100;
    int m_halfResCdnWatermarkIOS = 3100;
    bool m_enableNotificationsOnOldAndroid = true;
    // 345600 seconds are four days (4 x 86400); the fuse upsell's 172800 are two.
    int m_debounceBlueprintShopUpsell = 345600;  ///< All three in seconds.
    int m_debounceBlueprintUpgradeUpsell = 345600;
    int m_debounceBlueprintFuseUpsell = 172800;
    // Use GetOfferSequenceLimit instead of searching here: it supplies 1 for a location that is
    // not listed, so an empty list means one offer everywhere.
    std::vector<OfferSequenceLimit> m_offerSequenceLimits;
    float m_nonContextualGlobalDebounceHours = 1;
    bool m_unloadEmbeddedSceneObjects = true;
    std::string m_lowMemoryStadiumSceneAndroid;

    // Cards and player data.
    int m_termsOfServiceVersion = 1;
    bool m_wildcardPointsEnabled = true;
    int m_acceptablePowerDifference = 30;
    int m_maximumAvailableCardsInCardPool = 20;
    // The defaults poll for recommendations every ten minutes. Notifications start after two
    // minutes and then repeat every 30 seconds.
    int m_marketplaceRecommendationInitialPollTime = 600;  ///< All four in seconds; 0 is never.
    int m_marketplaceNotificationInitialPollTime = 120;
    int m_marketplaceRecommendationRepeatPollTime = 600;
    int m_marketplaceNotificationRepeatPollTime = 30;
    bool m_showOrvaneAccountLinkedAchievement = false;
    int m_programHubUncollectedRewardOffset = 2;
    bool m_logWorkingLineupErrors = true;
    float m_craftingUpdateMinutes = 5;
    bool m_enableCraftingSanitisation = true;
    bool m_enableBlueprintFusing = false;

    // Screens.
    bool m_enableFusionAuthAndroid = false;
    bool m_enableResourceHack = true;
    std::string m_orvaneTCs;  ///< The address of the terms of use.
    int m_minAgeRequirement = 13;
    int m_ageSelectMin = 0;
    int m_ageSelectMax = 100;
    int m_ageSelectDefault = 0;
    bool m_showPlayerId = false;
    bool m_enabledOrvaneAccountCreate = true;
    int m_linkRequestWaitTS = 0;  ///< Seconds.
    bool m_unlockUpsell = false;
    bool m_periodicTasksUnlocked = false;
    bool m_clanUpdateInactive = false;
    // The 3 lasts only until the first Serialise, which leaves 0 behind, so code that runs before
    // any data arrives sees a different gate.
    int m_connectCtaMinimumLevel = 3;
    bool m_waitForTransactionsOnPickOpponentScreen = false;
    // The frontend works from a copy that ReadGameData makes; setting this field alone does not
    // change the frontend.
    bool m_rebootFlowRemoveChildrenFixEnabled = true;
    bool m_enableCollectionHubButton = true;
    bool m_programHubHideMilestoneWhenRewardCollectable = true;
    // Copied to the input module at each read, if the scene has one at that time.
    bool m_enableMultitouchControl = true;
    int m_maxNumCraftingResourcesInTitleBar = 4;
    bool m_enableInventoryTabResetFix = true;
    int m_minItemsToShowRewardSkip = 4;
    int m_minItemsToShowPackRevealSkip = 4;
    // ReadGameData copies these into the frontend as well, replacing the links it had.
    KW::SerialisableStringDictionary m_urls;  ///< By link id.
    // A float holds whole numbers exactly only up to 16,777,216, so narrowing this or the next
    // field from double would round large timestamps.
    double m_seasonTwoEndTS = 0;
    double m_seasonThreeEndTS = 0;
    bool m_lerpScrollImmediateDrag = true;
    bool m_lerpScrollAltVelocity = true;
    bool m_lerpScrollVelocitySmooth = true;
    bool m_stadiumModeNewPrematchScreen = true;
    bool m_lowMemoryFlushBeforePackReveal = true;

    // Matches.
    int m_overrideCrowdFrequency = -1;  ///< -1 leaves it alone.
    float m_numThrowsForBallTrail = 2;
    bool m_clickToHike = true;
    int m_maxKicksForKickAids = 3;
    bool m_ingameSettingsEnabled = true;
    float m_breakawayTauntDistanceMin = 0;
    float m_breakawayTauntDistanceMid = 0;
    float m_breakawayTauntDistanceMax = 0;
    int m_overrideCoreCardStars = 0;  ///< -1 shows the real stars.
    float m_breakawayTauntEndZoneDistanceMin = 0;
    float m_breakawayTauntEndZoneDistanceMax = 0;
    float m_breakawayTauntChance = 0;
    float m_breakawayTauntDistanceEndZoneFlip = 0;
    bool m_tutorialCrownmatchTimeouts = false;
    float m_waveForBallDistance = 3;
    int m_walkToEndzoneDuringPostPlayWithinScrimmageYards = 45;
    float m_clearerMovementWrTeOffset = 5;
    int m_numStadiumMatchesToSupressLeaderboard = 1;
    bool m_lowMemoryShowPlayerCardIngame = false;

    // The tutorial.
    bool m_tutorialEnabled = true;
    bool m_fixedFlowForRewardedPackTutorial = true;
    bool m_stadiumModeUsesPvp = true;

    // Still sent by the server, but no longer used.
    float m_runDistanceForFootstepTrail = 20;
    bool m_enableFusionAuthIOS = false;
    bool m_enableFusionAuthWebGL = false;
    bool m_unlockInventory = false;
    bool m_enableUpgradeTutorialWithWildcards = true;
    // Like m_connectCtaMinimumLevel, this falls from 3 to 0 at the first Serialise.
    int m_marketplaceTutorialTriggerLevel = 3;
    int m_maximumExchangeStoreCurrencies = 3;
    std::vector<std::string> m_exchangeStoreResourcePriorities;
    int m_minLevelForQbRun = 3;
    bool m_enableLegacyLeagueSquadPointRewardLogic = true;
    bool m_enableNewLeagueSquadPointRewardLogic = true;
    std::string m_lowMemoryStadiumSceneIOS;

private:
    // Serialise calls this partway through a read, right after the four memory limits, so it must
    // not depend on fields that are handled later.
    void ApplyMemoryWatermarks() const;
};

}  // namespace Brim
