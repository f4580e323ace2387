#pragma once

#include <string>
#include <vector>

#include "framework/server/TransactionLogic.h"

namespace Brim {

class MarketplaceItemData;
class MarketplaceOffer;

/// A request whose caller reads the reply. A timeout goes to the callback, with an empty reply.
class MarketplaceLookupLogic : public KW::Server::TransactionLogic {
public:
    KW::DictReader ResultData;

protected:
    MarketplaceLookupLogic() : TransactionLogic(HANDLE_TIMEOUTS) {}

private:
    bool HandleResponse(const std::string& json) override;
};

class GetMarketplaceExchangeRatesLogic : public MarketplaceLookupLogic {
public:
    std::string GetHandlerID() const override { return "getMpExchangeRates"; }
};

class GetMarketplaceQuickSellOffersLogic : public MarketplaceLookupLogic {
public:
    explicit GetMarketplaceQuickSellOffersLogic(std::vector<std::string> itemIds);
    std::string GetHandlerID() const override { return "getInstantSellOffers"; }

    const std::vector<std::string> ItemIds;
};

/// An order-dependent step of a purchase, sale or trade. The reply's texts are empty where it has none.
class MarketplaceDealLogic : public KW::Server::TransactionLogic {
public:
    const std::string& Status() const { return m_status; }
    const std::string& Error() const { return m_error; }

protected:
    MarketplaceDealLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    virtual void ReadReply(KW::DictReader& /*reply*/) {}

private:
    bool HandleResponse(const std::string& json) final;

    std::string m_status;
    std::string m_error;
};

class PurchaseListingLogic : public MarketplaceDealLogic {
public:
    explicit PurchaseListingLogic(Engine::Ref<MarketplaceItemData> listing);
    std::string GetHandlerID() const override { return "purchaseListing"; }

    const Engine::Ref<MarketplaceItemData> Listing;
};

class GetPurchaseStatusLogic : public PurchaseListingLogic {
public:
    GetPurchaseStatusLogic(Engine::Ref<MarketplaceItemData> listing, bool sendNotifications);
    std::string GetHandlerID() const override { return "getPurchaseStatus"; }
};

/// Marks the offer as pending when the server says that it is.
class AcceptQuickSellOffersLogic : public MarketplaceDealLogic {
public:
    explicit AcceptQuickSellOffersLogic(Engine::Ref<MarketplaceOffer> offer);
    std::string GetHandlerID() const override { return "acceptInstantSellOffers"; }

    const Engine::Ref<MarketplaceOffer> Offer;

private:
    void ReadReply(KW::DictReader& reply) override;
};

class GetQuickSellStatusLogic : public MarketplaceDealLogic {
public:
    GetQuickSellStatusLogic(Engine::Ref<MarketplaceOffer> offer, bool sendNotifications);
    std::string GetHandlerID() const override { return "getInstantSellStatus"; }

    const Engine::Ref<MarketplaceOffer> Offer;
};

/// Begins a purchase of listings with the player's own cards and credits. The later steps name it by its trade id.
class StartQuickTradeLogic : public MarketplaceDealLogic {
public:
    /// Throws without a listing.
    StartQuickTradeLogic(const std::vector<Engine::Ref<MarketplaceItemData>>& listings,
                         const std::vector<Engine::Ref<MarketplaceOffer>>& offers, int costCredits);
    std::string GetHandlerID() const override { return "startQuickTrade"; }

    const std::string& TradeId() const { return m_flowId; }

private:
    void ReadReply(KW::DictReader& reply) override;

    std::string m_flowId;
};

class GetQuickTradeStatusLogic : public MarketplaceDealLogic {
public:
    explicit GetQuickTradeStatusLogic(const std::string& flowId);
    std::string GetHandlerID() const override { return "getQuickTradeStatus"; }
};

class FinishQuickTradeLogic : public MarketplaceDealLogic {
public:
    explicit FinishQuickTradeLogic(const std::string& flowId);
    std::string GetHandlerID() const override { return "finishQuickTrade"; }
};

class CancelQuickTradeLogic : public MarketplaceDealLogic {
public:
    explicit CancelQuickTradeLogic(const std::string& flowId);
    std::string GetHandlerID() const override { return "cancelQuickTrade"; }
};

}  // namespace Brim
