#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"

namespace Brim {

class PackData;

/// Lets the caller of a purchase give up on its answer. A token made by default is never cancelled.
class CancellationToken {
public:
    static CancellationToken Create();
    void Cancel() const;
    bool IsCancellationRequested() const;

private:
    struct State : Engine::Object {
        bool cancelled = false;
    };
    Engine::Ref<State> m_state;
};

/// How one purchase obtains its rewards, whether it is paid with real money, with game currency or not at all. The
/// caller picks the controller when it builds its shop item, and calls Purchase once.
class IPurchaseRewardsController {
public:
    using SuccessCallback = Engine::Callback<RewardsDefinition>;
    /// Takes the status and a text key or server text for the player, which may be empty.
    using FailCallback = Engine::Callback<eBuyPackStatus, std::string>;

    /// Calls back exactly one of the two, unless the token was cancelled by the time the answer came. `stack` is the
    /// caller's screen stack.
    virtual void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                          const CancellationToken& ct) = 0;

protected:
    ~IPurchaseRewardsController() = default;
};

/// Pays real money through the store.
class IAPRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit IAPRewardsController(const PackData& pack);
    explicit IAPRewardsController(const ShopParams::ItemDefinition& item);
    IAPRewardsController(const PlayerChainedOfferData::Offer& offer,
                         const ChainedOffersParams::ChainedOfferNodeDefinition& node);
    IAPRewardsController(std::string productId, Engine::Dictionary purchaseData);

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

    const std::string& ProductId() const { return m_productId; }
    const Engine::Dictionary& PurchaseData() const { return m_purchaseData; }

private:
    Engine::Routine BuyAfterTransitions(SuccessCallback onSuccess, FailCallback onFail, CancellationToken ct);

    std::string m_productId;
    Engine::Dictionary m_purchaseData;
};

/// Buys a pack with game currency, or claims a rewarded or lesson's pack.
class PackPurchaseRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit PackPurchaseRewardsController(Engine::Ref<PackData> packData) : m_packData(std::move(packData)) {}

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    Engine::Ref<BuyPackLogic> MakeRequest() const;

    Engine::Ref<PackData> m_packData;
};

/// Buys an item of the shop with game currency.
class CurrencyPurchaseRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit CurrencyPurchaseRewardsController(const ShopParams::ItemDefinition& item);

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    std::string m_productId;
    ShopParams::ItemDefinition::ePurchaseType m_purchaseType;
};

/// Buys the next node of a chained offer that is not sold for real money.
class ChainedOfferPurchaseRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit ChainedOfferPurchaseRewardsController(Engine::Ref<PlayerChainedOfferData::Offer> offer)
        : m_offer(std::move(offer)) {}

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    Engine::Ref<PlayerChainedOfferData::Offer> m_offer;
};

/// Hands over rewards that are already the player's, such as a crate's or a mail's, at once.
class EmptyPurchaseRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit EmptyPurchaseRewardsController(RewardsDefinition reward) : m_reward(std::move(reward)) {}

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    RewardsDefinition m_reward;
};

}  // namespace Brim
