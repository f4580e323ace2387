/*
 * Loads the client's tweak values and hands a few of them to systems that keep their own copy.
 * Serialise ties each key to its field in both directions and, on a read, passes the memory limits
 * to the device as soon as they are in. ReadGameData then copies the reboot switch, the links and
 * the multitouch switch into the frontend. Other values stay in their fields until someone asks,
 * either directly or through the two lookups for offer limits and feature unlocks. Two level gates
 * end at zero whatever was read.
 */
#include "game/config/client/ClientTweakParams.h"

#include "engine/platform/SystemInfo.h"
#include "framework/core/Debug.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/flow/FrontendTweaks.h"
#include "framework/frontend/input/FEInputModule.h"

namespace Brim {

KW_REGISTER_PARAMS(ClientTweakParams);

// Runs at each delivery of game data, so a later delivery overwrites what an earlier one gave the
// frontend. A field changed directly in code does not reach the frontend until this runs again.
void ClientTweakParams::ReadGameData(const Engine::Dictionary& data) {
    // Must come first: the lines below copy field values, and before this call those are still the
    // defaults or the previous data.
    GameParams::ReadGameData(data);

    auto& frontend = KW::Frontend::FrontendTweaks::Get();
    frontend.rebootRemovesBottomChildren = m_rebootFlowRemoveChildrenFixEnabled;
    // Builds a whole new set instead of merging, so a link that is gone from the data also goes
    // from the frontend.
    frontend.urls = {m_urls.m_dictionary.begin(), m_urls.m_dictionary.end()};
    // The scene may have no input module yet, in which case the switch is skipped. A module
    // created afterwards does not get the value from here until the next read.
    if (const auto input = Engine::SceneObject::FindFirst<KW::Frontend::FEInputModule>())
        input->m_enableMultitouchControl = m_enableMultitouchControl;
}

// The key strings are the contract with the server. Fields can be renamed freely, but a changed
// key no longer matches the data that is sent. Several keys differ from their field names, so
// search for both.
void ClientTweakParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("override_crowd_frequency", m_overrideCrowdFrequency);
    s.Serialise("run_distance_for_footstep_trail", m_runDistanceForFootstepTrail);
    s.Serialise("num_throws_for_ball_trail", m_numThrowsForBallTrail);
    s.Serialise("click_to_hike", m_clickToHike);
    // This one drives FusionAuthEnabled(); the two keys after it are still handled but do not
    // affect that method.
    s.Serialise("enable_fa_and", m_enableFusionAuthAndroid);
    s.Serialise("enable_fa_ios", m_enableFusionAuthIOS);
    s.Serialise("enable_fa_web", m_enableFusionAuthWebGL);
    s.Serialise("enable_resource_hack", m_enableResourceHack);
    s.Serialise("orvane_tcs", m_orvaneTCs);
    s.Serialise("termsOfServiceVersion", m_termsOfServiceVersion);
    s.Serialise("enable_resume_game", m_enableResumeGame);
    s.Serialise("pause_time_to_reboot", m_pauseTimeToReboot);
    s.Serialise("aeo_event_exp", m_aeoEventExpiryHours);
    s.Serialise("min_age_req", m_minAgeRequirement);
    s.Serialise("age_select_min", m_ageSelectMin);
    s.Serialise("age_select_max", m_ageSelectMax);
    s.Serialise("age_select_def", m_ageSelectDefault);
    s.Serialise("tutorial_enabled", m_tutorialEnabled);
    s.Serialise("max_kicks_for_kick_aids", m_maxKicksForKickAids);
    s.Serialise("show_player_id", m_showPlayerId);
    s.Serialise("unlock_inventory", m_unlockInventory);
    // The key and the field name have little in common here; the key is the spelling that the data
    // uses.
    s.Serialise("enable_zelk_create", m_enabledOrvaneAccountCreate);
    s.Serialise("wins_to_show_rate_app", m_winsToShowRateApp);
    s.Serialise("debounce_rate_app_hours", m_rateGameDebounceHours);
    s.Serialise("ingame_settings_enabled", m_ingameSettingsEnabled);
    // This key and the next three feed ApplyMemoryWatermarks, so all four have to stay above the
    // call that follows them.
    s.Serialise("low_mem_watermark", m_lowMemoryWatermark);
    s.Serialise("high_mem_watermark", m_highMemoryWatermark);
    s.Serialise("low_cdn_ram_android", m_halfResCdnWatermarkAndroid);
    s.Serialise("low_cdn_ram_ios", m_halfResCdnWatermarkIOS);
    // Reading only: writing the values out must not change the device's settings. The call sits
    // here because its four inputs are complete by now. Moved higher, it would pass on defaults or
    // the values of the previous read.
    if (s.IsReading()) ApplyMemoryWatermarks();
    s.Serialise("link_request_wait_ts", m_linkRequestWaitTS);
    s.Serialise("unlock_upsell", m_unlockUpsell);
    s.Serialise("periodic_tasks_unlocked", m_periodicTasksUnlocked);
    s.Serialise("clan_update_inactive", m_clanUpdateInactive);
    s.Serialise("breakaway_taunt_distance_min", m_breakawayTauntDistanceMin);
    s.Serialise("breakaway_taunt_distance_mid", m_breakawayTauntDistanceMid);
    s.Serialise("breakaway_taunt_distance_max", m_breakawayTauntDistanceMax);
    s.Serialise("override_core_card_stars", m_overrideCoreCardStars);
    s.Serialise("breakaway_taunt_end_zone_distance_min", m_breakawayTauntEndZoneDistanceMin);
    s.Serialise("breakaway_taunt_end_zone_distance_max", m_breakawayTauntEndZoneDistanceMax);
    s.Serialise("breakaway_taunt_chance", m_breakawayTauntChance);
    s.Serialise("breakaway_taunt_distance_end_zone_flip", m_breakawayTauntDistanceEndZoneFlip);
    s.Serialise("tutorial_crownmatch_timeouts", m_tutorialCrownmatchTimeouts);
    s.Serialise("wildcard_points_enabled", m_wildcardPointsEnabled);
    s.Serialise("enable_upgrade_tutorial_with_wildcards", m_enableUpgradeTutorialWithWildcards);
    s.Serialise("enable_notifications_on_old_android", m_enableNotificationsOnOldAndroid);
    s.Serialise("debounce_blueprint_shop_upsell", m_debounceBlueprintShopUpsell);
    s.Serialise("debounce_blueprint_upgrade_upsell", m_debounceBlueprintUpgradeUpsell);
    s.Serialise("debounce_blueprint_fuse_upsell", m_debounceBlueprintFuseUpsell);
    s.Serialise("offer_sequence_limits", m_offerSequenceLimits);
    // Hours, while the three blueprint debounces above are in seconds: the default 1 here is as
    // long as 3600 there.
    s.Serialise("offer_global_debounce", m_nonContextualGlobalDebounceHours);
    s.Serialise("acceptable_power_difference", m_acceptablePowerDifference);
    s.Serialise("maximum_card_pool", m_maximumAvailableCardsInCardPool);
    s.Serialise("marketplace_tutorial_trigger_level", m_marketplaceTutorialTriggerLevel);
    s.Serialise("connect_cta_minimum_level", m_connectCtaMinimumLevel);
    s.Serialise("maximum_exchange_store_currencies", m_maximumExchangeStoreCurrencies);
    s.Serialise("exchange_store_resource_priorities", m_exchangeStoreResourcePriorities);
    // Each of the two polls has an initial and a repeat time. The keys are grouped by initial and
    // repeat, not by poll, so take care to pair them correctly.
    s.Serialise("marketplace_recommendation_initial_poll_time", m_marketplaceRecommendationInitialPollTime);
    s.Serialise("marketplace_notification_initial_poll_time", m_marketplaceNotificationInitialPollTime);
    s.Serialise("marketplace_recommendation_repeat_poll_time", m_marketplaceRecommendationRepeatPollTime);
    s.Serialise("marketplace_notification_repeat_poll_time", m_marketplaceNotificationRepeatPollTime);
    s.Serialise("luminous_visuals", m_luminousVisuals);
    s.Serialise("wave_for_ball_distance", m_waveForBallDistance);
    s.Serialise("min_level_for_qb_run", m_minLevelForQbRun);
    s.Serialise("walk_to_endzone_during_post_play_within_scrimmage_yards",
                m_walkToEndzoneDuringPostPlayWithinScrimmageYards);
    s.Serialise("pickopp_wait_for_transactions", m_waitForTransactionsOnPickOpponentScreen);
    // Storing the value is not enough for the frontend, which gets its copy from ReadGameData once
    // this method is done.
    s.Serialise("reboot_flow_remove_children_fix", m_rebootFlowRemoveChildrenFixEnabled);
    s.Serialise("unload_embedded_scene_objects", m_unloadEmbeddedSceneObjects);
    s.Serialise("clearer_movement_wr_te_offset", m_clearerMovementWrTeOffset);
    s.Serialise("show_orvane_account_linked_achievement", m_showOrvaneAccountLinkedAchievement);
    s.Serialise("enable_collection_hub_button", m_enableCollectionHubButton);
    s.Serialise("program_hub_reward_offset", m_programHubUncollectedRewardOffset);
    s.Serialise("program_hub_hide_milestone_when_reward", m_programHubHideMilestoneWhenRewardCollectable);
    s.Serialise("fixed_flow_for_rewarded_pack_tutorial", m_fixedFlowForRewardedPackTutorial);
    // Also copied onward by ReadGameData, to the input module.
    s.Serialise("enable_multitouch_control", m_enableMultitouchControl);
    s.Serialise("log_working_lineup_errors", m_logWorkingLineupErrors);
    s.Serialise("max_num_crafting_resources_in_title_bar", m_maxNumCraftingResourcesInTitleBar);
    s.Serialise("crafting_update_minutes", m_craftingUpdateMinutes);
    s.Serialise("enable_inventory_tab_reset_fix", m_enableInventoryTabResetFix);
    s.Serialise("enable_crafting_sanitisation", m_enableCraftingSanitisation);
    s.Serialise("synergy_client_tweaks", m_synergyClientTweaks);
    s.Serialise("logging_tweaks", m_loggingTweaks);
    s.Serialise("min_items_to_show_reward_skip", m_minItemsToShowRewardSkip);
    s.Serialise("min_items_to_show_pack_reveal_skip", m_minItemsToShowPackRevealSkip);
    // The key is shortened and spells "supress" with one p, as the field does. Correcting the
    // spelling here alone would break the match with the data.
    s.Serialise("stad_matches_to_supress_lb", m_numStadiumMatchesToSupressLeaderboard);
    // ReadGameData replaces the frontend's links with the contents of this dictionary.
    s.Serialise("urls", m_urls);
    s.Serialise("color_coding_tweaks", m_colourCodingParams);
    s.Serialise("onboarding_tweaks", m_onboardingTweaks);
    s.Serialise("rewarded_pack_tweaks", m_rewardedPackTweaks);
    s.Serialise("ingame_tweaks", m_ingameTweaks);
    s.Serialise("pack_reveal_tweaks", m_packRevealTweaks);
    s.Serialise("live_hub_tweaks", m_liveHubTweaks);
    s.Serialise("pvp_tweaks", m_pvpTweaks);
    s.Serialise("unlocks", m_unlocks);
    s.Serialise("legends_visuals", m_legendsVisuals);
    s.Serialise("signature_visuals", m_signatureVisuals);
    s.Serialise("chained_offer_tweaks", m_chainedOfferTweaks);
    s.Serialise("event_difficulty_tweaks", m_eventDifficultyTweaks);
    s.Serialise("season_two_end_ts", m_seasonTwoEndTS);
    s.Serialise("season_three_end_ts", m_seasonThreeEndTS);
    s.Serialise("enable_blueprint_fusing", m_enableBlueprintFusing);
    s.Serialise("game_hub_tweaks", m_gameHubTweaks);
    s.Serialise("quick_nav_tweaks", m_quickNavTweaks);
    s.Serialise("filtering_default_tweaks", m_filteringDefaultTweaks);
    s.Serialise("lerp_scroll_immediate_drag", m_lerpScrollImmediateDrag);
    s.Serialise("lerp_scroll_alt_velocity", m_lerpScrollAltVelocity);
    s.Serialise("lerp_scroll_velocity_smooth", m_lerpScrollVelocitySmooth);
    s.Serialise("stadium_mode_uses_pvp", m_stadiumModeUsesPvp);
    s.Serialise("stadium_mode_new_prematch_screen", m_stadiumModeNewPrematchScreen);
    s.Serialise("enable_legacy_lpsp_reward_logic", m_enableLegacyLeagueSquadPointRewardLogic);
    s.Serialise("enable_new_lpsp_reward_logic", m_enableNewLeagueSquadPointRewardLogic);
    s.Serialise("low_memory_stadium_scene_ios", m_lowMemoryStadiumSceneIOS);
    s.Serialise("low_memory_stadium_scene_android", m_lowMemoryStadiumSceneAndroid);
    s.Serialise("low_memory_show_player_card_ingame", m_lowMemoryShowPlayerCardIngame);
    // The key speaks of a card reveal and the field of a pack reveal; both mean this one switch.
    s.Serialise("low_memory_flush_before_card_reveal", m_lowMemoryFlushBeforePackReveal);

