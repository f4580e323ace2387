/*
 * Turns what happens in the game into milestones that are each reported once per player. The
 * handlers test their condition and end in OnEventCompleted, whose routine waits for a signed-in
 * player, stores the milestone's bit and then reports it. FollowSignedInPlayer swaps the held
 * flags and counters when the player id changes, so it has to run before the flags are read.
 */
#include "game/app/analytics/AeoEvents.h"

#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/analytics/IAttribution.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/matchsetup/MatchEnums.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace Brim {
namespace {

using eEvent = AeoEvents::eEvent;

constexpr const char* kFlagsKey = "aeo_flags";
constexpr const char* kAchievementOpensKey = "aeo_ach_tab_count";
constexpr int kAchievementOpensNeeded = 5;
constexpr int kLeagueTierNeeded = 4;
constexpr double kSecondsPerHour = 60 * 60;

struct Threshold {
    int least;
    eEvent milestone;
};

/// Levels count from 0 here, and from 1 in the milestones' names.
constexpr Threshold kLevels[] = {
    {2, eEvent::reach_level_3}, {4, eEvent::reach_level_5}, {19, eEvent::reach_level_20}, {39, eEvent::reach_level_40}};
constexpr Threshold kTeamPowers[] = {{1500, eEvent::team_power_1500}, {3000, eEvent::team_power_3000}};

// Each threshold is tested on its own, so a jump completes every one it passes: level 19 gives
// reach_level_3, reach_level_5 and reach_level_20. Repeats do no harm, as DoOnEventCompleted drops
// what is already complete.
void CompleteReached(AeoEvents& events, std::span<const Threshold> thresholds, int value) {
    for (const auto& [least, milestone] : thresholds)
        if (value >= least) events.OnEventCompleted(milestone);
}

// Ties the stored flags to the order of the enum: tutorial_complete is number 2, so its bit is 4.
// Inserting or reordering milestones would give the bits already stored another meaning; new ones
// belong at the end.
int BitOf(eEvent aeoEvent) { return 1 << static_cast<int>(aeoEvent); }

double AccountAgeInHours() { return PlayerData::Instance()->GetTimeSinceInstall() / kSecondsPerHour; }

}  // namespace

ENGINE_REGISTER(AeoEvents);

// The clan event is not among these, because FollowSignedInPlayer has to subscribe anew for each
// player.
void AeoEvents::Awake() {
    SingletonComponent::Awake();
    ClientLink::Get().playerLevelReached.Add(this, &AeoEvents::OnPlayerLevelUp);
    ClientLink::Get().teamLineupChanged.Add(this, &AeoEvents::OnTeamLineupChanged);
    ClientLink::Get().leagueTierRead.Add(this, &AeoEvents::OnTieredLeagueUpdated);
}

bool AeoEvents::FollowSignedInPlayer() {
    const auto player = PlayerData::Instance();
    if (!player || player->PlayerId().empty()) return false;
    // The preferences are read only when the id changes, which keeps the call from Update cheap.
    if (player->PlayerId() == m_flagsPlayerId) return true;

    m_flagsPlayerId = player->PlayerId();
    m_eventFlags = KW::PerPlayerPrefs::GetInt(kFlagsKey);
    m_achievementTabOpens = KW::PerPlayerPrefs::GetInt(kAchievementOpensKey);
    // The cycle is not stored, and one player's earnings must not pair with another's purchase.
    m_earnCycleState = eEarnCycleState::NONE;
    // The clan data is new with each player data.
    const auto clans = KW::Server::PlayerClanData::Instance();
    clans->m_clanUpdatedEvents.Remove(this, &AeoEvents::OnClanDataUpdated);
    clans->m_clanUpdatedEvents.Add(this, &AeoEvents::OnClanDataUpdated);
    return true;
}

void AeoEvents::OnLoggedIn() {
    // The windows are closed spans of the account's age. At 30 hours, 1.25 days, d1_retained is
    // completed; at 60 hours, 2.5 days, neither is.
    const double days = AccountAgeInHours() / 24;
    if (days >= 1 && days <= 2) OnEventCompleted(eEvent::d1_retained);
    if (days >= 3 && days <= 4) OnEventCompleted(eEvent::d3_retained);
}

