/*
 * Adds a leaderboard, opponents, the player's own entry and fuel to an event. A read fills the
 * shared fields first, then the league's definition and the entry, whose fuel data is created to
 * fit that definition. The tier and fuel queries then combine the two.
 */
#include "game/playerdata/events/LeagueData.h"

#include "framework/core/ListExtensions.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/events/EventFuelData.h"

namespace Brim {

using KW::Server::GenericServerTransactionLogic;

void LeagueData::Score::Serialise(KW::DictSerialiser& serialiser) {
    EntrantScore::Serialise(serialiser);
    serialiser.Serialise("matches_played", m_matchesPlayed);
}

// The player's entry exists from the start, so the accessors can use it without a null check even
// before the first read.
LeagueData::LeagueData(UpdatedCallback onUpdated)
    : EventData(eType::LEAGUE, std::move(onUpdated)), m_playerEntrant(Engine::Make<Score>()) {}

void LeagueData::Serialise(KW::DictSerialiser& serialiser) {
    EventData::Serialise(serialiser);
    // The definition and the entry may be absent, and then the earlier ones stay. The definition
    // has to come first, because the fuel data of the entry is created from its fuel rule.
    if (serialiser.HasKey("definition")) serialiser.Serialise("definition", m_definition);
    if (serialiser.HasKey("player_entrant"))
        serialiser.Serialise("player_entrant", [this](KW::DictSerialiser& row) { SerialisePlayerEntrant(row); });
    serialiser.Serialise("scores", m_scores);
    serialiser.Serialise("num_entrants", m_numEntrants);

    KW::ListExtensions::SortAscending(m_scores, [](const auto& score) { return score->m_rank; });
    // A value of -1 marks a score or rank not yet recorded, so the first read counts as seen.
    // Later reads leave the old values until RecordScoreSeen is called.
    if (LastSeenScore == -1 || LastSeenRank == -1) RecordScoreSeen();
}

void LeagueData::SerialisePlayerEntrant(KW::DictSerialiser& serialiser) {
    m_playerEntrant->Serialise(serialiser);
    m_playerEntrant->m_fuelData = EventFuel::CreateData("fuel_data", m_definition.m_fuel, serialiser);
}

int LeagueData::GetPlayerRewardTier() const {
    if (!HasEntered()) return RankedRewardsDefinition::kNoTier;
    return m_definition.m_rewards.GetRewardTier(m_playerEntrant->m_rank, m_playerEntrant->m_score, false);
}

int LeagueData::GetRewardTierByRewardsDefinition(const RewardsDefinition* rewardsDefinition) const {
    // Pointers are compared, so an equal bundle from another definition does not match.
    for (const auto& tier : m_definition.m_rewards.m_tiers)
        if (tier.GetRewardsDefinition() == rewardsDefinition) return tier.Index;
    return RankedRewardsDefinition::kNoTier;
}

void LeagueData::RecordScoreSeen() {
    LastSeenScore = m_playerEntrant->m_score;
    LastSeenRank = m_playerEntrant->m_rank;
}

void LeagueData::SetLeagueOpponents(KW::DictSerialiser& serialiser) { serialiser.Serialise("opponents", m_opponents); }

EventFuel::eFuelState LeagueData::GetFuelState() const {
    // Tested first, since the entry object exists even for a player who has not entered.
    if (!HasEntered()) return EventFuel::eFuelState::NotEntered;
    const auto& fuel = m_playerEntrant->m_fuelData;
    return fuel ? fuel->GetFuelState(*this) : EventFuel::eFuelState::OutOfFuel;
}

int LeagueData::GetAvailableFuel() const {
    const auto& fuel = m_playerEntrant->m_fuelData;
    return HasEntered() && fuel ? fuel->GetAvailableFuel(*this) : 0;
}

EventFuel::eFuelType LeagueData::GetFuelType() const {
    return m_definition.m_fuel ? m_definition.m_fuel->FuelType() : EventFuel::eFuelType::NUM;
}

Engine::Ref<GenericServerTransactionLogic> LeagueData::CreateUpdateLogic() const {
    const EventParams::EventTypeDefinition* type = TypeDefinition();
    // If the game data lacks the type, a default-built definition supplies the name of the
    // request.
    return Engine::Make<GenericServerTransactionLogic>(
        type ? type->m_getDataLogic : EventParams::EventTypeDefinition().m_getDataLogic,
        Engine::Dictionary{{"league_id", Id()}}, GenericServerTransactionLogic::ORDER_DEPENDENT);
}

}  // namespace Brim
