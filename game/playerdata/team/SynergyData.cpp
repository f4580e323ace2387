/*
 * Works out the synergy and power of the player's cards, reports to the server the lineups whose
 * power moved, then puts the new powers in force. Login hooks up three triggers (a changed card,
 * changed parameters, a server command) and runs a first update at once. Each trigger has its own
 * switch in the client tweaks and leads through RequestUpdate to UpdateSynergy. There the
 * differences must be collected before the new powers are applied, because they are measured
 * against the old ones.
 */
#include "game/playerdata/team/SynergyData.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using Powers = SynergyUpdatedLogic::Powers;

const auto& Tweaks() { return ClientTweakParams::Instance()->m_synergyClientTweaks; }

// With the switch off every lineup is checked. With it on, an event lineup counts only while its
// event is known: the prefix followed by "cup" passes if there is event data for "cup".
bool IsWorthChecking(const TeamLineup& lineup) {
    if (!Tweaks().m_onlyCheckActiveEventTeams || lineup.m_teamId == PlayerTeamData::DEFAULT_TEAM_ID) return true;
    return lineup.m_teamId.starts_with(TeamLineup::kEventTeamPrefix) &&
           PlayerData::GetEventsData()->GetEventData(lineup.m_teamId.substr(TeamLineup::kEventTeamPrefix.size()));
}

/// Notes the lineup, and its cards, where the calculated power differs from the one in force.
void FindChanges(const TeamLineup& lineup, Powers& playerPowers, Powers& teamPowers) {
    const TeamLineup::Cards cards = lineup.GetAllPlayerItems();
    // The total starts from the backup power for this number of cards. With a backup power of 10
    // and two cards calculated at 50 and 60, it ends at 120.
    int teamPower = BrimTeamDefinition::GetBackupPower(static_cast<int>(cards.size()));
    bool hasChangedCard = false;
    for (const TeamLineup::Card& card : cards) {
        const int power = card->CalculatedUpgradedPower + card->CalculatedSynergyPower() + card->CalculatedMorphPower;
        teamPower += power;
        // Skips only the note: the card's power is already in the total, which needs the unchanged
        // cards too.
        if (power == card->TotalPower) continue;
        playerPowers[card->ID()] = power;
        hasChangedCard = true;
    }
    // Card changes can cancel out, such as one card gaining 5 and another losing 5. The total is
    // then the same, but the lineup is still noted.
    if (hasChangedCard || teamPower != lineup.m_teamPower) teamPowers[lineup.m_teamId] = teamPower;
}

}  // namespace

void SynergyData::Login() {
    PlayerData::GetRoster()->ItemUpdatedEvents.Add(this, &SynergyData::OnItemUpdated);
    KW::ServerGameParams::Instance()->m_paramsUpdatedEvent.Add(this, &SynergyData::OnParamsChanged);
    KW::Server::ServerTransactionController::RegisterClientCommand("updateSynergy",
                                                                   {this, &SynergyData::UpdateSynergyCommand});
    UpdateSynergy();
}

void SynergyData::OnItemUpdated(const Engine::Ref<BrimPlayerItem>& card) {
    if (!Tweaks().m_updateOnItemUpdated) return;
    NoteCause("OnItemUpdated");
    if (SynergyParams::Instance()->CanApplyOrReceiveSynergy(*card)) RequestUpdate();
}

void SynergyData::OnParamsChanged(const Engine::Handle<KW::ServerGameParamsEntry>& entry) {
    if (!Tweaks().m_updateOnParamsChanged) return;
    NoteCause("OnParamsChanged");
    if (entry.Is<SynergyParams>()) RequestUpdate();
}

void SynergyData::UpdateSynergyCommand(const std::string&) {
    if (!Tweaks().m_updateOnCommand) return;
    NoteCause("UpdateSynergyCommand");
    RequestUpdate();
}

// Keeps each cause once, in order of first appearance. The list therefore stays short even when
// updates are not logged and nothing clears it.
void SynergyData::NoteCause(const std::string& updateType) {
    if (std::ranges::count(m_updateTypes, updateType) == 0) m_updateTypes.push_back(updateType);
}

// A request made while one is waiting needs no routine of its own, since the waiting update reads
// the cards and lineups only when it runs.
void SynergyData::RequestUpdate() {
    if (!m_pendingUpdate.IsRunning()) m_pendingUpdate = PlayerData::Instance()->StartRoutine(UpdateAtEndOfFrame());
}

Engine::Routine SynergyData::UpdateAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    UpdateSynergy();
}

void SynergyData::UpdateSynergy() {
    const double startTime = Engine::Time::RealtimeSinceStartup();
    const SynergyCalculator::Cards roster = PlayerData::GetRoster()->Items();
    // A copy, so both loops below walk the same lineups even if the committed ones change in
    // between.
    const std::vector<PlayerTeamData::Lineup> lineups = PlayerData::GetTeamData()->Lineups();
    m_calculator.Calculate(roster);

    Powers playerPowers;
    Powers teamPowers;
    for (const auto& lineup : lineups)
        if (IsWorthChecking(*lineup)) FindChanges(*lineup, playerPowers, teamPowers);
    // Testing the lineups is enough: FindChanges never notes a card without also noting its
    // lineup. The maps are passed as copies because they are used again below.
    if (!teamPowers.empty()) Engine::Make<SynergyUpdatedLogic>(playerPowers, teamPowers)->Submit();

    SynergyCalculator::ApplyPowers(roster);
    // Team totals follow the card powers, so this comes after ApplyPowers. Lineups that were not
    // checked, or showed no difference, are left alone.
    for (const auto& lineup : lineups)
        if (teamPowers.contains(lineup->m_teamId)) lineup->RecalculateTeamPower();

    // First, so that a listener can tell that its view of a grid is stale.
    ++m_updateCount;
    SynergyUpdatedEvents.Raise();
    // The duration includes the time taken by the listeners just called.
    if (Tweaks().m_logUpdates && !roster.empty())
        LogUpdate(Engine::Time::RealtimeSinceStartup() - startTime, playerPowers, teamPowers);
}

void SynergyData::LogUpdate(double duration, const Powers& playerPowers, const Powers& teamPowers) {
    KW::CoreAnalytics::Log("synergy_updated",
                           {{"duration", static_cast<float>(duration)},
                            {"update_player_count", m_calculator.ReceiveCount()},
                            {"apply_player_count", m_calculator.ApplyCount()},
                            {"player_count", playerPowers.size()},
                            {"team_count", teamPowers.size()},
                            {"update_types", Engine::Join(m_updateTypes, ",")}},
                           KW::CoreAnalytics::ELASTICSEARCH);
    m_updateTypes.clear();
}

}  // namespace Brim
