#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Chooses the player's club, which the team and the campaign take at once.
class SetPlayerAffiliationLogic : public KW::Server::TransactionLogic {
public:
    SetPlayerAffiliationLogic(BrimStructure::eTeam team, bool isAffiliated);

    std::string GetHandlerID() const override { return "setPlayerAffiliation"; }
    const RewardsDefinition& GetRewards() const { return m_rewards; }

private:
    void Apply() override;
    bool HandleResponse(const std::string& json) override;

    BrimStructure::eTeam m_team;
    RewardsDefinition m_rewards;
};

}  // namespace Brim