    // Levels no longer hold a player back, whatever the data says.
    m_marketplaceTutorialTriggerLevel = 0;
    // Both resets must stay below the lines that handle their keys, or the data would win:
    // connect_cta_minimum_level 5 is read as 5 and ends as 0 here. They are not limited to
    // reading, so writing an entry out also leaves both fields at zero afterwards.
    m_connectCtaMinimumLevel = 0;
}

// Never fails: a location without an entry gets 1. With a single entry that gives some location a
// limit of 3, that location returns 3 and any other returns 1. An explicit 0 is returned as 0, not
// replaced by the default.
int ClientTweakParams::GetOfferSequenceLimit(eOfferLocation location) const {
    // The search goes from the front and stops at the first match, so of two entries for the same
    // location the later one has no effect.
    const auto found = std::ranges::find(m_offerSequenceLimits, location, &OfferSequenceLimit::m_location);
    return found == m_offerSequenceLimits.end() ? 1 : found->m_limit;
}

// The result points into this object's own m_unlocks. It must not outlive the entry, and what it
// points to can change with the next read, so look it up again instead of keeping it.
const FeatureUnlockCriteria* ClientTweakParams::GetFeatureUnlockCriteria(eUnlockableFeature feature) const {
    // There is no default case, which lets compilers that check enum switches warn when a new
    // feature has no case here. Such a value would end at the error below.
    switch (feature) {
        case eUnlockableFeature::Stadiums: return &m_unlocks.m_stadiums;
        case eUnlockableFeature::Crates: return &m_unlocks.m_crates;
        case eUnlockableFeature::Clan: return &m_unlocks.m_clan;
        case eUnlockableFeature::Training: return &m_unlocks.m_training;
        case eUnlockableFeature::Crafting: return &m_unlocks.m_crafting;
        case eUnlockableFeature::Marketplace: return &m_unlocks.m_marketplace;
        case eUnlockableFeature::Events: return &m_unlocks.m_events;
        case eUnlockableFeature::PowerPass: return &m_unlocks.m_powerPass;
    }
    // Reached only by a value that matches no case, for instance a number cast to the enum.
    // Callers need to handle the null that follows.
    KW::Debug::LogErrorCat("Unknown unlockable feature: ", feature);
    return nullptr;
}

// Pushes the current fields to the device and changes nothing in this object, so calling it again
// with the same fields passes the same three numbers.
void ClientTweakParams::ApplyMemoryWatermarks() const {
    // The test is for iOS alone, so any other platform, desktop or editor included, takes the
    // Android limit.
    const bool isIOS = Engine::SystemInfo::Get().platform == Engine::ePlatform::IOS;
    // With the defaults the device gets 2100, 5000 and 3100. The low and high limits are shared by
    // all platforms; only the third depends on the platform.
    KW::Device::Instance().SetMemoryWatermarks(m_lowMemoryWatermark, m_highMemoryWatermark,
                                               isIOS ? m_halfResCdnWatermarkIOS : m_halfResCdnWatermarkAndroid);
}

}  // namespace Brim
