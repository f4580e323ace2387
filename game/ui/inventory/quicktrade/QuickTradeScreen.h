#pragma once

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIBasePopulator;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

class BrimItem;
class MarketplaceItemData;
class MarketplaceOffer;

/// The review of a quick trade: what the chosen cards fetch, what the listing costs and the credits between. It keeps
/// a quote from the server fresh while the player looks, trades when the player confirms, and follows the trade to
/// its end.
class QuickTradeScreen final : public Engine::Component,
                               public KW::Frontend::IScreenActivatedHandler,
                               public KW::Frontend::IScreenUpdateHandler,
                               public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eState, ReviewSelected, Processing, Successful, Failed);
    using Cards = std::vector<Engine::Ref<BrimItem>>;

    static void Describe(Engine::Type<QuickTradeScreen>& type);
    /// What the next opening reviews.
    static void InitScreen(const Cards& selectedItems, const Engine::Ref<MarketplaceItemData>& desiredPlayer);

    void OnScreenActivated() override;
    void OnScreenUpdate() override;
    void OnScreenDisabled() override;

    float m_quotePollingWaitTimeTS = 5;  ///< Seconds of real time between the quote's polls.
    float m_pollingWaitTimeTS = 30;      ///< Before each of the trade's.

private:
    void Awake() override;
    void SetServerBusy(bool busy);
    void SetState(eState state);
    void PublishValues();
    void BeginTrade();
    /// Abandons the trade because a price moved; the button recomputes the prices when the server said so.
    void ShowPriceChanged(bool recomputePrices);
    void EndTradeAttempt();
    Engine::Routine GetTradeQuote();
    Engine::Routine QuickTrade();
    bool CanBeAddedToLineup() const;

    void OnReviewConfirmed();
    void OnRetryTrade();
    void OnSuccessClicked();
    void OnAddToLineup();
    void OnClose();
    void OnChangePlayers();
    void CancelQuickTrade();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eState m_state = eState::ReviewSelected;
    bool m_serverBusy = false;
    bool m_fetchingQuote = false;
    bool m_tradeNotExecuted = false;  ///< The server refused to finish the quote, so a retry needs another.
    Engine::RoutineHandle m_quickTradeRoutine;
    int m_requiredCredits = 0;
    std::string m_tradeFlowId;
    std::vector<Engine::Ref<MarketplaceOffer>> m_offers;
    double m_quoteExpiryTime = 0;
};

}  // namespace Brim
