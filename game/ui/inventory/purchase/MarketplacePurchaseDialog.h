#pragma once

#include <string>

#include "framework/frontend/flow/IFlowStateData.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/ui/carddetail/CardDialog.h"

namespace KW::Frontend {
class FEScreen;
}

namespace Brim {

class MarketplaceItemData;
class TeamLineup;

/// The payload of the purchase dialog: the listing, and where the dialog stands with it.
struct MarketplacePurchaseStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    ENGINE_ENUM(eMarketplaceState, ListingDetails, ConfirmPurchase, Processing, PurchaseSucceeded, PurchaseFailed,
                Unavailable, PriceChanged);

    MarketplacePurchaseStateData(Engine::Ref<MarketplaceItemData> listing, bool recommendationsFlow)
        : Listing(std::move(listing)), RecommendationsFlow(recommendationsFlow) {}

    Engine::Ref<MarketplaceItemData> Listing;
    eMarketplaceState MarketplaceState = eMarketplaceState::ListingDetails;
    bool RecommendationsFlow;  ///< Opened from the lineup editor's suggestions to improve the lineup.
};

/// The lineup that a bought card may join: the one being edited, else the main one.
Engine::Ref<TeamLineup> LineupInUse();
/// Whether the card, not a blueprint, can join that lineup.
bool CanJoinLineupInUse(const BrimItem& card);
/// Puts the card in place of the weakest of its position. An edited lineup is saved by its editor; the main one is sent
/// at once, so that the change outlives the session.
void AddToLineupInUse(const BrimItem& card, const std::string& context);

/// One listing of the market: the card, how it compares with the player's, its price against the player's credits, and
/// the purchase from confirmation to its result. The price is checked against the present rates as it opens.
class MarketplacePurchaseDialog final : public CardDialog,
                                        public KW::Frontend::IScreenActivatedHandler,
                                        public KW::Frontend::IScreenDisabledHandler {
public:
    using eMarketplaceState = MarketplacePurchaseStateData::eMarketplaceState;

    static void Describe(Engine::Type<MarketplacePurchaseDialog>& type);
    /// Opens over the screen that `tapped` sits on, whose flow shows this dialog on "ON_MARKETPLACE_DIALOG".
    static void Show(const Engine::Component& tapped, const Engine::Ref<MarketplaceItemData>& listing,
                     bool recommendationsFlow);
    /// Whether a moved price is worth a word: by more than the tolerance, a percentage. Without rates, or with no
    /// shown price to compare with, there is nothing to say.
    static bool HasPriceMoved(int shown, int fresh, int tolerancePercent);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

private:
    void Awake() override;
    void SetState(eMarketplaceState state);
    void ShowListing();
    void ShowComparison(const BrimItem& card, bool isDraftPick);
    void PublishBalance();
    Engine::Routine CheckPrice();
    void ApplyNewPrice();
    void TryQuickTradeLesson() const;

    void OnBuyListingClicked();
    void OnStartPurchaseClicked();
    void OnDontStartPurchaseClicked();
    void OnPurchaseRetryClicked();
    void OnAddToLineup();
    void OnQuickTradePressed();
    void StartPurchase();
    void OnPurchasedListingUpdated(const Engine::Ref<MarketplaceItemData>& listing, const std::string& status,
                                   const std::string& error);
    void OnListingComplete(const Engine::Ref<MarketplaceItemData>& listing);
    bool IsThisListing(const Engine::Ref<MarketplaceItemData>& listing) const;
    std::string ItemId() const;

    Engine::Ref<MarketplacePurchaseStateData> m_stateData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::FEScreen> m_screen;
    eMarketplaceState m_state = eMarketplaceState::ListingDetails;
};

}  // namespace Brim
