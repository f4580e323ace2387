// The exchange store, whose offers are the "exchange_offers" of the "shop" entry, and the chained offers, each of which
// runs for its "repeat_days" and starts again at the next log-in.

#include <cmath>

#include "engine/core/Format.h"
#include "localserver/features/Shop.h"

#include "localserver/Feature.h"
#include "localserver/features/Greetings.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

/// The store is open for good, and is shown a window that is long enough to outlast any session.
constexpr double kStoreWindowSeconds = 28 * kSecondsPerDay;

/// How many of each exchange offer the player has bought, by offer id.
Dictionary ExchangePurchases(Request& request) { return request.Player().Document("exchange_store"); }

Dictionary ExchangeOffer(Request& request, const std::string& id, const Value& definition) {
    const double finishTs = request.Now() + kStoreWindowSeconds;
    const List availability;
    availability.Add(Dictionary{{"type", "active"}, {"finish_ts", finishTs}});
    const Dictionary offer = definition.AsDictionary().Copy();
    offer.Set("id", id);
    offer.Set("finish_ts", finishTs);
    offer.Set("availability", availability);
    offer.Set("purchased", ExchangePurchases(request).Get(id).ToInt());
    return offer;
}

void SendExchangeStore(Request& request) {
    const List offers;
    for (const auto& [id, definition] : request.Params("shop").At("exchange_offers").AsDictionary())
        offers.Add(ExchangeOffer(request, id, definition));
    request.Command("setExchangeStore", {{"offers", offers}});
}

/// An offer of the exchange store, for its price, as many times as it allows.
void BuyExchangeStoreOffer(Request& request) {
    const std::string id = request.Text("offer_id");
    const Dictionary definitions = request.Params("shop").At("exchange_offers").AsDictionary();
    if (!definitions.Has(id)) Reject("There is no exchange offer " + id);
    KW::DictReader offer(definitions.At(id));
    const int purchased = ExchangePurchases(request).Get(id).ToInt();
    const int maxPurchases = offer.GetValue("max_purchases").ToInt();
    if (maxPurchases > 0 && purchased >= maxPurchases) return request.Reply({{"status", "sold_out"}});

    Wallet(request).Spend(offer.Read<ResourceCollection>("cost"), id, "invalid");
    RewardsDefinition granted = Grant(request, offer.Read<RewardsDefinition>("rewards"));
    ExchangePurchases(request).Set(id, purchased + 1);
    request.Command("setExchangeStore", {{"offers", List{ExchangeOffer(request, id, definitions.At(id))}}});
    request.Reply({{"status", "success"}, {"rewards", ToDictionary(granted)}});
}

/// The run of the chain that is under way. A new one starts from the first node.
Dictionary CurrentRun(Request& request, const std::string& chainId, const Dictionary& chain) {
    const Dictionary run = DictionaryIn(request.Player().Document("chained_offers"), chainId);
    if (request.Now() < run.Get("finish_ts").ToDouble()) return run;

    // The client shows a run only after its start, and its clock may be a little behind.
    const double startTs = std::floor(request.Now()) - 60;
    run.Set("id", chainId);
    run.Set("schedule_id", Engine::Format("{0}_{1}", chainId, static_cast<std::int64_t>(startTs)));
    run.Set("start_ts", startTs);
    run.Set("finish_ts", startTs + chain.At("repeat_days").ToDouble() * kSecondsPerDay);
    run.Set("current_index", 0);
    run.Set("gamehub_priority", chain.Get("gamehub_priority").ToInt());
    return run;
}

void SendChainedOffers(Request& request) {
    const List runs;
    if (RunsChainedOffers(request))
        for (const auto& [id, chain] : request.Params("chained_offers").At("offers").AsDictionary())
            runs.Add(CurrentRun(request, id, chain.AsDictionary()));
    request.Command("setPlayerChainedOfferData", {{"active_offers", runs}});
}

/// Sells the node that the run has come to, unless it is sold for real money, and moves the run on. A run that has
/// ended, a node that is not the one on sale, or a price that the player cannot pay is answered with a reason rather
/// than refused, since the client may simply be behind; the node then stays on sale.
void BuyChainedOffer(Request& request) {
    const std::string chainId = request.Text("chain_id");
    const Dictionary chains = request.Params("chained_offers").At("offers").AsDictionary();
    if (!chains.Has(chainId)) Reject("There is no chained offer " + chainId);
    const Dictionary chain = chains.At(chainId).AsDictionary();
    const Dictionary run = CurrentRun(request, chainId, chain);
    const int index = run.Get("current_index").ToInt();
    const List& nodes = chain.At("offers").AsList();
    if (run.At("schedule_id") != request.Field<std::string>("schedule_id") || index != request.Field<int>("index") ||
        index >= nodes.Count())
        return request.Reply({{"result", "FAIL"}, {"error_message", "TEXT_OfferExpired"}});

    KW::DictReader node(nodes.At(index));
    if (node.GetValue("purchase_type") == "iap") Reject("The node is sold for real money");
    if (node.GetValue("purchase_type") == "currency") {
        const auto cost = node.Read<ResourceCollection>("cost");
        Wallet wallet(request);
        if (!wallet.CanAfford(cost))
            return request.Reply({{"result", "FAIL"}, {"error_message", "TEXT_CantAffordPackTitle"}});
        wallet.Spend(cost, chainId);
    }
    RewardsDefinition granted = Grant(request, node.Read<RewardsDefinition>("rewards"));
    AdvanceChainedOffer(request, chainId, run.At("schedule_id").AsText(), index);
    request.Reply({{"result", "SUCCESS"}, {"rewards", ToDictionary(granted)}});
}

/// An item of the shop that is sold for another currency, at the price that the server knows.
void BuyShopItem(Request& request) {
    const std::string productId = request.Text("product_id");
    for (const auto& [key, value] : request.Params("shop").At("items").AsDictionary()) {
        KW::DictReader item(value);
        if (item.GetValue("product_id") != productId || item.GetValue("purchase_type") != "currency") continue;
        Wallet(request).Spend(item.Read<ResourceCollection>("cost"), productId);
        RewardsDefinition granted = Grant(request, item.Read<RewardsDefinition>("rewards"));
        return request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(granted)}});
    }
    Reject("No shop item " + productId + " is sold for a currency");
}

const Feature kShop = Feature("shop")
                          .OnLogin(SendExchangeStore)
                          .OnLogin(SendChainedOffers)
                          .Handle("buyShopItem", BuyShopItem)
                          .Handle("buyChainedOffer", BuyChainedOffer)
                          .Handle("buyExchangeStoreOffer", BuyExchangeStoreOffer);

}  // namespace

bool AdvanceChainedOffer(Request& request, const std::string& chainId, const std::string& scheduleId, int index) {
    const Dictionary chains = request.Params("chained_offers").At("offers").AsDictionary();
    if (!chains.Has(chainId)) return false;
    const Dictionary run = CurrentRun(request, chainId, chains.At(chainId).AsDictionary());
    if (run.At("schedule_id") != scheduleId || run.Get("current_index").ToInt() != index) return false;
    run.Set("current_index", index + 1);
    request.Player().Document("chained_offers").Set(chainId, run);
    SendChainedOffers(request);
    return true;
}

}  // namespace Brim::LocalServer
