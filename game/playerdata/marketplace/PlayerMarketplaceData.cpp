/*
 * Holds the marketplace state that the server pushes and drives purchases to their end. OnCreated
 * registers the handlers and starts a chain of refreshes, which RefreshListings and SetListings
 * keep going by planning the next round. A purchase goes from OnStartPurchase through
 * SubmitPurchaseStep to ProcessPurchaseResult, which plans another status request for as long as
 * the reply is PENDING. The request shares the listing object with the list it came from, so a
 * change of m_state shows in both.
 */
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using Engine::Ref;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::LocalScheduler;
using KW::Server::TransactionLogic;
using eState = MarketplaceItemData::eState;

constexpr std::size_t kLeastRecommendations = 3;
constexpr std::size_t kOffersToPreFetch = 10;
constexpr double kPurchasePollSeconds = 5;
constexpr double kHistoryFreshSeconds = 30;

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

bool IsScreenOpen(const std::string& screenName) {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    return screens && screens->IsScreenOnDirtyStack(screenName);
}

// The lineup being worked on takes precedence over the default one. Cards are matched by role
// here, whereas FindInRoster goes by position.
Ref<BrimPlayerItem> FindInLineup(const BrimItem& card, bool strongest) {
    const auto teamData = PlayerData::GetTeamData();
    Ref<TeamLineup> lineup = teamData->WorkingLineup;
    if (!lineup) lineup = teamData->FindOrCreateLineup("default", false, true);
    return strongest ? lineup->GetStrongestPlayerInRole(card.Role) : lineup->GetWeakestPlayerInRole(card.Role);
}

Ref<BrimPlayerItem> FindInRoster(const BrimItem& card, bool strongest) {
    Ref<BrimPlayerItem> best;
    for (const Ref<BrimPlayerItem>& owned : PlayerData::GetRoster()->Items()) {
        if (owned->m_position != card.m_position) continue;
        // The strict comparison lets the first card win a tie. Of powers 70, 85 and 85, the
        // strongest is the first 85 and the weakest the 70.
        if (!best || (strongest ? owned->TotalPower > best->TotalPower : owned->TotalPower < best->TotalPower))
            best = owned;
    }
    return best;
}

// A blueprint passes whatever its edition, another card only above edition 1, and m_isNAT rules
// out both.
bool CanQuickSell(const Ref<BrimItem>& item) {
    return !item->m_isNAT && (item->m_isBlueprint || item->m_playerEdition > 1);
}

}  // namespace

void PlayerMarketplaceData::OnCreated() {
    using Controller = KW::Server::ServerTransactionController;
    Controller::RegisterClientCommand("setMarketplaceListings", {this, &PlayerMarketplaceData::SetListings});
    Controller::RegisterClientCommand("setMarketplaceExchangeRates", {this, &PlayerMarketplaceData::SetExchangeRates});
    // Searches read their own replies instead.
    Controller::RegisterClientCommand("setFilteredMarketplaceListings", {this, [] {}});
    Controller::RegisterClientCommand("setPurchaseHistory", {this, &PlayerMarketplaceData::SetPurchaseHistory});
    Controller::RegisterClientCommand("setOfferData", {this, &PlayerMarketplaceData::SetOfferData});
    Controller::RegisterClientCommand("clearAllOfferData", {this, [this] { m_marketplaceOfferCache->Clear(); }});
    Controller::RegisterClientCommand("setMarketplaceHistory", {this, &PlayerMarketplaceData::SetMarketplaceHistory});
    Controller::RegisterClientCommand("clearMarketplaceHistory", {this, [this] { m_purchaseHistory.clear(); }});

    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceRecommendationInitialPollTime);
}

void PlayerMarketplaceData::OnDestroy() {
    m_marketplaceQueryCache->Destroy();
    m_marketplaceOfferCache->Destroy();
}