void AeoEvents::OnMatchWon() {
    FollowSignedInPlayer();
    if (IsEventComplete(eEvent::tutorial_complete)) OnEventCompleted(eEvent::match_won_after_ftue);
}

// The purchase counts only when it comes directly after EARNED_CURRENCY. Any other state set in
// between, such as PLAYED_MATCH, breaks the pair.
void AeoEvents::SetEarnCycleState(eEarnCycleState newState) {
    FollowSignedInPlayer();
    if (IsEventComplete(eEvent::earn_and_spend_on_pack)) return;
    if (newState == eEarnCycleState::BOUGHT_PACK_WITH_INGAME_CURRENCY &&
        m_earnCycleState == eEarnCycleState::EARNED_CURRENCY)
        OnEventCompleted(eEvent::earn_and_spend_on_pack);
    m_earnCycleState = newState;
}

void AeoEvents::OnAchievementTabOpened() {
    if (!FollowSignedInPlayer() || IsEventComplete(eEvent::opened_achievements_5)) return;
    // Stored at each opening, so the count carries on in later sessions until the fifth completes
    // the milestone.
    KW::PerPlayerPrefs::SetInt(kAchievementOpensKey, ++m_achievementTabOpens);
    if (m_achievementTabOpens >= kAchievementOpensNeeded) OnEventCompleted(eEvent::opened_achievements_5);
}

void AeoEvents::OnMatchStart(eGameMode gameMode) {
    if (gameMode == eGameMode::EVENT) OnEventCompleted(eEvent::played_league);
}

void AeoEvents::OnPlayerLevelUp(int newLevel) { CompleteReached(*this, kLevels, newLevel); }

void AeoEvents::OnTeamLineupChanged(const std::string& lineupId, int teamPower) {
    if (lineupId == "default") CompleteReached(*this, kTeamPowers, teamPower);
}

// The update covers the whole clan, but only the signed-in player's own score counts.
void AeoEvents::OnClanDataUpdated(const Engine::Ref<KW::Server::ClanData>& clan) {
    const auto member = clan->GetMember(PlayerData::Instance()->PlayerId());
    if (!member) return;
    if (member->m_score >= 50'000) OnEventCompleted(eEvent::score_50k_squad_points);
    if (member->m_score >= 80'000) OnEventCompleted(eEvent::score_80k_squad_points);
}

void AeoEvents::OnTieredLeagueUpdated(int tier) {
    if (tier >= kLeagueTierNeeded) OnEventCompleted(eEvent::reach_league_tier_4);
}

void AeoEvents::OnEventCompleted(eEvent aeoEvent) { StartRoutine(DoOnEventCompleted(aeoEvent)); }

// A milestone reached before sign-in waits here, and goes to the player who is then signed in.
Engine::Routine AeoEvents::DoOnEventCompleted(eEvent aeoEvent) {
    while (!FollowSignedInPlayer()) co_await Engine::NextFrame();
    if (IsEventComplete(aeoEvent)) co_return;
    // Marked and saved before the report, so a restart cannot send it twice. An expired milestone
    // is marked too, only not reported.
    m_eventFlags |= BitOf(aeoEvent);
    KW::PerPlayerPrefs::SetInt(kFlagsKey, m_eventFlags);
    KW::PerPlayerPrefs::Save();
    if (!HasEventExpired(aeoEvent))
        KW::IAttribution::Instance()->Report(Engine::EnumName(aeoEvent), {{"expiry", GetEventExpiryInHours(aeoEvent)}});
}

// Reads the flags as held, so before the first sign-in nothing is complete.
bool AeoEvents::IsEventComplete(eEvent aeoEvent) const { return m_eventFlags & BitOf(aeoEvent); }

float AeoEvents::GetEventExpiryInHours(eEvent aeoEvent) {
    const std::vector<float>& hours = ClientTweakParams::Instance()->m_aeoEventExpiryHours;
    const auto index = static_cast<size_t>(aeoEvent);
    // A list shorter than the enum leaves the remaining milestones at 0, without expiry.
    return index < hours.size() ? hours[index] : 0;
}

bool AeoEvents::HasEventExpired(eEvent aeoEvent) {
    const float expiry = GetEventExpiryInHours(aeoEvent);
    return expiry > 0 && AccountAgeInHours() >= expiry;
}

}  // namespace Brim
