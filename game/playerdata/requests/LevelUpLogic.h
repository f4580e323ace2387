#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Collects rewards of the XP road.
class LevelUpXPRoadLogic : public KW::Server::TransactionLogic {
public:
    LevelUpXPRoadLogic(int amount, int rewardIndex, int rewardsToCollect, int dataVersion);

    std::string GetHandlerID() const override { return "levelUpXPRoad"; }

    RewardsDefinition Rewards;

private:
    bool HandleResponse(const std::string& json) override;
};

}  // namespace Brim
