#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"

namespace Brim {

/// Runs one purchase of a shop item behind the busy overlay, and then presents what it granted, or says why it failed.
/// It keeps itself alive until the purchase has answered, so the tile that started it may be hidden meanwhile.
class ShopPurchase final : public Engine::Object {
public:
    /// `callback` (may be empty) hears whether the purchase went through. `stack` receives "ON_REWARDS".
    static void Start(Engine::Ref<IPurchaseRewardsController> controller, Engine::Callback<bool> callback,
                      const std::string& stack);

    ShopPurchase(Engine::Ref<IPurchaseRewardsController> controller, Engine::Callback<bool> callback, std::string stack)
        : m_controller(std::move(controller)), m_callback(std::move(callback)), m_stack(std::move(stack)) {}

private:
    void Run(const Engine::Ref<ShopPurchase>& self);
    void OnSucceeded(const RewardsDefinition& rewards);
    void OnFailed(eBuyPackStatus status, const std::string& message);

    Engine::Ref<IPurchaseRewardsController> m_controller;
    Engine::Callback<bool> m_callback;
    std::string m_stack;
};

}  // namespace Brim
