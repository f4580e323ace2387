/*
 * Takes a real-money purchase from the player's tap to the granted rewards. Buy asks the server
 * for leave, OnPurchaseStarted hands the order to the store, and the store answers through
 * ProcessPurchase or OnPurchaseFailed. m_isPurchasing admits one purchase at a time, while
 * m_altProductId, m_purchaseData and m_purchaseCallback hold the order during the store's part.
 * Markers in the preferences carry what a later run needs to verify or cancel a purchase. Product
 * lookups need m_storeController, which OnInitialized sets.
 */
#include "game/app/purchases/PurchaseController.h"

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerWaits.h"
#include "game/app/WaitForPlayer.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/shop/PurchaseRequests.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::StoreProduct;
using eReason = PurchaseFailureDescription::eReason;

/// Stands from the player's tap until the store has answered.
constexpr const char* kPendingKey = "iap_pending_purchase";
/// Stands from the store's dialog until the server has checked the receipt.
constexpr const char* kPayloadKey = "iap_purchase_payload";

// Saves at once, because a marker is of use only if it outlives a sudden end of the app.
void WriteMarker(const char* key, const Dictionary& content) {
    Engine::Preferences::SetString(key, Engine::Json::Write(content));
    Engine::Preferences::Save();
}

void DeleteMarker(const char* key) {
    Engine::Preferences::DeleteKey(key);
    Engine::Preferences::Save();
}

KW::DictReader ReadMarker(const char* key) { return KW::DictReader(Engine::Preferences::GetString(key)); }

bool IsApplePhone() { return Engine::SystemInfo::Get().platform == Engine::ePlatform::IOS; }

/// That store needs product ids of their own for each flavour of the app.
std::string StoreIdSuffix() {
    // On iOS an app identifier ending in ".qa" gives "_qa". An identifier with none of these
    // endings, and every other platform, gives an empty suffix.
    if (!IsApplePhone()) return {};
    for (const std::string flavour : {"dev", "qa", "staging", "rc"})
        if (Engine::BuildInfo::Get().identifier.ends_with("." + flavour)) return "_" + flavour;
    return {};
}

/// Stores put the app's name after a title: "Gold Pack (Brim)".
std::string WithoutAppName(const std::string& title) {
    // Cuts at the last " (", so "Gold Pack (Big) (Brim)" becomes "Gold Pack (Big)". A title that
    // ends in ")" but has no " (" stays whole, since rfind then returns npos and substr takes
    // everything.
    return title.ends_with(')') ? title.substr(0, title.rfind(" (")) : title;
}

ProductDefinition DefinitionOf(const StoreProduct& product) {
    // A product without metadata still gets a definition, with the default name and price fields.
    const StoreProduct::Metadata metadata = product.metadata.value_or(StoreProduct::Metadata());
    return {.ProductId = product.Id(),
            .Name = WithoutAppName(metadata.localizedTitle),
            .LocalisedPrice = metadata.localizedPriceString,
            .RealCurrency = metadata.isoCurrencyCode,
            .RealPrice = metadata.localizedPrice,
            .IsAvailable = product.availableToPurchase};
}

/// That store reports this error for a purchase that then goes on.
bool IsIgnorable(const PurchaseFailureDescription& failure) {
    // All four conditions have to hold, so the configuration can switch this off and a
    // cancellation by the user is never ignored.
    return IsApplePhone() && ShopParams::Instance()->m_ignoreSKErrorClientInvalid &&
           failure.reason == eReason::Unknown && Engine::Contains(failure.message, "SKErrorClientInvalid");
}

}  // namespace

ENGINE_REGISTER(PurchaseController);

// Applying this twice is harmless: with the suffix "_qa", "gold" becomes "gold_qa" and "gold_qa"
// stays as it is. Callers rely on that, since ProductDefinition::ProductId and the pending marker
// already hold store ids. An empty suffix returns the id unchanged, because every string ends with
// it.
std::string PurchaseController::ProductIdToStoreId(const std::string& productId) {
    const std::string suffix = StoreIdSuffix();
    return productId.ends_with(suffix) ? productId : productId + suffix;
}

std::string PurchaseController::StoreIdToProductId(const std::string& storeId) {
    const std::string suffix = StoreIdSuffix();
    // The early return keeps Replace from searching for an empty string.
    return suffix.empty() ? storeId : Engine::Replace(storeId, suffix, "");
}

