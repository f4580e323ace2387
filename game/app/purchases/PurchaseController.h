#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"
#include "game/app/services/IStore.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

class StartPurchaseLogic;
class VerifyPurchaseLogic;

/// The one way to pay real money: the server gives leave, the store charges, the server checks the receipt and grants.
/// Two markers among the preferences let the next start settle a purchase that the end of the app cut short.
class PurchaseController : public KW::SingletonComponent<PurchaseController>,
                           public IProductStore,
                           public IStoreListener {
public:
    ENGINE_ENUM(ePurchaseResult, SUCCESS, FAIL, CANCEL);
    /// Takes the result, the product's id, the rewards and a text key for the player, which may be empty.
    using PurchaseCallback =
        Engine::Callback<ePurchaseResult, std::string, std::optional<RewardsDefinition>, std::string>;

    /// The per-player preference with a text that the shop is to show once.
    static constexpr const char* SHOP_MESSAGE_KEY = "shop_message";

    /// `data` tells the server what is bought, such as {"type": "shop_item"}. Fails while another purchase is under
    /// way.
    void Buy(const std::string& productId, const std::string& altProductId, const Engine::Dictionary& data,
             const PurchaseCallback& callback);
    /// Lets go of the purchase under way: a request that fails restarts the client and never calls back.
    void OnReboot();

    void ConfigureIaps() override;
    std::optional<ProductDefinition> GetProductDefinition(const std::string& productId) const override;
    bool IsInitialized() const { return static_cast<bool>(m_storeController); }
    /// From the moment that the store takes over until the server has heard how that ended.
    bool IsShowingPurchase() const { return m_isShowingPurchase; }

    static std::string ProductIdToStoreId(const std::string& productId);
    static std::string StoreIdToProductId(const std::string& storeId);

private:
    struct Order {
        std::string productId;
        std::string altProductId;
        Engine::Dictionary data;
        PurchaseCallback callback;
    };

    void Awake() override;

    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason, const std::string& message) override;
    void ProcessPurchase(const Engine::StoreProduct& product) override;
    void OnPurchaseFailed(const Engine::StoreProduct& product, const PurchaseFailureDescription& failure) override;

    void Init();
    void RebuildProductDefinitions();
    void RetryUnavailableProducts();
    std::optional<Engine::StoreProduct> FindStoreProduct(const std::string& productId) const;

    void OnPurchaseStarted(const Order& order, const StartPurchaseLogic& start);
    void RefuseOrder(const Order& order, const std::string& errorMessage);
    Engine::Routine VerifyPurchase(Engine::StoreProduct product);
    void RestoreFromPayload();
    void OnPurchaseVerified(const Engine::StoreProduct& product, const VerifyPurchaseLogic& verify);
    Engine::Routine CancelAbandonedPurchase();

    Engine::Handle<IStore> m_storeController;
    std::map<std::string, ProductDefinition> m_productDefinitions;
    std::string m_altProductId;
    Engine::Dictionary m_purchaseData;
    PurchaseCallback m_purchaseCallback;
    bool m_isPurchasing = false;
    bool m_isShowingPurchase = false;
};

}  // namespace Brim