void PlayerMarketplaceData::SetListings(const std::string& json) {
    // Has to be noted before the merge, which fills the list.
    const bool isFirstBatch = m_listings.empty();
    const double arrival = Engine::Time::RealtimeSinceStartup();

    KW::DictReader reader(json);
    for (const auto& listing : MarketplaceItemData::ReadListings(reader)) {
        listing->m_ts = arrival;
        MergeListing(listing);
    }

    if (isFirstBatch) KW::ListExtensions::Reshuffle(m_listings);
    // Listings being bought come first, then the latest arrivals: a PURCHASING one from second 100
    // precedes an AVAILABLE one from second 250. A batch shares one arrival time, so the stable
    // sort keeps the shuffled order within it.
    std::ranges::stable_sort(m_listings, std::greater(), [](const auto& listing) {
        return std::pair(listing->m_state == eState::PURCHASING, listing->m_ts);
    });
    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceRecommendationRepeatPollTime);
}

void PlayerMarketplaceData::MergeListing(const Ref<MarketplaceItemData>& listing) {
    // An unknown listing is added in any case, but only an AVAILABLE one is replaced. Otherwise a
    // running purchase would go on updating an object that the list no longer holds.
    const auto held = std::ranges::find(m_listings, listing->m_listingId, &MarketplaceItemData::m_listingId);
    if (held == m_listings.end()) {
        m_listings.push_back(listing);
    } else if ((*held)->m_state == eState::AVAILABLE && !IsScreenOpen("EditTeamScreen")) {
        // The lineup editor's recommendations must not change under the player.
        *held = listing;
    }
}

void PlayerMarketplaceData::ScheduleRefresh(int seconds) {
    // Zero or less plans nothing, so the tweak parameters can switch the polling off.
    if (seconds > 0)
        LocalScheduler::Instance()->AddJob("refresh_listings", {}, Now() + seconds,
                                           {this, &PlayerMarketplaceData::RefreshListings});
}

Engine::Routine PlayerMarketplaceData::RefreshListings() {
    // Leaving here also skips the rescheduling, so the chain rests until SetListings starts it
    // again. Outside the frontend only the request is skipped, and the next round is still
    // planned.
    if (!MarketplaceParams::Instance()->m_enableMarketplaceRecommendations) co_return;
    if (ClientLink::IsInFrontend())
        Engine::Make<GenericServerTransactionLogic>("getMpRecommendations", TransactionLogic::HANDLE_TIMEOUTS)
            ->Submit();
    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceRecommendationRepeatPollTime);
}

// The first loop parts the listings into kinds that the player lacks and kinds already owned; the
// latter only fill up to kLeastRecommendations. With a limit of 5, two lacking kinds and four
// owned ones, the result is both lacking ones and the first owned one. A limit of zero yields
// nothing.
MarketplaceListings PlayerMarketplaceData::GetRecommendations(const MarketplaceListings& listings, int limit) {
    const auto roster = PlayerData::GetRoster();
    MarketplaceListings recommended;
    MarketplaceListings ownedKinds;
    for (const auto& listing : listings) {
        if (limit >= 0 && std::ssize(recommended) >= limit) break;
        // A listing being bought stays recommended, so it does not vanish while its purchase is
        // pending.
        const bool isOnSale = listing->m_state == eState::AVAILABLE || listing->m_state == eState::PURCHASING;
        if (!isOnSale || roster->FindItem(listing->m_itemId)) continue;

        const bool ownsKind = KW::ListExtensions::FirstOrDefault(roster->Items(), &BrimItem::m_defId,
                                                                 listing->m_item->m_defId) != nullptr;
        (ownsKind ? ownedKinds : recommended).push_back(listing);
    }
    for (const auto& listing : ownedKinds) {
        if (recommended.size() < kLeastRecommendations) recommended.push_back(listing);
    }
    return recommended;
}

MarketplaceListings PlayerMarketplaceData::AllListings() const {
    // The pushed listings go first, so GetMarketplaceListingById prefers them to search results
    // with the same id. Duplicates are not removed.
    MarketplaceListings listings = m_listings;
    for (const auto& query : m_marketplaceQueryCache->Queries())
        std::ranges::copy(query->Listings(), std::back_inserter(listings));
    return listings;
}

Ref<MarketplaceItemData> PlayerMarketplaceData::GetMarketplaceListingById(const std::string& listingId) const {
    return KW::ListExtensions::FirstOrDefault(AllListings(), &MarketplaceItemData::m_listingId, listingId);
}

