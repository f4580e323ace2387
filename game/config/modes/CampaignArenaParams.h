#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The arenas in which a campaign season can be played.
class CampaignArenaParams : public KW::GameParams<CampaignArenaParams> {
public:
    struct ArenaDefinition {
        ENGINE_ENUM(eType, playoffs, campaign);

        void Serialise(KW::DictSerialiser& serialiser);

        /// Appends the currencies of both prices that the list lacks.
        void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;
        /// The power to show for a rival club. Arenas do not rate clubs, so it is 0.
        int GetTeamPower(BrimStructure::eTeam /*club*/) const { return 0; }

        std::string m_id;
        eType m_type = eType::playoffs;
        int m_teamPower = 0;  ///< The arena is locked to weaker lineups.
        int m_level = 0;
        ResourceCollection m_cost;
        ResourceCollection m_ticketCost;  ///< Is the price whenever it holds any amount.
        RewardsDefinition m_completionRewards;
        RewardsDefinition m_replayRewards;
        int m_priority = 0;
        int m_repeatPriority = 0;  ///< Once the arena is completed.
    };

    CampaignArenaParams() : GameParams("campaign_arenas") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// A campaign arena before a program's. An unknown id fails an assertion and gives null.
    const ArenaDefinition* GetArenaDefinition(std::string_view id) const;
    /// Null when there is none.
    const ArenaDefinition* FindProgramArena(std::string_view id) const;

    std::vector<ArenaDefinition> m_arenas;
    std::vector<ArenaDefinition> m_programArenas;
};

}  // namespace Brim
