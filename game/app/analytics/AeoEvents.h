#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Server {
class ClanData;
}

namespace Brim {

enum class eGameMode;

/// Reports a player's milestones to the attribution service, each at most once, and none after its expiry.
class AeoEvents : public KW::SingletonComponent<AeoEvents> {
public:
    /// A milestone's number is its bit in the stored flags, and its place in the list of expiry times.
    ENGINE_ENUM(eEvent, d1_retained, d3_retained, tutorial_complete, match_won_after_ftue, earn_and_spend_on_pack,
                roster_switch_initiated, opened_achievements_5, entered_event, played_league, reach_level_3,
                joined_guild, battlepass_purchase, reach_level_5, reach_level_20, reach_level_40, team_power_1500,
                team_power_3000, score_50k_squad_points, score_80k_squad_points, reach_league_tier_4);
    ENGINE_ENUM(eEarnCycleState, NONE, PLAYED_MATCH, EARNED_CURRENCY, BOUGHT_PACK_WITH_INGAME_CURRENCY);

    void OnLoggedIn();
    void OnTutorialComplete() { OnEventCompleted(eEvent::tutorial_complete); }
    void OnMatchWon();
    void SetEarnCycleState(eEarnCycleState newState);
    void OnRosterSwitchPlayer() { OnEventCompleted(eEvent::roster_switch_initiated); }
    void OnAchievementTabOpened();
    void OnEventEntered() { OnEventCompleted(eEvent::entered_event); }
    void OnMatchStart(eGameMode gameMode);
    void OnJoinedGuild() { OnEventCompleted(eEvent::joined_guild); }
    void OnBattlePassPurchased() { OnEventCompleted(eEvent::battlepass_purchase); }
    void OnEventCompleted(eEvent aeoEvent);

    bool IsEventComplete(eEvent aeoEvent) const;
    /// Since the account was made; 0 or less for never.
    static float GetEventExpiryInHours(eEvent aeoEvent);
    static bool HasEventExpired(eEvent aeoEvent);

private:
    void Awake() override;
    void Update() override { FollowSignedInPlayer(); }
    /// The flags are the signed-in player's, and a restart may sign in another one. True when they are known.
    bool FollowSignedInPlayer();
    Engine::Routine DoOnEventCompleted(eEvent aeoEvent);

    void OnPlayerLevelUp(int newLevel);
    void OnTeamLineupChanged(const std::string& lineupId, int teamPower);
    void OnClanDataUpdated(const Engine::Ref<KW::Server::ClanData>& clan);
    void OnTieredLeagueUpdated(int tier);

    std::string m_flagsPlayerId;  ///< Whose flags are held; empty before the first sign-in.
    int m_eventFlags = 0;
    eEarnCycleState m_earnCycleState = eEarnCycleState::NONE;
    int m_achievementTabOpens = 0;
};

}  // namespace Brim
