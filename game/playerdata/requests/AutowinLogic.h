#pragma once

#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

class PlayerCampaignData;

/// Wins the campaign's next match without playing it.
class AutowinCampaignMatchLogic : public KW::Server::TransactionLogic {
public:
    explicit AutowinCampaignMatchLogic(const PlayerCampaignData& campaign);

    std::string GetHandlerID() const override { return "autowinMatch"; }

    RewardsDefinition Rewards;

private:
    bool HandleResponse(const std::string& json) override;
};

/// Buys a ticket for that. Its reply is run as a client command.
class BuyAutowinTicketLogic : public KW::Server::TransactionLogic {
public:
    BuyAutowinTicketLogic() : TransactionLogic(ORDER_DEPENDENT) {}

    std::string GetHandlerID() const override { return "buyAutowinTicket"; }
};

}  // namespace Brim
