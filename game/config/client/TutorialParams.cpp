/*
 * Ties the tutorial entry's keys to its fields. Each nested struct handles its own keys, and the
 * outer Serialise handles the top-level ones and calls on the groups. The code only fills fields
 * and passes nothing on to other systems. Two level gates are the exception to plain copying: each
 * is set to zero after its key has been handled, so the data cannot bring them back.
 */
#include "game/config/client/TutorialParams.h"

namespace Brim {

KW_REGISTER_PARAMS(TutorialParams);

void TutorialParams::MatchSettings::Serialise(KW::DictSerialiser& s) {
    s.Serialise("start_with_kickoff", m_startWithKickoff);
    s.Serialise("quarter", m_quarter);
    s.Serialise("player_score", m_playerScore);
    s.Serialise("opponent_score", m_opponentScore);
}

void TutorialParams::CatchLessonSettings::Serialise(KW::DictSerialiser& s) {
    s.Serialise("new_catch_tutorial", m_newCatchTutorial);
    // The key without a phase stands beside those for the second and third phases, and there is no
    // separate key for a first phase.
    s.Serialise("show_control_selection", m_showControlSelection);
    s.Serialise("show_control_selection_second_phase", m_showControlSelectionSecondPhase);
    s.Serialise("show_control_selection_third_phase", m_showControlSelectionThirdPhase);
    s.Serialise("show_details_on_start", m_showDetailsOnStart);
    // These keys number the phases with digits, while the control selection keys above write them
    // out as words. Both spellings must match the data.
    s.Serialise("phase1_show_help_button", m_phase1ShowHelpButton);
    s.Serialise("phase2_show_help_button", m_phase2ShowHelpButton);
    s.Serialise("phase3_show_help_button", m_phase3ShowHelpButton);
    s.Serialise("leading_fails_to_show_details", m_leadingFailsToShowDetails);
    s.Serialise("phase2_fails_to_show_details", m_phase2FailsToShowDetails);
    s.Serialise("catch_force_block_range", m_catchForceBlockRange);
    s.Serialise("qb_slowmo_duration", m_qbSlowmoDuration);
}

void TutorialParams::EventFTUETweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("use_ffue_priority", m_useFFUEPriority);
    s.Serialise("only_allow_primary_program_priorities", m_onlyAllowPrimaryProgramPriorities);
    // The key leaves out the word "program" that the field has.
    s.Serialise("use_primary_first", m_usePrimaryProgramFirst);
    s.Serialise("use_first_come_first_served", m_useFirstComeFirstServed);
    s.Serialise("max_priority", m_maxPriority);
    s.Serialise("allow_leadup_events", m_allowLeadupEvents);
    s.Serialise("show_unlock_if_entered_event", m_showUnlockIfEnteredEvent);
}

// Handles the key first and resets afterwards: a value of 10 in the data is read as 10 and leaves
// this method as 0. With the order reversed, the 10 would stay.
void TutorialParams::LevelTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("reward_node_tutorial_max_level", m_rewardNodeTutorialMaxLevel);
    m_rewardNodeTutorialMaxLevel = 0;  // Levels no longer matter here, whatever the data says.
}

// Separate from the LoggingTweaks group in ClientTweakParams, which has the same name and key but
// belongs to another entry.
void TutorialParams::LoggingTweaks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("trigger_collect_packs_callback_error", m_triggerCollectPacksCallbackError);
}

void TutorialParams::FtueTaskData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    // The key is plain "type" while the field is m_taskType, so a search for one does not find the
    // other.
    s.Serialise("type", m_taskType);
    s.Serialise("reward", m_reward);
    s.Serialise("target", m_target);
    s.Serialise("mode", m_mode);
    s.Serialise("points_value", m_pointsValue);
    s.Serialise("expire_ts", m_expireTs);
    s.Serialise("priority", m_priority);
    s.Serialise("require_live_hub_unlock", m_requireLiveHubUnlock);
}

// The order of the lines matters in one place: the sprint tutorial's level is reset further down
// and must be handled before that.
void TutorialParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("crownmatch_settings", m_crownmatchSettings);
    s.Serialise("catch_lesson", m_catchLesson);
    s.Serialise("seconds_to_show_sprint", m_secondsToShowSprintTutorial);
    s.Serialise("sprint_time_to_register", m_sprintTimeToRegister);
    s.Serialise("sprints_to_disable_tutorial", m_sprintsToDisableTutorial);
    // Whatever is read here is replaced by 0 below: a level of 5 in the data has no lasting
    // effect. The line keeps the key in the entry when it is written out.
    s.Serialise("min_level_to_enable_sprint_tutorial", m_minLevelToEnableSprintTutorial);
    s.Serialise("explain_slowmo", m_explainSlowmo);
    s.Serialise("controls_are_on_active_side", m_controlsAreOnActiveSide);
    s.Serialise("outline_width", m_outlineWidth);
    s.Serialise("crownmatch_player_ids", m_crownmatchPlayerIds);
    s.Serialise("ftue_version", m_ftueVersion);
    s.Serialise("game_hub_screen_tutorial_priority_order", m_gameHubScreenTutorialPriorityOrder);
    s.Serialise("event_ftue", m_eventFTUE);
    s.Serialise("multi_program_hub_tutorial_enabled", m_multiProgramHubTutorialEnabled);
    s.Serialise("level_tweaks", m_levelTweaks);
    s.Serialise("logging_tweaks", m_loggingTweaks);
    s.Serialise("ftue_tasks", m_ftueTaskData);
    m_minLevelToEnableSprintTutorial = 0;  // Levels no longer matter here, whatever the data says.
    // Called the other way round from its neighbours: the reward road receives the serialiser and
    // the key and decides itself what to do with them.
    m_ftueRewardRoad.Serialise(s, "reward_road");
    // Unlike the two level gates, this level is not reset, so the value in the data counts.
    s.Serialise("new_player_level", m_newPlayerLevel);
    s.Serialise("new_player_stadium_completed", m_newPlayerStadiumCompleted);
    s.Serialise("new_player_stadium_unlocked", m_newPlayerStadiumUnlocked);
    // This field has no m_ prefix, unlike the others here, and its name says "task" where the key
    // does not.
    s.Serialise("new_player_ftue_completed", newPlayerFtueTaskCompleted);
    s.Serialise("ftue_pass_show_collect_first", m_ftuePassShowCollectFirst);
    s.Serialise("force_exit_after_collect_crate", m_forceExitAfterCollectCrate);
    s.Serialise("show_popup_before_ftue_pass", m_showPopupBeforeFtuePass);
}

}  // namespace Brim
