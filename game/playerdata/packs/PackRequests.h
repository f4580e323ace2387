#pragma once

#include <string>
#include <vector>

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

class PackData;

ENGINE_ENUM(eBuyPackStatus, INVALID, SUCCESS, SOLD_OUT);

/// Buys a pack of the shop. Nothing changes until the reply's commands arrive.
class BuyPackLogic : public KW::Server::TransactionLogic {
public:
    explicit BuyPackLogic(const PackData& pack);
    std::string GetHandlerID() const override { return "buyPack"; }

    eBuyPackStatus m_status = eBuyPackStatus::INVALID;
    RewardsDefinition m_rewards;

private:
    bool HandleResponse(const std::string& json) override;
};

class BuyTutorialPackLogic : public BuyPackLogic {
public:
    using BuyPackLogic::BuyPackLogic;
    std::string GetHandlerID() const override { return "buyTutorialPack"; }
};

class ClaimRewardPackLogic : public BuyPackLogic {
public:
    using BuyPackLogic::BuyPackLogic;
    std::string GetHandlerID() const override { return "claimRewardedPack"; }
};

}  // namespace Brim
