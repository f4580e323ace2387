/*
 * Fills the season pass's info popup from the player's program data and hands a purchase request
 * back to the hub through a shared flag. Refresh writes the image, price and button state into the
 * data dictionary. Both buttons and the back action end in CloseScreen, which sends a flow event.
 */
#include "game/ui/shop/programs/BattlePassInfoScreen.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shop/programs/ProgramLiveHubScreen.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(BattlePassInfoScreen);

void BattlePassInfoScreen::Describe(Type<BattlePassInfoScreen>& type) {
    type.Handler("OnPurchase", &BattlePassInfoScreen::OnPurchase)
        .Handler("OnCloseButton", &BattlePassInfoScreen::OnCloseButton);
}

void BattlePassInfoScreen::Refresh() {
    if (!m_dd) m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    const PlayerSeasonalProgramData& program = *PlayerData::GetSeasonalProgramData();
    const auto definition = program.GetDefinition();
    if (program.State() == PlayerSeasonalProgramData::eState::None || !definition) return CloseScreen();

    m_dd->SetVariable("image",
                      program.GetSkinImageFilename("premium_info_popup_background", "premium_info_popup_background"));
    const bool canBuy = !program.IsPremiumUser() && definition->m_isPremiumEnabled;
    // The product is looked up just for a player who can still buy, so for an owner the price
    // variable keeps its earlier value.
    const auto product =
        canBuy ? PurchaseController::Instance()->GetProductDefinition(ShopParams::Instance()->m_battlePassProductId)
               : std::nullopt;
    if (product) m_dd->SetVariable("price", product->LocalisedPrice);
    // Ownership is tested first: an owner has no product here and would otherwise read as
    // "Unavailable".
    const char* buttonState = program.IsPremiumUser() ? "Owned" : product ? "Buy" : "Unavailable";
    m_dd->SetVariables({{"enable_button", product.has_value()}, {"button_state", buttonState}});
}

void BattlePassInfoScreen::CloseScreen() { GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK"); }

bool BattlePassInfoScreen::OnBackButton() {
    CloseScreen();
    return true;
}

void BattlePassInfoScreen::OnPurchase() {
    *ProgramLiveHubScreen::g_isTryPurchasePremium = true;
    // The flag is set before the event goes out, so whatever handles "ON_BACK" finds it raised.
    CloseScreen();
}

}  // namespace Brim
