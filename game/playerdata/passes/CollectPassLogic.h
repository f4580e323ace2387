#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Collects all that a pass has waiting. The collected tiers follow as a client command.
class CollectPassLogic : public KW::Server::TransactionLogic {
public:
    RewardsDefinition Rewards;

protected:
    CollectPassLogic();

private:
    bool HandleResponse(const std::string& json) override;
};

class CollectSeasonalRewardsLogic : public CollectPassLogic {
public:
    std::string GetHandlerID() const override { return "collectSeasonalRewards"; }
};

class CollectFtuePassRewardLogic : public CollectPassLogic {
public:
    std::string GetHandlerID() const override { return "collectFtuePassReward"; }
};

}  // namespace Brim
