#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Accepts the move to the campaign's next difficulty, as the campaign stands when the request is made.
class LevelUpCampaignLogic : public KW::Server::TransactionLogic {
public:
    LevelUpCampaignLogic();

    std::string GetHandlerID() const override { return "levelUpCampaign"; }
    const RewardsDefinition& Rewards() const { return m_rewards; }

private:
    bool HandleResponse(const std::string& json) override;

    RewardsDefinition m_rewards;
};

}  // namespace Brim
