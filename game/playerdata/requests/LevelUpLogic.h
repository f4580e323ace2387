#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Asks to leave `level` for the next. The new level comes as a client command.
class LevelUpPlayerLogic : public KW::Server::TransactionLogic {
public:
    LevelUpPlayerLogic(int level, int amount);

    std::string GetHandlerID() const override { return "levelUpPlayer"; }

    /// "SUCCESS", or why the server declined.
    std::string Status;

private:
    void Apply() override;
    bool HandleResponse(const std::string& json) override;

    int m_level;
};

/// The same, for a developer: the server lets it through whatever the player's experience.
class DebugLevelUpPlayerLogic : public LevelUpPlayerLogic {
public:
    using LevelUpPlayerLogic::LevelUpPlayerLogic;

    std::string GetHandlerID() const override { return "debugLevelUpPlayer"; }
};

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
