#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class AcceptQuickSellOffersLogic;
class BrimItem;
class GetQuickSellStatusLogic;
class MarketplaceOffer;

/// Says whether a limited-edition card or a blueprint can be sold at once, and for how much, from the server's offer
/// for it; its button opens the sale's dialog.
class BrimItemQuickSellWidget final : public Engine::Component {
public:
    using OfferCallback = Engine::Callback<Engine::Ref<MarketplaceOffer>>;

    static void Describe(Engine::Type<BrimItemQuickSellWidget>& type);

    /// The callback, which may be empty, hears of the offer once it has settled.
    void Init(const Engine::Ref<BrimItem>& item, OfferCallback callback);
    /// Stops following the offer, and takes the card out of the queue of offers to ask for.
    void CancelOffer();
    void SetSellStatus(bool isSelling);

private:
    void OnEnable() override;
    void OnDisable() override;
    void StartRefresh(OfferCallback callback);
    Engine::Routine Refresh(OfferCallback callback);
    void Publish(const std::string& state, bool isSelling);
    void OnSellClicked();
    void OnLinkAccountClicked();

    bool m_useLinkAccountState = true;  ///< Else a player without a linked account sees "Disabled".
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<MarketplaceOffer> m_offer;
    Engine::Ref<BrimItem> m_item;
    Engine::RoutineHandle m_refresh;
};

/// The quick sale of one card: its price, a confirmation, and the server's answer.
class QuickSellPlayerDialog final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler,
                                    public KW::Frontend::ITransitionOutStartHandler {
public:
    ENGINE_ENUM(eState, Overview, Confirm, Processing, QuickSellFailed, QuickSellSucceeded, PriceChanged);

    static void Describe(Engine::Type<QuickSellPlayerDialog>& type);
    /// Opens on the stack, whose flow shows this dialog on "ON_QUICK_SELL_DIALOG". The callback hears that the sale
    /// began (true), and then whether it succeeded.
    static void Show(const Engine::Ref<BrimItem>& item, const std::string& stack, Engine::Callback<bool> setSellStatus);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnTransitionOutStart() override;

private:
    void Awake() override;
    void SetState(eState state);
    void PublishPrices();
    void OnMoveToConfirm() { SetState(eState::Confirm); }
    void OnRefuseSell() { SetState(eState::Overview); }
    void OnConfirmSell();
    void OnSellReplied(AcceptQuickSellOffersLogic& reply);
    void OnStatusReplied(GetQuickSellStatusLogic& reply);
    void ApplyStatus(const std::string& status, const std::string& error);
    Engine::Routine CheckStatusLater(std::string offerId);
    Engine::Routine CheckPrice();
    void TellSeller(bool status) const;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eState m_state = eState::Overview;
    bool m_busy = false;
    bool m_screenActive = false;
    Engine::Ref<MarketplaceOffer> m_offer;
    Engine::Callback<> m_close;  ///< Runs when the dialog starts to leave.
};

}  // namespace Brim
