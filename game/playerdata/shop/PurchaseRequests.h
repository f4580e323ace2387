#pragma once

#include <optional>
#include <string>

#include "engine/platform/StoreProduct.h"
#include "framework/server/TransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// What the three steps of a real-money purchase share. While one is in flight, no other queued request is sent.
class StorePurchaseLogic : public KW::Server::TransactionLogic {
public:
    /// One more field, before the request is submitted.
    void AddValue(std::string_view key, const std::string& text) { m_data.Serialise(key, text); }
    void AddValue(std::string_view key, int number) { m_data.Serialise(key, number); }

protected:
    StorePurchaseLogic(const std::string& productId, const Engine::Dictionary& productData);

    void WriteDefinition(const Engine::StoreProduct& product);
    void WriteMetadata(const Engine::StoreProduct& product);
    void WriteAttribution();
};

/// Asks the server's leave before the store is told to sell.
class StartPurchaseLogic : public StorePurchaseLogic {
public:
    ENGINE_ENUM(eResult, FAIL, SUCCESS);

    StartPurchaseLogic(const std::string& productId, const std::optional<Engine::StoreProduct>& product,
                       const Engine::Dictionary& productData);
    std::string GetHandlerID() const override { return "startPurchase"; }

    eResult Result() const { return m_result; }
    const std::string& ErrorMessage() const { return m_errorMessage; }

private:
    bool HandleResponse(const std::string& json) override;

    eResult m_result = eResult::FAIL;
    std::string m_errorMessage;
};

/// Hands the store's receipt to the server, which grants what was bought.
class VerifyPurchaseLogic : public StorePurchaseLogic {
public:
    ENGINE_ENUM(eResult, INVALID, VERIFY_SUCCESS, VERIFY_FAILED, CANCELED, REFUNDED, ALREADY_PURCHASED,
                ALREADY_CANCELED, ALREADY_REFUNDED, MISSING_REWARDS);

    /// A receipt of an unknown form is sent all the same, with no purchase data or signature.
    VerifyPurchaseLogic(const Engine::StoreProduct& product, const Engine::Dictionary& productData);
    std::string GetHandlerID() const override { return "verifyPurchase"; }

    eResult Result() const { return m_result; }
    const RewardsDefinition& Rewards() const { return m_rewards; }

private:
    bool HandleResponse(const std::string& json) override;

    eResult m_result = eResult::INVALID;
    RewardsDefinition m_rewards;
};

/// Reports a purchase that failed or was abandoned.
class CancelPurchaseLogic : public StorePurchaseLogic {
public:
    CancelPurchaseLogic(const std::string& productId, const Engine::Dictionary& productData,
                        const Engine::Dictionary& failInfo);
    std::string GetHandlerID() const override { return "cancelPurchase"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

/// Buys an item of the shop with in-game currency, at the server's price.
class BuyShopItemLogic : public KW::Server::TransactionLogic {
public:
    explicit BuyShopItemLogic(const std::string& productId);
    std::string GetHandlerID() const override { return "buyShopItem"; }

    const RewardsDefinition& Rewards() const { return m_rewards; }

private:
    bool HandleResponse(const std::string& json) override;

    RewardsDefinition m_rewards;
};

}  // namespace Brim