Ref<BrimPlayerItem> PlayerMarketplaceData::GetMatchingCard(const MarketplaceItemData& listing) {
    const bool strongest = MarketplaceParams::Instance()->m_showHighestMatchingPlayer;
    // The search goes from the lineup to the whole roster, and ends with the listing's own
    // m_shadowPlayer when neither has a fitting card.
    if (const auto starter = FindInLineup(*listing.m_item, strongest)) return starter;
    if (const auto reserve = FindInRoster(*listing.m_item, strongest)) return reserve;
    return listing.m_shadowPlayer;
}

Ref<MarketplaceQuery> PlayerMarketplaceData::GetMarketplaceQuery(const MarketplaceQuery::FilterOptions& filters,
                                                                 const std::string& nameFilter, const std::string& sort,
                                                                 const std::optional<MarketplaceConfig>& config) {
    return m_marketplaceQueryCache->DoQuery(filters, nameFilter, sort, config);
}

void PlayerMarketplaceData::OnStartPurchase(const Ref<MarketplaceItemData>& listing) {
    // Set before the request goes out: from now on MergeListing does not replace this object and
    // RefreshListingCosts leaves its price alone.
    listing->m_state = eState::PURCHASING;
    SubmitPurchaseStep(Engine::Make<PurchaseListingLogic>(listing));
}

void PlayerMarketplaceData::SubmitPurchaseStep(const Ref<PurchaseListingLogic>& logic) {
    // The callback holds a reference to the request, because it reads the status, error and
    // listing from it once the reply is in.
    logic->Submit({this, [this, logic] { ProcessPurchaseResult(*logic); }});
}

void PlayerMarketplaceData::ProcessPurchaseResult(const PurchaseListingLogic& logic) {
    using eResult = ClientLink::ePurchaseWaitResult;
    const Ref<MarketplaceItemData>& listing = logic.Listing;
    const std::string& status = logic.Status();
    const auto endPurchase = [&](eState state, eResult result) {
        listing->m_state = state;
        // The id is passed by reference from the listing itself. That holds while the searches
        // drop their references, because logic.Listing keeps the object alive.
        if (state != eState::FAILED) ForgetListing(listing->m_listingId);
        ClientLink::Get().marketplacePurchaseEnded.Raise(result, listing->m_itemId);
    };

    if (status == "PENDING") {
        // The listing id in the job's name gives each purchase a job of its own. A PENDING reply
        // at time 1000 plans the next request for 1005, whose reply comes back to this method.
        LocalScheduler::Instance()->AddJob("marketplace:process_purchase_result:" + listing->m_listingId, listing,
                                           Now() + kPurchasePollSeconds,
                                           {this, &PlayerMarketplaceData::GetPurchaseStatus});
    } else if (status == "PURCHASED") {
        endPurchase(eState::PURCHASED, eResult::Success);
    } else if (status == "NONE" || status == "UNAVAILABLE") {
        endPurchase(eState::UNAVAILABLE, eResult::NotAvailable);
    } else if (status == "FAILED") {
        endPurchase(eState::FAILED, eResult::Failed);
    } else if (status == "EXCHANGE_RATE_CHANGED") {
        // The listing is for sale again, so marketplacePurchaseEnded is not raised, and
        // RefreshListingCosts can price it anew before another try.
        listing->m_state = eState::AVAILABLE;
    }
    OnPurchasedListingUpdated.Raise(listing, status, logic.Error());
}

// The arguments are taken by value because the coroutine suspends: references could dangle by the
// time it resumes. The wait can stretch the time between two polls.
Engine::Routine PlayerMarketplaceData::GetPurchaseStatus(std::string /*jobId*/, Engine::Value listing) {
    co_await ClientLink::WaitForFrontend();
    SendGetPurchaseStatus(listing.AsRef<MarketplaceItemData>());
}

void PlayerMarketplaceData::SendGetPurchaseStatus(const Ref<MarketplaceItemData>& listing) {
    const bool sendNotifications = !IsScreenOpen("MarketplacePurchaseDialog");
    SubmitPurchaseStep(Engine::Make<GetPurchaseStatusLogic>(listing, sendNotifications));
}

void PlayerMarketplaceData::ForgetListing(const std::string& listingId) {
    // m_listings keeps its entry, which GetRecommendations passes over once the state is neither
    // AVAILABLE nor PURCHASING.
    for (const auto& query : m_marketplaceQueryCache->Queries()) query->RemoveListing(listingId);
}

