#pragma once

#include "engine/core/Routine.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

class MarketplaceItemData;
class MarketplaceOffer;

/// The inventory, choosing the player's own cards whose quick-sale offers pay for one listing, with credits for the
/// rest. It keeps the chosen offers in step with the selection, works out what they are worth, and hands them to the
/// review of the trade.
class QuickTradeInventoryScreenController final : public Engine::Object, public IInventoryScreenController {
public:
    using Offers = std::vector<Engine::Ref<MarketplaceOffer>>;

    explicit QuickTradeInventoryScreenController(Engine::Ref<MarketplaceItemData> desiredPlayer)
        : m_desiredPlayer(std::move(desiredPlayer)) {}

    std::string State() const override { return "QuickTrade"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return std::nullopt; }
    eCardPrefab CardPrefab() const override { return eCardPrefab::QuickTradeItem; }
    bool SelectionModeAlwaysActive() const override { return true; }
    bool SelectOnlyVisible() const override { return false; }
    std::string SearchbarSize() const override { return "Large"; }
    bool ShouldSetFilterPresetOption() const override { return false; }
    eLeftPanelState LeftPanelState() const override { return eLeftPanelState::QuickTrade; }
    bool OverrideInventorySortingRestrictions() const override { return true; }
    bool ShowClearAllSelectedUI() const override { return true; }
    std::string GetFilterPresetModalTitle() const override { return {}; }
    Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const override { return m_marketplaceStateData; }
    bool UseCredits() const override { return m_useCredits; }
    void SetUseCredits(bool useCredits) override { m_useCredits = useCredits; }
    bool OnlyShowSelected() const override { return m_onlyShowSelected; }
    void SetOnlyShowSelected(bool onlyShowSelected) override { m_onlyShowSelected = onlyShowSelected; }

    void OnScreenActivated() override { m_playerOffers.clear(); }
    eHeaderState SetHeaderState() override { return eHeaderState::MarketplacePlayers; }
    void SetTitleBar(int maxLength) override;
    void AddAnySelectedPlayers() override {}
    void InitFilterPresetWidget(const PresetWidgets& /*widgets*/) override {}
    bool TryGetFilterPresetValues(const Engine::Value& /*data*/, int& numerator, int& denominator) override {
        numerator = denominator = -1;
        return false;
    }
    void UpdateFilterPresetWidgetValues(const PresetWidgets& /*widgets*/) override {}
    void GetFilterPresetOptions(std::vector<Engine::Value>& /*visual*/, PresetOptions& /*selection*/) override {}
    Engine::Ref<FilterPresetOption> GetStartingFilterPresetOption(const PresetOptions& /*options*/) override {
        return {};
    }
    void SetFilterPresetOption() override {}
    /// Picks or drops the card, unless another picked card already holds its offer.
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) override;
    std::string GetPrefabId(const Engine::Value& /*data*/) override { return "QuickTradeItem"; }
    void SetUtilityBar(eTab /*tab*/) override {}
    /// The blueprints and the limited editions: the cards that the market makes offers for.
    Cards BuildInventory() override;
    bool IsValidToSelect(const BrimItem& item) override;
    Engine::Dictionary GetSelectionDetails() override;
    bool ShouldShowContinueButton(eTab /*tab*/) override { return true; }
    void OnContinuePressed() override;
    Engine::Value GetFocusedObject() override;
    void ClearAllSelectedPlayers() override;
    void OnPlayerUpdated(InventoryWidgetData& data) override;
    void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) override {
        m_marketplaceStateData = data;
    }

private:
    struct Values {
        int cost = 0;     ///< Of the listing.
        int offered = 0;  ///< The chosen offers' prices.
        int fees = 0;     ///< Theirs.
        int fromBalance = 0;
        int total = 0;  ///< What the offers and the credits come to.
    };
    Values WorkOutValues() const;
    void Store(const Engine::Ref<BrimItem>& card, InventoryItemWidget& tile);
    /// Brings the chosen offers in step with the selection, however it changed.
    void FollowSelection();
    void HandOver();
    bool ShouldStartLesson(PlayerTutorial::eLesson lesson, PlayerTutorial::eLesson previous) const;
    /// While the selection lesson still runs, waits for it to end and answers false.
    bool ShouldStartCompletionLesson();
    Engine::Routine StartCompletionLessonAfterSelection();

    Engine::Ref<MarketplaceItemData> m_desiredPlayer;
    Offers m_playerOffers;  ///< In the order of the selection.
    Cards m_inventory;
    Engine::Handle<MarketplaceStateData> m_marketplaceStateData;
    Engine::RoutineHandle m_startCompletionTutorial;
    bool m_useCredits = true;
    bool m_onlyShowSelected = false;
    bool m_hasShownNoPlayersMessage = false;
};

}  // namespace Brim
