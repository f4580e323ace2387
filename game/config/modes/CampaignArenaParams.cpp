/*
 * Reads and writes the arenas of a campaign season, kept in two lists that share one definition
 * type. A lookup by id goes through GetArenaDefinition, which tries m_arenas and falls back on
 * FindProgramArena for the other list. The pointers handed out point into those vectors, so
 * changing a list can invalidate them.
 */
#include "game/config/modes/CampaignArenaParams.h"

#include "framework/core/Assert.h"
#include "framework/core/ListExtensions.h"

namespace Brim {

KW_REGISTER_PARAMS(CampaignArenaParams);

void CampaignArenaParams::ArenaDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("team_power", m_teamPower);
    serialiser.Serialise("level", m_level);
    serialiser.Serialise("cost", m_cost);
    serialiser.Serialise("ticket_cost", m_ticketCost);
    serialiser.Serialise("completion_rewards", m_completionRewards);
    serialiser.Serialise("replay_rewards", m_replayRewards);
    serialiser.Serialise("priority", m_priority);
    serialiser.Serialise("repeat_priority", m_repeatPriority);
}

void CampaignArenaParams::ArenaDefinition::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    m_cost.AddTypesTo(resourceTypes);
    m_ticketCost.AddTypesTo(resourceTypes);
}

void CampaignArenaParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.SerialiseAsDict("arenas", "id", m_arenas);
    serialiser.SerialiseAsDict("program_arenas", "id", m_programArenas);
}

const CampaignArenaParams::ArenaDefinition* CampaignArenaParams::GetArenaDefinition(std::string_view id) const {
    const ArenaDefinition* arena = KW::ListExtensions::FindBy(m_arenas, &ArenaDefinition::m_id, id);
    // An id that is in both lists gives the entry from m_arenas, since this search runs only when
    // the first finds nothing.
    if (!arena) arena = FindProgramArena(id);
    KW::Assert::TestFormat(arena != nullptr, "Failed to find arena definition for {0}", id);
    return arena;
}

// Searches the program list alone and asserts nothing, so it suits a caller for whom a missing id
// is normal.
const CampaignArenaParams::ArenaDefinition* CampaignArenaParams::FindProgramArena(std::string_view id) const {
    return KW::ListExtensions::FindBy(m_programArenas, &ArenaDefinition::m_id, id);
}

}  // namespace Brim
