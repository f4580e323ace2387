/*
 * Gives each way of obtaining rewards the same Purchase call, answered through a success or a
 * failure callback. IAPRewardsController goes through PurchaseController and the store, the pack,
 * currency and chained-offer controllers submit a server request, and
 * EmptyPurchaseRewardsController hands over its reward at once. Callbacks and the cancellation
 * token are copied into the handlers, because answers arrive after Purchase has returned.
 * Cancelling silences the callbacks but does not take back a request already sent.
 */
#include "game/app/purchases/PurchaseRewardsControllers.h"

#include "engine/core/Log.h"
#include "framework/core/Assert.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/shop/PurchaseRequests.h"

namespace Brim {

using namespace Engine;
using KW::Server::TransactionLogic;

namespace {

constexpr const char* kCancelled = "Cancellation Requested by threading token";
constexpr double kTransitionPollSeconds = 0.05;

/// True, after logging, when the answer is no longer wanted.
bool WasCancelled(const CancellationToken& ct) {
    if (!ct.IsCancellationRequested()) return false;
    Log::Error(kCancelled);
    return true;
}

// A text from PurchaseController wins, such as "TEXT_StoreInactive". With an empty one, CANCEL
// gives "TEXT_IAP_Canceled" and any other result "TEXT_IAP_Failed".
std::string StoreFailureMessage(PurchaseController::ePurchaseResult result, const std::string& errorMessage) {
    if (!errorMessage.empty()) return errorMessage;
    return result == PurchaseController::ePurchaseResult::CANCEL ? "TEXT_IAP_Canceled" : "TEXT_IAP_Failed";
}

}  // namespace

// Gives the token a state that its copies share, so cancelling one is seen by the handlers that
// captured another. A token without a state ignores Cancel and always reports that nothing was
// requested.
CancellationToken CancellationToken::Create() {
    CancellationToken token;
    token.m_state = Make<State>();
    return token;
}

void CancellationToken::Cancel() const {
    if (m_state) m_state->cancelled = true;
}

bool CancellationToken::IsCancellationRequested() const { return m_state && m_state->cancelled; }

IAPRewardsController::IAPRewardsController(const PackData& pack) : m_productId(pack.m_productId) {
    // The check guards against sending a pack with another purchase type to the store.
    KW::Assert::Test(pack.IsIAP(), pack.m_defId + " is not configured as an IAP");
    // PurchaseController passes this dictionary on to the server with the start, verify and cancel
    // requests. "type" tells the sources apart, and the other fields identify the pack.
    m_purchaseData = {{"type", "pack"},
                      {"pack_id", pack.m_id},
                      {"def_id", pack.m_defId},
                      {"pack_type", static_cast<int>(pack.GetScheduleType())}};
}

IAPRewardsController::IAPRewardsController(const ShopParams::ItemDefinition& item) : m_productId(item.m_productId) {
    KW::Assert::Test(item.m_purchaseType == ShopParams::ItemDefinition::ePurchaseType::iap,
                     item.m_productId + " is not configured as an IAP");
    m_purchaseData = {{"type", "shop_item"}};
}

IAPRewardsController::IAPRewardsController(const PlayerChainedOfferData::Offer& offer,
                                           const ChainedOffersParams::ChainedOfferNodeDefinition& node)
    : m_productId(node.m_productId) {
    KW::Assert::Test(node.PurchaseType() == PackData::ePurchaseType::iap,
                     node.m_productId + " is not configured as an IAP");
    // A product id alone does not say which offer is meant, so the chain, the node's index and the
    // schedule go along.
    m_purchaseData = {{"type", "offer_node"},
                      {"chain_id", offer.DefId()},
                      {"index", node.m_index},
                      {"schedule_id", offer.ScheduleId()}};
}

// Checks nothing: the caller vouches that the product is sold through the store and that the data
// suits the server.
IAPRewardsController::IAPRewardsController(std::string productId, Dictionary purchaseData)
    : m_productId(std::move(productId)), m_purchaseData(std::move(purchaseData)) {}

void IAPRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string&,
                                    const CancellationToken& ct) {
    // Returns at once. The routine takes its arguments by value, as it may outlive the references
    // given here.
    Routines::Start(BuyAfterTransitions(onSuccess, onFail, ct), this);
}

