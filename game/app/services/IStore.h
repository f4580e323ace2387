#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/platform/StoreProduct.h"
#include "framework/core/Service.h"

namespace Brim {

struct PurchaseFailureDescription {
    ENGINE_ENUM(eReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
                UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown);

    std::string productId;
    eReason reason = eReason::Unknown;
    std::string message;
};

class IStoreListener {
public:
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
    /// The store has charged. It hands the purchase over again at every start, until that is confirmed.
    virtual void ProcessPurchase(const Engine::StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const Engine::StoreProduct& product, const PurchaseFailureDescription& failure) = 0;

protected:
    ~IStoreListener() = default;
};

/// The platform's store. Every product is a consumable, and every answer comes in a later frame.
class IStore : public KW::Service<IStore> {
public:
    virtual void Initialize(const Engine::Handle<IStoreListener>& listener, const std::vector<std::string>& ids) = 0;
    /// The callback runs only on success.
    virtual void FetchAdditionalProducts(const std::vector<std::string>& ids, const Engine::Callback<>& fetched) = 0;
    /// Every product that was asked for, each with its definition, whether or not it is for sale.
    virtual const std::vector<Engine::StoreProduct>& Products() const = 0;
    virtual void InitiatePurchase(const Engine::StoreProduct& product, const std::string& developerPayload) = 0;
    virtual void ConfirmPendingPurchase(const Engine::StoreProduct& product) = 0;

protected:
    ~IStore() = default;
};

}  // namespace Brim
