// Real-money purchases, from both sides: a store that takes no money and signs receipts, and the game server that
// checks them.

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Packs.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Shop.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {
namespace {

struct Product {
    double price = 0;  ///< Dollars.
    RewardsDefinition rewards;
    std::string packDefId;  ///< For a pack of the shop.
    std::string name;       ///< What the store calls it: the pack that it sells, or else its own id.
};

/// A real-money item of the shop, or a pack that names the product.
std::optional<Product> FindProduct(const Request& request, const std::string& id) {
    for (const auto& [key, value] : request.Params("shop").At("items").AsDictionary()) {
        KW::DictReader item(value);
        if (item.GetValue("product_id") == id && item.GetValue("purchase_type") == "iap")
            return Product{item.Read<double>("ref_price"), item.Read<RewardsDefinition>("rewards"), "", id};
    }
    for (const auto& [defId, value] : request.Params("packs").At("catalogue").AsDictionary()) {
        KW::DictReader pack(value);
        if (pack.GetValue("iap_product_id") != id) continue;
        if (IsPowerPass(value.AsDictionary()))
            return Product{
                pack.Read<double>("ref_price"), {.m_items = {{.m_type = RewardItem::eType::power_pass}}}, "", defId};
        const RewardItem item{.m_type = RewardItem::eType::pack, .m_num = 1, .m_id = defId};
        return Product{pack.Read<double>("ref_price"), {.m_items = {item}}, defId, defId};
    }
    return std::nullopt;
}

/// With a key that is made at the first sale and never leaves the server.
std::string Sign(Request& request, const std::string& purchaseData) {
    const Dictionary store = request.Shared().Document("store");
    if (!store.Has("key")) store.Set("key", Engine::ToHex(Engine::RandomBytes(32)));
    return Engine::ToBase64(Engine::Hmac(Engine::eHash::SHA256, store.At("key").AsText(), purchaseData));
}

// The store.

/// The player signed in on the device, whom the store knows as a platform's store knows its user: nobody else is
/// shown his purchases or charged in his name.
std::string Customer(Request& request) {
    const auto playerId = request.Field<std::string>("player_id", "");
    request.Server().credentials.Verify(playerId, request.Field<std::string>("authtoken", ""));
    request.SetPlayer(playerId);
    return playerId;
}

/// The devices on which one customer may have purchases waiting at once, and the longest name of a device.
constexpr int kMostDevices = 8;
constexpr size_t kLongestAccount = 128;
/// Far above what the game writes: the product's id and the data of the offer that sells it.
constexpr size_t kLongestPayload = 4096;

/// The customer's unconfirmed purchases, by device and then by product. They are the customer's own, so nobody fills
/// a document that others share by naming devices.
Dictionary PendingByDevice(Request& request) { return request.Player().Document("store_pending"); }

std::string DeviceOf(const Request& request) {
    const std::string account = request.Text("account");
    if (account.size() > kLongestAccount)
        Reject("The account is longer than " + std::to_string(kLongestAccount) + " bytes");
    return account;
}

/// Purchases that were pending for the device before they were kept by customer; they name their buyer.
Dictionary EarlierPendingPurchases(Request& request) { return request.Shared().Document("store:" + DeviceOf(request)); }

/// The customer's unconfirmed purchases made on the device, by product.
Dictionary PendingPurchases(Request& request) {
    const Dictionary byDevice = PendingByDevice(request);
    const std::string device = DeviceOf(request);
    if (!byDevice.Has(device)) return {};
    return byDevice.At(device).AsDictionary();
}

/// A purchase of this customer's: one that names nobody was made before purchases named their buyer.
bool IsCustomers(const Value& purchase, const std::string& customer) {
    const Value& buyer = purchase.AsDictionary().Get("player_id");
    return buyer.IsNull() || buyer == Value(customer);
}

/// "gems_small" is sold as "Gems Small".
std::string TitleOf(const std::string& id) {
    std::vector<std::string> words = Engine::SplitNonEmpty(id, "_");
    for (std::string& word : words) word.replace(0, 1, Engine::ToUpper(word.substr(0, 1)));
    return Engine::Join(words, " ");
}

/// One without a price is not for sale.
Dictionary Listing(const Request& request, const std::string& id) {
    const std::optional<Product> product = FindProduct(request, id);
    if (!product) return {{"id", id}};
    return {
        {"id", id}, {"title", TitleOf(product->name)}, {"description", "A test purchase"}, {"price", product->price}};
}

Dictionary ListProducts(Request& request) {
    const List products;
    for (const std::string& id : request.Field<std::vector<std::string>>("ids")) products.Add(Listing(request, id));
    const std::string customer = Customer(request);
    const List pending;
    for (const Dictionary& purchases : {PendingPurchases(request), EarlierPendingPurchases(request)})
        for (const auto& [id, purchase] : purchases)
            if (IsCustomers(purchase, customer)) pending.Add(purchase);
    return {{"products", products}, {"pending", pending}};
}

Dictionary Sell(Request& request) {
    const std::string customer = Customer(request);
    const std::string id = request.Text("id");
    const std::string developerPayload = request.Text("payload");
    if (developerPayload.size() > kLongestPayload)
        Reject("The payload is longer than " + std::to_string(kLongestPayload) + " bytes");
    if (!FindProduct(request, id)) return {{"failure", "ProductUnavailable"}};
    if (PendingPurchases(request).Has(id) || EarlierPendingPurchases(request).Has(id))
        return {{"failure", "ExistingPurchasePending"}};
    const Dictionary byDevice = PendingByDevice(request);
    // A purchase waits only until the device confirms it; more devices than this at once are not a player's own.
    if (!byDevice.Has(DeviceOf(request)) && byDevice.Count() >= kMostDevices)
        return {{"failure", "PurchasingUnavailable"}};

    const std::string orderId = Engine::ToHex(Engine::RandomBytes(12));
    const std::string data = Engine::Json::Write(Dictionary{{"order_id", orderId},
                                                            {"product_id", id},
                                                            {"ts", request.Now()},
                                                            {"payload", developerPayload},
                                                            {"player_id", customer}});
    const std::string payload = Engine::Json::Write(Dictionary{{"json", data}, {"signature", Sign(request, data)}});
    const Dictionary purchase = Listing(request, id);
    purchase.Set("transaction_id", orderId);
    purchase.Set("player_id", customer);
    purchase.Set("receipt", Engine::Json::Write(Dictionary{{"Store", "Sandbox"}, {"Payload", payload}}));
    const Dictionary pending = PendingPurchases(request);
    pending.Set(id, purchase);
    byDevice.Set(DeviceOf(request), pending);
    return purchase;
}

Dictionary Confirm(Request& request) {
    const std::string customer = Customer(request);
    const Dictionary byDevice = PendingByDevice(request);
    for (const Dictionary& pending : {PendingPurchases(request), EarlierPendingPurchases(request)})
        for (const auto& [id, purchase] : pending.Copy())
            if (purchase.AsDictionary().At("transaction_id") == request.Text("transaction_id") &&
                IsCustomers(purchase, customer))
                pending.Remove(id);
    if (byDevice.Has(DeviceOf(request)) && byDevice.At(DeviceOf(request)).AsDictionary().IsEmpty())
        byDevice.Remove(DeviceOf(request));
    return {};
}

Feature::Page StorePage(Dictionary (*answer)(Request&)) {
    return [answer](Backend& backend, const HttpRequest& http) {
        Request request(backend, http.path, ParseObject(http.body));
        const std::string body = Engine::Json::Write(answer(request));
        request.Commit();
        return HttpResponse{OK, body};
    };
}

// The game server.

void StartPurchase(Request& request) {
    const std::optional<Product> product = FindProduct(request, request.Text("product_id"));
    if (request.Params("shop").Get("enable_iaps") == false || !product)
        return request.Reply({{"result", "FAIL"}, {"error_message", "TEXT_StoreInactive"}});
    if (!product->packDefId.empty() && !CanBuyPackAgain(request, product->packDefId))
        return request.Reply({{"result", "FAIL"}, {"error_message", "TEXT_PackSoldOut"}});
    if (product->rewards.ContainsItemType(RewardItem::eType::power_pass) && HasPowerPass(request))
        return request.Reply({{"result", "FAIL"}, {"error_message", "TEXT_PowerPassOwned"}});
    request.Reply({{"result", "SUCCESS"}});
}

/// A node of a chained offer that was paid for in the store moves its run on, as one paid in game currency does. The
/// client says which node it bought; only a node that the store's signed product pays for is moved on.
void MoveChainOn(Request& request, const std::string& signedProductId) {
    const Dictionary bought = request.Field<Dictionary>("product_data", {});
    if (bought.Get("type") != "offer_node") return;
    const std::string chainId = bought.Get("chain_id").ToString();
    const Value& chain = request.Params("chained_offers").At("offers").AsDictionary().Get(chainId);
    const int index = bought.Get("index").ToInt();
    if (chain.Kind() != Value::eKind::Dictionary) return;
    const List& nodes = chain.AsDictionary().At("offers").AsList();
    if (index < 0 || index >= nodes.Count()) return;
    const Dictionary node = nodes.At(index).AsDictionary();
    if (node.Get("purchase_type") != "iap" || node.Get("product_id").ToString() != signedProductId) return;
    AdvanceChainedOffer(request, chainId, bought.Get("schedule_id").ToString(), index);
}

/// Only what the store has signed is believed, an order pays out once, and only to the player who bought it.
void VerifyPurchase(Request& request) {
    const std::string data = request.Text("purchase_data");
    if (!Engine::SecureEquals(request.Text("signature"), Sign(request, data)))
        return request.Reply({{"result", "VERIFY_FAILED"}});

    const Dictionary receipt = ParseObject(data);
    if (!IsCustomers(receipt, request.Player().Id())) return request.Reply({{"result", "VERIFY_FAILED"}});
    const Dictionary order = request.Shared().Document("order:" + receipt.At("order_id").AsText());
    if (!order.IsEmpty()) return request.Reply({{"result", "ALREADY_PURCHASED"}});
    const std::optional<Product> product = FindProduct(request, receipt.At("product_id").AsText());
    if (!product) return request.Reply({{"result", "MISSING_REWARDS"}});

    order.Set("player_id", request.Player().Id());
    order.Set("product_id", receipt.At("product_id"));
    RewardsDefinition granted = Grant(request, product->rewards);
    if (!product->packDefId.empty()) CountPackPurchase(request, product->packDefId);
    MoveChainOn(request, receipt.At("product_id").AsText());
    request.Reply({{"result", "VERIFY_SUCCESS"}, {"reward_data", ToDictionary(granted)}});
}

/// Starting a purchase reserves nothing, so there is nothing to undo.
void CancelPurchase(Request&) {}

const Feature kPurchases = Feature("purchases")
                               .Serve("POST", "store/products", StorePage(ListProducts))
                               .Serve("POST", "store/buy", StorePage(Sell))
                               .Serve("POST", "store/confirm", StorePage(Confirm))
                               .Handle("startPurchase", StartPurchase)
                               .Handle("verifyPurchase", VerifyPurchase)
                               .Handle("cancelPurchase", CancelPurchase);

}  // namespace
}  // namespace Brim::LocalServer