void PurchaseController::Awake() {
    SingletonComponent::Awake();
    ClientLink::Get().store = this;
}

// Before the store is ready this starts its initialisation; afterwards it refreshes the
// definitions and asks again for what is missing. The refresh comes first because
// RetryUnavailableProducts reads the rebuilt map.
void PurchaseController::ConfigureIaps() {
    if (!IsInitialized()) return Init();
    RebuildProductDefinitions();
    RetryUnavailableProducts();
}

void PurchaseController::Init() {
    std::vector<std::string> ids = ShopParams::Instance()->m_productIds;
    // Without ids the store is not started and m_storeController stays unset, so a later
    // ConfigureIaps comes back here.
    if (ids.empty()) return KW::Breadcrumbs::Add({"PurchaseController.Init: no product ids in ShopParams"});
    std::ranges::transform(ids, ids.begin(), ProductIdToStoreId);
    KW::Breadcrumbs::Add({"PurchaseController.Init: calling Initialize"});
    IStore::Instance()->Initialize(this, ids);
}

void PurchaseController::OnInitialized() {
    KW::Breadcrumbs::Add({"PurchaseController.OnInitialized"});
    // Has to be set before ConfigureIaps, which would otherwise see an uninitialised controller
    // and call Init again.
    m_storeController = IStore::Instance();
    ConfigureIaps();
    // A pending marker at this point comes from a purchase that was started but not answered by
    // the store.
    if (Engine::Preferences::HasKey(kPendingKey)) StartRoutine(CancelAbandonedPurchase());
}

void PurchaseController::OnInitializeFailed(const std::string& reason, const std::string& message) {
    constexpr const char* kWithMessage = "PurchaseController.OnInitializeFailed: error='${0}', message='${1}'";
    KW::Breadcrumbs::Add({message.empty() ? Engine::Format("PurchaseController.OnInitializeFailed: error='${0}", reason)
                                          : Engine::Format(kWithMessage, reason, message)});
}

void PurchaseController::RebuildProductDefinitions() {
    // Adds or overwrites entries and removes none. The key is the plain id, while the definition's
    // ProductId keeps the store's: on a "_qa" build the key "gold" leads to "gold_qa".
    for (const StoreProduct& product : m_storeController->Products())
        m_productDefinitions[StoreIdToProductId(product.Id())] = DefinitionOf(product);
}

void PurchaseController::RetryUnavailableProducts() {
    std::vector<std::string> ids;
    // Two groups are fetched again: products that the store listed as unavailable, and configured
    // ids that it did not list at all. The reply only rebuilds the definitions and does not retry,
    // so products that stay unavailable cause no endless fetching.
    for (const auto& [id, definition] : m_productDefinitions)
        if (!definition.IsAvailable) ids.push_back(ProductIdToStoreId(definition.ProductId));
    for (const std::string& id : ShopParams::Instance()->m_productIds)
        if (!m_productDefinitions.contains(id)) ids.push_back(ProductIdToStoreId(id));
    if (!ids.empty())
        m_storeController->FetchAdditionalProducts(ids, {this, &PurchaseController::RebuildProductDefinitions});
}

std::optional<ProductDefinition> PurchaseController::GetProductDefinition(const std::string& productId) const {
    const auto found = m_productDefinitions.find(productId);
    return found == m_productDefinitions.end() ? std::nullopt : std::optional(found->second);
}

std::optional<StoreProduct> PurchaseController::FindStoreProduct(const std::string& productId) const {
    const std::string storeId = ProductIdToStoreId(productId);
    for (const StoreProduct& product : m_storeController->Products())
        if (product.Id() == storeId) return product;
    return std::nullopt;
}

