/*
 * Maps the campaign's settings to the keys of its parameter entry. The top-level method handles
 * the fuel, autowin prices and switches, and the difficulty list brings in Difficulty::Serialise
 * for its elements.
 */
#include "game/config/modes/CampaignParams.h"

namespace Brim {

KW_REGISTER_PARAMS(CampaignParams);

// The keys are shorter than the members they fill: "team_power" is the recommended power and
// "target_score" a score delta. Renaming a member is free, but changing a key breaks the match
// with existing data.
void CampaignParams::Difficulty::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("target_score", m_targetScoreDelta);
    serialiser.Serialise("level_down_score", m_levelDownScoreDelta);
    serialiser.Serialise("progression", m_opponentProgression);
    serialiser.Serialise("team_power", m_recommendedTeamPower);
    serialiser.Serialise("rewards_id", m_levelUpRewardsId);
}

void CampaignParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("max_fuel", m_maxFuel);
    serialiser.Serialise("hours_per_fuel", m_hoursPerFuel);
    serialiser.Serialise("difficulty", m_difficulties);
    serialiser.Serialise("fuel_cost", m_fuelCost);
    serialiser.Serialise("buy_fuel_award_amount", m_buyFuelAwardAmount);
    serialiser.Serialise("autowin_cost", m_autowinCost);
    serialiser.Serialise("autowin_ticket_cost", m_autowinTicketCost);
    serialiser.Serialise("allow_purchasing_autowin_tickets", m_allowPurchasingAutowinTickets);
    serialiser.Serialise("show_all_playoff_modes", m_showAllPlayoffModes);
    serialiser.Serialise("allow_purchasing_arena_fuel", m_allowPurchasingArenaFuel);
    serialiser.Serialise("enable_quick_match", m_enableQuickMatch);
}

}  // namespace Brim
