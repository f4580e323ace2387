/*
 * Moves each group of client tweaks to and from its dictionary keys, and answers the few questions
 * that need more than a stored value: which colour suits a power difference, whether the
 * rewarded-pack lesson may start, and which option a filter starts on. One Serialise serves both
 * reading and writing, so a key string is the data format and may differ from the member's name.
 * Two groups overwrite a level straight after serialising it, so the data cannot set it. The
 * queries use whatever the last read left in the members and change nothing.
 */
#include "game/config/client/TweakGroups.h"

#include "framework/core/DictSerialiser.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

void SpecialPlayerVisuals::Serialise(KW::DictSerialiser& s) {
    s.Serialise("ball_trail", m_enableBallTrail);
    s.Serialise("footsteps", m_enableFootsteps);
    s.Serialise("knockdown", m_enableKnockdown);
}

void SynergyClientTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("synergy_enabled", m_synergyEnabled);
    s.Serialise("max_players_to_send", m_maxPlayersToSend);
    s.Serialise("update_on_item_updated", m_updateOnItemUpdated);
    s.Serialise("update_on_params_changed", m_updateOnParamsChanged);
    s.Serialise("update_on_command", m_updateOnCommand);
    s.Serialise("log_updates", m_logUpdates);
    s.Serialise("enable_upgradable_players_pip", m_enableUpgradablePlayersPip);
    s.Serialise("only_check_active_event_teams", m_onlyCheckActiveEventTeams);
    s.Serialise("show_blueprints_in_mp", m_showBlueprintsInMP);
    s.Serialise("synergy_24_enabled", m_synergy24Enabled);
}

void LoggingTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("log_quicknav", m_logQuicknav);
    s.Serialise("log_touchdown_times", m_logTouchdownTimes);
    s.Serialise("log_touchdown_start_times", m_logTouchdownStartTimes);
    s.Serialise("log_unfinished_reveal", m_logUnfinishedReveal);
}

void ColourCodingParams::Serialise(KW::DictSerialiser& s) {
    // The two lists are serialised independently and may differ in length; GetCorrespondingColor
    // allows for that.
    s.Serialise("colours", m_colours);
    s.Serialise("min_deltas_required", m_minDeltaRequired);
}

// The steps are tried from the front, so they must run from the highest delta to the lowest for
// the best one to win. With steps 10, 0, -10 and colours A, B, C, a delta of 5 fails 10, passes 0
// and gives B, while -20 passes none and gives C.
Engine::Color ColourCodingParams::GetCorrespondingColor(int teamPowerDelta) const {
    // Stopping at the shorter list keeps both indexings in range. A colour without a step can
    // still be returned if it is the last one.
    for (size_t i = 0; i < std::min(m_minDeltaRequired.size(), m_colours.size()); ++i)
        if (m_minDeltaRequired[i] <= teamPowerDelta) return m_colours[i];
    // Calling back() on an empty vector is undefined, so the empty list is handled first.
    return m_colours.empty() ? Engine::Color{1, 1, 1, 1} : m_colours.back();
}

void OnboardingTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("enabled", m_enabled);
    // Serialised ahead of the reset below, so the key stays part of the format although its value
    // is dropped.
    s.Serialise("level", m_onboardedLevel);
    m_onboardedLevel = 0;  // Levels no longer hold a player back, whatever the data says.
    s.Serialise("completed_saga_maps", m_completedSagaMaps);
}

void RewardedPackTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("killswitch_level", m_killswitchLevel);
    s.Serialise("killswitched_screens", m_killswitchedScreens);
}

bool RewardedPackTweaks::ShouldStartTutorial(std::string_view currentScreen) const {
    // The sign test comes first, so a negative setting skips the level check without asking
    // PlayerData. With a setting of 5, a player of level 4 goes on to the screen check and one of
    // level 5 is refused. 0 is a live setting, which refuses everyone from level 0 up.
    if (m_killswitchLevel >= 0 && PlayerData::Instance()->Level() >= m_killswitchLevel) return false;
    // Screen names are compared whole and with their case; an empty list stops no screen.
    return std::ranges::count(m_killswitchedScreens, currentScreen) == 0;
}

void IngameTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("sprint_shake_scale", m_sprintShakeScale);
    s.Serialise("sprint_shake_player_defs", m_sprintShakePlayerDefs);
    s.Serialise("min_prep_time_before_snap", m_minPrepTimeBeforeSnap);
}

void PackRevealTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("kill_android_pack_reveal", m_androidPackRevealKillswitch);
    s.Serialise("kill_ios_pack_reveal", m_iOSPackRevealKillswitch);
    s.Serialise("enable_pack_info_screen_refresh_bug_fix", m_enablePackInfoScreenRefreshBugFix);
}

void OfferSequenceLimit::Serialise(KW::DictSerialiser& s) {
    s.Serialise("location", m_location);
    s.Serialise("limit", m_limit);
}

void LiveHubTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("default_tab", m_defaultTab);
    s.Serialise("enable_shop", m_enableLiveHubShop);
    s.Serialise("login_popup_level", m_loginPopupLevel);
    m_loginPopupLevel = 0;  // Levels no longer hold a player back, whatever the data says.
    s.Serialise("login_debounce_hours", m_loginDebounceHours);
    s.Serialise("login_show_for_new_about", m_loginShowForNewAboutInfo);
    s.Serialise("login_show_for_new_task", m_loginShowForNewTask);
    s.Serialise("login_show_for_collectable_task", m_loginShowForCollectableTask);
    s.Serialise("login_show_for_reward", m_loginShowForReward);
    s.Serialise("login_show_for_new_feature", m_loginShowForNewFeature);
    s.Serialise("login_show_for_new_shop_offers", m_loginShowForNewShopOffers);
}

// The first two keys also occur in LiveHubTweaks, where they hold a bool and a level. Here they
// hold integers in seconds, so settings cannot be copied from one group to the other.
void PvpTweaks::Serialise(KW::DictSerialiser& s) {
    // These two keys are misnamed, but they are what the server sends.
    s.Serialise("enable_shop", m_loadWaitTimeout);
    s.Serialise("login_popup_level", m_gameEndTimeout);
    s.Serialise("max_pause_time_bot_forfeit", m_maxPauseTimeBotForfeit);
    s.Serialise("max_pause_time_pvp_forfeit", m_maxPauseTimePvpForfeit);
    s.Serialise("fix_stadium_start_time_calculation", m_fixStadiumStartTimeCalculation);
}

void ChainedOfferTweaks::Serialise(KW::DictSerialiser& s) { s.Serialise("login_debounce_hours", m_loginDebounceHours); }

// Two keys say "prioritise" where the members say "filter". A member can be renamed freely, but a
// changed key would no longer match data that uses the old one.
void EventDifficultyTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("prioritise_profile_requirements", m_filterProfileRequirements);
    s.Serialise("prioritise_roster_requirements", m_filterRosterRequirements);
    s.Serialise("show_highest_difficulty_top_reward", m_showHighestDifficultyTopReward);
}

void FeatureUnlockCriteria::Serialise(KW::DictSerialiser& s) {
    s.Serialise("level", m_level);
    s.Serialise("trophies", m_trophies);
    s.Serialise("lesson", m_lesson);
}

// Each feature is a nested group with its own level, trophies and lesson, read by
// FeatureUnlockCriteria.
void UnlockCriteria::Serialise(KW::DictSerialiser& s) {
    s.Serialise("stadiums", m_stadiums);
    s.Serialise("crates", m_crates);
    s.Serialise("clan", m_clan);
    s.Serialise("training", m_training);
    s.Serialise("crafting", m_crafting);
    s.Serialise("marketplace", m_marketplace);
    s.Serialise("events", m_events);
    s.Serialise("power_pass", m_powerPass);
}

void GameHubTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("featured_event_count", m_featuredEventCount);
    s.Serialise("featured_offer_count", m_featuredOfferCount);
    s.Serialise("allow_featured_leadup_events", m_allowFeaturedLeadupEvents);
    s.Serialise("new_player_offer_count", m_newPlayerOfferCount);
}

void QuickNavTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("use_old_power_pass_button_logic", m_useOldPowerPassLogic);
}

void FilteringDefaultTweaks::Serialise(KW::DictSerialiser& s) { s.Serialise("defaults", m_defaults); }

void FilteringDefaultTweaks::Defaults::Serialise(KW::DictSerialiser& s) {
    s.Serialise("filter_type", m_filterType);
    s.Serialise("default", m_default);
}

// The first entry for the filter type wins, and a later duplicate is not looked at. The value
// found goes through the static overload, which takes the value first and the count second, unlike
// this one.
int FilteringDefaultTweaks::GetDefault(int maxCount, eFilterType filterType) const {
    const auto found = std::ranges::find(m_defaults, filterType, &Defaults::m_filterType);
    return found == m_defaults.end() ? -1 : GetDefault(found->m_default, maxCount);
}

}  // namespace Brim
