/*
 * Sends a purchase to its controller and turns the answer into either the rewards screen or a
 * message. Start creates the object and passes it a reference to itself, which the two answer
 * handlers capture. Both handlers tell the caller first and close the busy overlay afterwards.
 */
#include "game/ui/shop/ShopPurchase.h"

#include "framework/frontend/flow/FEFlowController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {

using namespace Engine;

void ShopPurchase::Start(Ref<IPurchaseRewardsController> controller, Callback<bool> callback,
                         const std::string& stack) {
    const auto purchase = Make<ShopPurchase>(std::move(controller), std::move(callback), stack);
    purchase->Run(purchase);
}

void ShopPurchase::Run(const Ref<ShopPurchase>& self) {
    BusyDialog::Show("TEXT_Busy");
    // Each answer holds the purchase, which holds the controller, until the server has replied.
    m_controller->Purchase(
        {this, [self](const RewardsDefinition& rewards) { self->OnSucceeded(rewards); }},
        {this, [self](eBuyPackStatus status, const std::string& message) { self->OnFailed(status, message); }}, m_stack,
        CancellationToken());
}

void ShopPurchase::OnSucceeded(const RewardsDefinition& rewards) {
    if (m_callback) m_callback(true);
    BusyDialog::Close();
    // The screen is prepared and given its rewards before the flow event that leads to it is sent.
    RewardsScreen::InitScreen();
    RewardsScreen::ShowRewards(rewards);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_REWARDS", RewardsScreen::StackFor(m_stack));
}

void ShopPurchase::OnFailed(eBuyPackStatus status, const std::string& message) {
    if (m_callback) m_callback(false);
    // A sold-out pack has a text of its own; other failures show the message they came with, and
    // an empty one shows no dialog.
    const std::string text = status == eBuyPackStatus::SOLD_OUT ? "TEXT_PackSoldOut" : message;
    if (!text.empty()) MessageDialog::Show(text, "TEXT_OK");
    BusyDialog::Close();
}

}  // namespace Brim
