#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// The campaign's fuel, prices and difficulty ladder, and the switches of the solo mode screens.
class CampaignParams : public KW::GameParams<CampaignParams> {
public:
    /// One rung of the ladder.
    struct Difficulty {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_targetScoreDelta = 100;
        int m_levelDownScoreDelta = 50;
        int m_opponentProgression = 0;
        int m_recommendedTeamPower = 0;
        std::string m_levelUpRewardsId = "campaign_levelup_";  ///< The named bundle for reaching this rung.
    };

    CampaignParams() : GameParams("campaign") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    int m_maxFuel = 5;
    float m_hoursPerFuel = 4;
    std::vector<Difficulty> m_difficulties;
    ResourceCollection m_fuelCost;
    int m_buyFuelAwardAmount = 4;
    ResourceCollection m_autowinCost;
    ResourceCollection m_autowinTicketCost;
    bool m_allowPurchasingAutowinTickets = true;
    bool m_showAllPlayoffModes = true;  ///< The arenas beyond the first unfinished campaign are listed, as locked.
    bool m_allowPurchasingArenaFuel = true;
    bool m_enableQuickMatch = true;  ///< The solo mode on offer is quick match rather than the campaign.
};

}  // namespace Brim
