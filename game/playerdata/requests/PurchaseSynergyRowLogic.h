#pragma once

#include "framework/server/TransactionLogic.h"

namespace Brim {

class BrimItem;

/// Buys a card's next row of synergy.
class PurchaseSynergyRowLogic : public KW::Server::TransactionLogic {
public:
    explicit PurchaseSynergyRowLogic(const BrimItem& card);

    std::string GetHandlerID() const override { return "purchaseSynergyRow"; }

    /// Whether the server sold the row; it refuses one that the card cannot have, or that was bought meanwhile.
    bool IsBought() const { return m_status == "SUCCESS"; }

private:
    bool HandleResponse(const std::string& json) override;

    std::string m_status;
};

}  // namespace Brim
