/*
 * Builds the requests of a purchase and reads their replies. The real-money ones share a base
 * constructor that writes the platform, product id and product data, and each then adds the parts
 * it needs through the Write helpers. All fields are written during construction, apart from those
 * that a caller adds with AddValue before submitting. An item bought with in-game currency goes
 * through its own small request, outside that base.
 */
#include "game/playerdata/shop/PurchaseRequests.h"

#include "engine/platform/Culture.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/device/Device.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

StorePurchaseLogic::StorePurchaseLogic(const std::string& productId, const Engine::Dictionary& productData)
    : TransactionLogic(STALL_QUEUE) {
    m_data.Serialise("platform", Engine::PlatformName(Engine::SystemInfo::Get().platform));
    m_data.Serialise("product_id", productId);
    m_data.Serialise("product_data", productData);
}

void StorePurchaseLogic::WriteDefinition(const Engine::StoreProduct& product) {
    // A product without a definition leaves both keys out of the request. WriteMetadata treats
    // missing metadata the same way.
    if (!product.definition) return;
    m_data.Serialise("store_id", product.definition->storeSpecificId);
    m_data.Serialise("type", product.definition->type);
}

void StorePurchaseLogic::WriteMetadata(const Engine::StoreProduct& product) {
    if (!product.metadata) return;
    const Engine::StoreProduct::Metadata& metadata = *product.metadata;
    m_data.Serialise("iso_currency_code", metadata.isoCurrencyCode);
    m_data.Serialise("localized_description", metadata.localizedDescription);
    // Unlike any other number that is sent, the server expects this one as the device would show it.
    m_data.Serialise("localized_price", Engine::Culture::Current().FormatPlainNumber(metadata.localizedPrice));
    m_data.Serialise("localized_price_string", metadata.localizedPriceString);
    m_data.Serialise("localized_title", metadata.localizedTitle);
}

void StorePurchaseLogic::WriteAttribution() {
    m_data.Serialise("advertising_id", KW::Device::Instance().GetAdvertisingID());
    m_data.Serialise("singular", ClientLink::AttributionParams());
}

StartPurchaseLogic::StartPurchaseLogic(const std::string& productId, const std::optional<Engine::StoreProduct>& product,
                                       const Engine::Dictionary& productData)
    : StorePurchaseLogic(productId, productData) {
    // The product may be unknown at this stage. The request then carries only the shared fields
    // and the attribution.
    if (product) {
        WriteDefinition(*product);
        WriteMetadata(*product);
    }
    WriteAttribution();
}

bool StartPurchaseLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("result", m_result);
    reply.Serialise("error_message", m_errorMessage);
    return true;
}

VerifyPurchaseLogic::VerifyPurchaseLogic(const Engine::StoreProduct& product, const Engine::Dictionary& productData)
    : StorePurchaseLogic(product.Id(), productData) {
    WriteDefinition(product);
    m_data.Serialise("has_receipt", product.HasReceipt());
    m_data.Serialise("receipt", product.receipt);
    m_data.Serialise("transaction_id", product.transactionId);
    WriteMetadata(product);

    // The receipt is JSON whose "Payload" is a string that holds JSON again, so it is parsed
    // twice. The inner "json" and "signature" are passed on as text. The whole receipt has already
    // been written above, whatever this finds.
    const KW::DictReader payload(KW::DictReader(product.receipt).GetValue("Payload").ToString());
    m_data.Serialise("purchase_data", payload.GetValue("json").ToString());
    m_data.Serialise("signature", payload.GetValue("signature").ToString());
    WriteAttribution();
}

bool VerifyPurchaseLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("result", m_result);
    // The result has to be read first, as it decides whether rewards are read at all. For any
    // other result, ALREADY_PURCHASED included, Rewards() stays as it was constructed.
    if (m_result == eResult::VERIFY_SUCCESS) reply.Serialise("reward_data", m_rewards);
    return true;
}

CancelPurchaseLogic::CancelPurchaseLogic(const std::string& productId, const Engine::Dictionary& productData,
                                         const Engine::Dictionary& failInfo)
    : StorePurchaseLogic(productId, productData) {
    // Takes no store product, so neither definition nor metadata is sent, and attribution is left
    // out too.
    m_data.Serialise("failure_info", failInfo);
}

BuyShopItemLogic::BuyShopItemLogic(const std::string& productId) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("product_id", productId);
}

bool BuyShopItemLogic::HandleResponse(const std::string& json) {
    // Only the rewards are kept from the reply.
    KW::DictReader(json).Serialise("rewards", m_rewards);
    return true;
}

}  // namespace Brim