Routine IAPRewardsController::BuyAfterTransitions(SuccessCallback onSuccess, FailCallback onFail,
                                                  CancellationToken ct) {
    // The store's own window would come up over a screen that is still moving.
    while (KW::Frontend::FEScreenManager::Instance()->IsTransitioning() && !ct.IsCancellationRequested())
        co_await WaitRealSeconds(kTransitionPollSeconds);
    // The loop also ends on a cancellation, so this check has to come before Buy. Neither callback
    // runs in that case.
    if (WasCancelled(ct)) co_return;

    const auto onBought = [onSuccess, onFail, ct](PurchaseController::ePurchaseResult result, const std::string&,
                                                  const std::optional<RewardsDefinition>& rewards,
                                                  const std::string& errorMessage) {
        // By now the store may have charged the player. PurchaseController has already settled the
        // purchase, and a cancellation here only keeps the result from a caller who no longer
        // wants it.
        if (WasCancelled(ct)) return;
        if (result == PurchaseController::ePurchaseResult::SUCCESS) {
            // A success without rewards is passed on as an empty definition, so the caller needs
            // no case of its own for it.
            onSuccess(rewards.value_or(RewardsDefinition{}));
        } else {
            // The store's failures have no pack status, so INVALID stands for all of them and the
            // text tells them apart.
            onFail(eBuyPackStatus::INVALID, StoreFailureMessage(result, errorMessage));
        }
    };
    PurchaseController::Instance()->Buy(m_productId, "", m_purchaseData, {this, onBought});
}

void PackPurchaseRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail,
                                             const std::string&, const CancellationToken& ct) {
    const auto onAnswered = [onSuccess, onFail, ct](const Ref<TransactionLogic>& logic) {
        if (WasCancelled(ct)) return;
        // The cast relies on MakeRequest, whose requests are all returned as BuyPackLogic,
        // whichever kind was made.
        const auto& request = *logic.As<BuyPackLogic>();
        if (request.m_status == eBuyPackStatus::SUCCESS) {
            onSuccess(request.m_rewards);
        } else {
            // The server's own status is passed on, so the caller can tell the reasons apart
            // although the text is the same for all.
            onFail(request.m_status, "TEXT_IAP_Failed");
        }
    };
    MakeRequest()->Submit({this, onAnswered});

    const std::string& name = m_packData->m_name;
    // A name with no entry in the localisation is used as it stands.
    const std::string shownName =
        KW::Frontend::Localization::Exists(name) ? KW::Frontend::Localization::Get(name) : name;
    KW::CoreAnalytics::Log("packs_purchase_successful", {{"pack_def_id", shownName}});
}

// The order decides: a tutorial pack is sent as one even if its data is also a RewardedPackData.
// Whatever matches neither test is an ordinary purchase.
Ref<BuyPackLogic> PackPurchaseRewardsController::MakeRequest() const {
    if (PackParams::IsTutorialPack(m_packData->m_id)) return Make<BuyTutorialPackLogic>(*m_packData);
    if (m_packData.Is<RewardedPackData>()) return Make<ClaimRewardPackLogic>(*m_packData);
    return Make<BuyPackLogic>(*m_packData);
}

CurrencyPurchaseRewardsController::CurrencyPurchaseRewardsController(const ShopParams::ItemDefinition& item)
    : m_productId(item.m_productId), m_purchaseType(item.m_purchaseType) {
    KW::Assert::Test(item.m_purchaseType == ShopParams::ItemDefinition::ePurchaseType::currency,
                     item.m_productId + " is not configured as a currency");
}

// The failure callback is left unnamed because it is never called; a caller must not wait for it.
void CurrencyPurchaseRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback&,
                                                 const std::string&, const CancellationToken& ct) {
    // The reply has no result: a refusal goes to the failure handling of every request instead.
    const auto onAnswered = [this, onSuccess, ct](const Ref<TransactionLogic>& logic) {
        // Logged before the cancellation check, so an answered purchase is counted even if nobody
        // waits for its result any more.
        KW::CoreAnalytics::Log("store_purchase_success",
                               {{"type", EnumName(m_purchaseType)}, {"item_id", m_productId}});
        if (WasCancelled(ct)) return;
        // The events object may be absent, and the rewards are handed over all the same.
        if (const auto aeo = AeoEvents::Instance())
            aeo->SetEarnCycleState(AeoEvents::eEarnCycleState::BOUGHT_PACK_WITH_INGAME_CURRENCY);
        onSuccess(logic.As<BuyShopItemLogic>()->Rewards());
    };
    Make<BuyShopItemLogic>(m_productId)->Submit({this, onAnswered});
}

void ChainedOfferPurchaseRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail,
                                                     const std::string&, const CancellationToken& ct) {
    const auto onAnswered = [onSuccess, onFail, ct](const Ref<TransactionLogic>& logic) {
        if (WasCancelled(ct)) return;
        const auto& request = *logic.As<BuyChainedOfferLogic>();
        if (request.Result() == BuyChainedOfferLogic::eResult::SUCCESS) {
            onSuccess(request.Rewards());
        } else {
            // This request has a result type of its own, so INVALID fills the status and the
            // request's message carries the reason.
            onFail(eBuyPackStatus::INVALID, request.ErrorMessage());
        }
    };
    Make<BuyChainedOfferLogic>(*m_offer)->Submit({this, onAnswered});
}

void EmptyPurchaseRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback&, const std::string&,
                                              const CancellationToken& ct) {
    // Nothing is sent, so the callback runs before Purchase returns. Callers must have their state
    // ready before the call.
    if (!WasCancelled(ct)) onSuccess(m_reward);
}

}  // namespace Brim
