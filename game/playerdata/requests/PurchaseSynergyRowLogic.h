#pragma once

#include "framework/server/TransactionLogic.h"

namespace Brim {

class BrimItem;

/// Buys a card's next row of synergy.
class PurchaseSynergyRowLogic : public KW::Server::TransactionLogic {
public:
    explicit PurchaseSynergyRowLogic(const BrimItem& card);

    std::string GetHandlerID() const override { return "purchaseSynergyRow"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace Brim
