/*
 * Fills in the data of the marketplace requests and reads their replies. Lookups keep the whole
 * reply in ResultData for the caller, while deals pull out the status and error and then let
 * ReadReply take what else a subclass needs. A quick trade runs in steps: the id that
 * StartQuickTradeLogic reads from its reply is what the status, finish and cancel requests have to
 * be given.
 */
#include "game/playerdata/marketplace/MarketplaceRequests.h"

#include "framework/core/Assert.h"
#include "framework/server/ServerController.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"

namespace Brim {

using Engine::Ref;

bool MarketplaceLookupLogic::HandleResponse(const std::string& json) {
    ResultData = KW::DictReader(json);
    return true;
}

GetMarketplaceQuickSellOffersLogic::GetMarketplaceQuickSellOffersLogic(std::vector<std::string> itemIds)
    : ItemIds(std::move(itemIds)) {
    m_data.Serialise("player_id", KW::Server::ServerController::Instance()->GetPlayerId());
    // The parameter has been moved from by now, so the ids are taken from the member.
    m_data.Serialise("item_ids", ItemIds);
}

bool MarketplaceDealLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("status", m_status);
    reply.Serialise("error", m_error);
    // The status has to be read by now, because AcceptQuickSellOffersLogic decides by Status() in
    // its ReadReply.
    ReadReply(reply);
    return true;
}

PurchaseListingLogic::PurchaseListingLogic(Ref<MarketplaceItemData> listing) : Listing(std::move(listing)) {
    m_data.Serialise("listing_id", Listing->m_listingId);
    m_data.Serialise("cost", Listing->m_cost);
    m_data.Serialise("singular", ClientLink::AttributionParams());
}

// The base constructor has already written the purchase's own fields, so a status check sends
// those and one more. The shared base also lets PlayerMarketplaceData handle both replies in one
// method.
GetPurchaseStatusLogic::GetPurchaseStatusLogic(Ref<MarketplaceItemData> listing, bool sendNotifications)
    : PurchaseListingLogic(std::move(listing)) {
    m_data.Serialise("send_notifications", sendNotifications);
}

AcceptQuickSellOffersLogic::AcceptQuickSellOffersLogic(Ref<MarketplaceOffer> offer) : Offer(std::move(offer)) {
    // Despite their names, each of these two holds a single id.
    m_data.Serialise("offer_ids", Engine::Value(Offer->OfferId()));
    m_data.Serialise("item_ids", Offer->ItemId);
    m_data.Serialise("zelk_to_usd", Offer->ZelkToUsdRate);
}

void AcceptQuickSellOffersLogic::ReadReply(KW::DictReader&) {
    if (Status() == "PENDING") Offer->SetPending();
}

GetQuickSellStatusLogic::GetQuickSellStatusLogic(Ref<MarketplaceOffer> offer, bool sendNotifications)
    : Offer(std::move(offer)) {
    // A missing id becomes an empty text, so that one test covers both cases.
    const std::string offerId = Offer->OfferId().value_or("");
    KW::Assert::Test(!offerId.empty(), "Offer ID is empty");
    m_data.Serialise("offer_id", offerId);
    m_data.Serialise("item_id", Offer->ItemId);
    m_data.Serialise("send_notifications", sendNotifications);
    m_data.Serialise("cost", Offer->Cost());
}

StartQuickTradeLogic::StartQuickTradeLogic(const MarketplaceListings& listings,
                                           const std::vector<Ref<MarketplaceOffer>>& offers, int costCredits) {
    const Engine::List listingIds;
    for (const auto& listing : listings) listingIds.Add(listing->m_listingId);
    const Engine::List offered;
    for (const auto& offer : offers)
        offered.Add(Engine::Dictionary{{"offer_id", offer->OfferId()}, {"item_id", offer->ItemId}});

    m_data.Serialise("listing_ids", listingIds);
    m_data.Serialise("offers", offered);
    // The rate of the first listing stands for the whole trade. Since at() checks the index, an
    // empty list throws std::out_of_range here.
    m_data.Serialise("zelk_to_usd", static_cast<double>(listings.at(0)->ZelkToUsdRate));
    m_data.Serialise("cost_credits", costCredits);
}

void StartQuickTradeLogic::ReadReply(KW::DictReader& reply) { reply.Serialise("flow_id", m_flowId); }

GetQuickTradeStatusLogic::GetQuickTradeStatusLogic(const std::string& flowId) { m_data.Serialise("flow_id", flowId); }

FinishQuickTradeLogic::FinishQuickTradeLogic(const std::string& flowId) {
    m_data.Serialise("flow_id", flowId);
    m_data.Serialise("singular", ClientLink::AttributionParams());
}

CancelQuickTradeLogic::CancelQuickTradeLogic(const std::string& flowId) { m_data.Serialise("flow_id", flowId); }

}  // namespace Brim