void PurchaseController::Buy(const std::string& productId, const std::string& altProductId, const Dictionary& data,
                             const PurchaseCallback& callback) {
    const bool isEnabled = ShopParams::Instance()->m_enableIAPs;
    if (isEnabled && !IsInitialized()) KW::Debug::LogError("PurchaseController not initialised yet");
    // A refused call still answers through the callback, before Buy returns. The text key is set
    // only when purchases are switched off in ShopParams.
    if (!isEnabled || !IsInitialized() || m_isPurchasing) {
        callback(ePurchaseResult::FAIL, productId, std::nullopt, isEnabled ? "" : "TEXT_StoreInactive");
        return;
    }

    // Set before the request goes out, so a second tap is refused while the server is still
    // deciding.
    m_isPurchasing = true;
    const std::optional<StoreProduct> product = FindStoreProduct(productId);
    // The marker needs the store's product. If none is found the request still goes out, and
    // OnPurchaseStarted looks the product up again.
    if (product) WriteMarker(kPendingKey, {{"product_id", product->Id()}, {"product_data", data}});
    const Order order{productId, altProductId, data, callback};
    const auto start = Engine::Make<StartPurchaseLogic>(productId, product, data);
    start->Submit({this, [this, order, start] { OnPurchaseStarted(order, *start); }});
}

void PurchaseController::OnPurchaseStarted(const Order& order, const StartPurchaseLogic& start) {
    if (start.Result() != StartPurchaseLogic::eResult::SUCCESS) return RefuseOrder(order, start.ErrorMessage());
    // The product is looked up afresh, as the store's list may have changed while the server was
    // answering. Buy does not check availability, so this is where an unavailable product is
    // turned down.
    const std::optional<StoreProduct> product = FindStoreProduct(order.productId);
    if (!product || !product->availableToPurchase) {
        KW::Debug::LogErrorCat(product ? "Product not available to purchase " : "Unable to find product ",
                               order.productId);
        return RefuseOrder(order, "");
    }

    m_altProductId = order.altProductId;
    m_purchaseData = order.data;
    m_purchaseCallback = order.callback;
    m_isPurchasing = m_isShowingPurchase = true;

    const Dictionary payload;
    if (!m_altProductId.empty()) payload.Set("alt_product_id", m_altProductId);
    payload.Set("product_data", Engine::Json::Write(m_purchaseData));
    // Written before the store takes over, because the store may deliver the purchase in a later
    // run, where the members are empty and RestoreFromPayload needs this copy. Here "product_data"
    // is JSON text inside the JSON, whereas the pending marker nests it as a dictionary.
    WriteMarker(kPayloadKey, payload);
    m_storeController->InitiatePurchase(*product, Engine::Json::Write(payload));
}

// Uses the callback in the order, since m_purchaseCallback is not set until the store is about to
// take over. The flag is cleared first so that the callback may call Buy again.
void PurchaseController::RefuseOrder(const Order& order, const std::string& errorMessage) {
    DeleteMarker(kPendingKey);
    m_isPurchasing = false;
    order.callback(ePurchaseResult::FAIL, order.productId, std::nullopt, errorMessage);
}

// The store has answered, so the pending marker goes and CancelAbandonedPurchase will not cancel a
// paid purchase. The payload marker stays until the receipt has been checked.
void PurchaseController::ProcessPurchase(const StoreProduct& product) {
    DeleteMarker(kPendingKey);
    StartRoutine(VerifyPurchase(product));
}

Engine::Routine PurchaseController::VerifyPurchase(StoreProduct product) {
    // A check that finally fails restarts the client without calling back, so the next sign-in checks again.
    for (;;) {
        co_await KW::Server::WaitForSignIn();
        co_await WaitForPlayer();
        const Engine::Handle<PlayerData> player = PlayerData::Instance();
        // The purchase may come from an earlier run, in which case Buy never set this flag; it
        // keeps a new purchase from overwriting the order's data during the check.
        m_isPurchasing = true;
        RestoreFromPayload();
        const auto verify = Engine::Make<VerifyPurchaseLogic>(product, m_purchaseData);
        if (!m_altProductId.empty()) verify->AddValue("alt_product_id", m_altProductId);
        // Shared with the lambda, so that the routine can tell an answer from the loss of the
        // player data.
        const auto verified = std::make_shared<bool>(false);
        verify->Submit({this, [this, product, verify, verified] {
                            *verified = true;
                            OnPurchaseVerified(product, *verify);
                        }});
        // If the PlayerData instance goes away before the answer, as the handle shows, the loop
        // waits for the next sign-in and submits a new request.
        co_await Engine::WaitUntil([verified, player] { return *verified || !player; });
        if (*verified) co_return;
    }
}