void PlayerMarketplaceData::OnNewMpNotification(const std::string& listingId, const std::string& status) {
    const auto listing = KW::ListExtensions::FirstOrDefault(m_listings, &MarketplaceItemData::m_listingId, listingId);
    if (!listing) return;
    listing->m_state = status == "PurchaseSucceeded" ? eState::PURCHASED : eState::FAILED;
    OnListingComplete.Raise(listing);
}

void PlayerMarketplaceData::SetExchangeRates(const std::string& json) {
    KW::DictReader reader(json);
    // Nothing is repriced here; that takes a call to RefreshListingCosts.
    m_exchangeRates.Serialise(reader);
}

void PlayerMarketplaceData::RefreshListingCosts() {
    for (const auto& listing : AllListings()) {
        // A listing being bought has to keep its cost, because each status request sends m_cost
        // again.
        if (listing->m_state == eState::AVAILABLE)
            listing->RefreshCost(m_exchangeRates.ZelkToUsdAsk(), m_exchangeRates.UsdToCredits());
    }
}

void PlayerMarketplaceData::SetPurchaseHistory(const std::string& json) {
    KW::DictReader(json).Serialise("purchase_history", m_purchaseHistory);
}

void PlayerMarketplaceData::SetMarketplaceHistory(const std::string& json) {
    KW::DictReader reader(json);
    for (const auto& entry : reader.Read<History>("history")) {
        // With ids 1 and 2 held, a push of 2 and 3 replaces 2 and adds 3. The lookup is repeated
        // for each entry, as push_back can invalidate the iterator.
        const auto held = std::ranges::find(m_purchaseHistory, entry->m_id, &MarketplaceTransactionHistory::m_id);
        if (held == m_purchaseHistory.end()) {
            m_purchaseHistory.push_back(entry);
        } else {
            *held = entry;
        }
    }
    reader.Serialise("expire_ts", m_transactionHistoryExpireTS);
    // Newest first. Replaced entries keep their old place and new ones go to the end, so the order
    // has to be restored after each merge.
    std::ranges::stable_sort(m_purchaseHistory, std::greater(), &MarketplaceTransactionHistory::m_ts);
}

bool PlayerMarketplaceData::IsTransactionHistoryValid() const { return Now() < m_transactionHistoryExpireTS; }

void PlayerMarketplaceData::GetTransactionHistory(const Engine::Callback<History>& callback) {
    if (IsTransactionHistoryValid()) {
        callback(m_purchaseHistory);
        return;
    }
    const auto request =
        Engine::Make<GenericServerTransactionLogic>("getMarketplaceHistory", TransactionLogic::ORDER_DEPENDENT);
    request->Submit({this, [this, request, callback] {
                         KW::DictReader reply(request->GetResult().value_or(Engine::Dictionary()));
                         // A reply without expire_ts that arrives at time 1000 makes the history
                         // valid until 1030.
                         m_transactionHistoryExpireTS = reply.Read("expire_ts", Now() + kHistoryFreshSeconds);
                         reply.Serialise("history", m_purchaseHistory);
                         callback(m_purchaseHistory);
                     }});
}

void PlayerMarketplaceData::SetOfferData(const std::string& json) {
    KW::DictReader reader(json);
    m_marketplaceOfferCache->UpdateOffer(reader);
}

void PlayerMarketplaceData::PreFetchOffers() {
    if (std::exchange(m_offersPreFetched, true)) return;

    std::vector<Ref<BrimItem>> items;
    std::ranges::copy_if(PlayerData::GetRoster()->Items(), std::back_inserter(items), CanQuickSell);
    std::ranges::copy_if(PlayerData::GetBlueprints()->Items(), std::back_inserter(items), CanQuickSell);
    // Blueprints come after the roster's cards, so without shuffling before the cut they would be
    // left out whenever the roster alone supplies ten.
    KW::ListExtensions::Reshuffle(items);
    // Taking the smaller size keeps resize from padding the list with empty references: 4 cards
    // stay 4, and 37 become 10.
    items.resize(std::min(items.size(), kOffersToPreFetch));
    m_marketplaceOfferCache->PreFetchOffers(items);
}

}  // namespace Brim