// Fills in only what is missing, so a purchase made in this run keeps the values that
// OnPurchaseStarted set.
void PurchaseController::RestoreFromPayload() {
    const KW::DictReader payload = ReadMarker(kPayloadKey);
    if (m_altProductId.empty()) m_altProductId = payload.GetValue("alt_product_id").ToString();
    if (m_purchaseData.IsEmpty())
        m_purchaseData = KW::DictReader(payload.GetValue("product_data").ToString()).GetHashtable();
}

void PurchaseController::OnPurchaseVerified(const StoreProduct& product, const VerifyPurchaseLogic& verify) {
    using eResult = VerifyPurchaseLogic::eResult;
    // The store is told and the marker deleted whatever the server's verdict, so a rejected
    // receipt is settled as well. Doing this before the answer would lose the means to check
    // again.
    m_storeController->ConfirmPendingPurchase(product);
    DeleteMarker(kPayloadKey);
    // The callback comes last, since it may start the next purchase.
    m_isPurchasing = m_isShowingPurchase = false;
    // The exchange empties the member before the call, so the callback runs once and a purchase it
    // starts can set its own.
    const PurchaseCallback callback = std::exchange(m_purchaseCallback, nullptr);
    callback(verify.Result() == eResult::VERIFY_SUCCESS ? ePurchaseResult::SUCCESS : ePurchaseResult::FAIL,
             product.Id(), verify.Rewards(),
             verify.Result() == eResult::MISSING_REWARDS ? "TEXT_IAP_MissingRewards" : "");
}

void PurchaseController::OnPurchaseFailed(const StoreProduct& product, const PurchaseFailureDescription& failure) {
    // Leaves the flags, the marker and the callback alone, since the purchase is still under way.
    if (IsIgnorable(failure)) return;
    DeleteMarker(kPendingKey);
    const std::string& productId = product.Id();
    const Dictionary failureInfo{
        {"product_id", failure.productId}, {"reason", Engine::EnumName(failure.reason)}, {"message", failure.message}};
    Engine::Make<CancelPurchaseLogic>(productId, m_purchaseData, failureInfo)->Submit({this, [this] {
                                                                                           // Runs when the server has answered. The display
                                                                                           // flag falls if no purchase is under way by then,
                                                                                           // and stays up if the callback below has led to a
                                                                                           // new one that the store is showing.
                                                                                           m_isShowingPurchase =
                                                                                               m_isShowingPurchase &&
                                                                                               m_isPurchasing;
                                                                                       }});

    m_isPurchasing = false;
    const PurchaseCallback callback = std::exchange(m_purchaseCallback, nullptr);
    callback(failure.reason == eReason::UserCancelled ? ePurchaseResult::CANCEL : ePurchaseResult::FAIL, productId,
             std::nullopt, "");
}

Engine::Routine PurchaseController::CancelAbandonedPurchase() {
    // The store may be about to hand this very purchase over, which deletes the marker.
    co_await Engine::NextFrame();
    co_await KW::Server::WaitForSignIn();
    // Read after both waits, so that a marker deleted meanwhile by ProcessPurchase is no longer
    // found.
    const KW::DictReader marker = ReadMarker(kPendingKey);
    const std::optional<StoreProduct> product = FindStoreProduct(marker.GetValue("product_id").ToString());
    // A purchase or check now under way owns m_purchaseData, which the next step would overwrite.
    if (!product || m_isPurchasing) co_return;

    // Has to come before OnPurchaseFailed, which sends m_purchaseData to the server. That call
    // also deletes the marker, so the purchase is cancelled once.
    m_purchaseData = KW::DictReader(marker.GetValue("product_data")).GetHashtable();
    OnPurchaseFailed(*product, {product->Id(), eReason::UserCancelled, "User cancelled purchase"});
    const std::string title = product->metadata ? product->metadata->localizedTitle : "";
    KW::PerPlayerPrefs::SetString(SHOP_MESSAGE_KEY,
                                  KW::Frontend::Localization::Format("TEXT_PurchaseAbandoned", title));
}

// The markers are left in place, so a purchase that is still open can be settled after the
// restart.
void PurchaseController::OnReboot() {
    m_isPurchasing = m_isShowingPurchase = false;
    m_purchaseCallback = nullptr;
}

}  // namespace Brim
