#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"

namespace Brim {

class BrimPlayerItem;
class MarketplaceItemData;

/// A marketplace listing that would strengthen the lineup, with what it would add over the card it is compared with.
class RecommendedPlayerWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<RecommendedPlayerWidget>& type);

    void OnInitItem(int index, const Engine::Value& item) override;
    /// Opens the listing in the purchase dialog, over the lineup editor.
    void OnOpenPurchase();

    /// Set where the listing is shown in the improve-my-lineup panel, which may have to close for the dialog.
    bool m_inImprovePanel = true;

    Engine::Ref<MarketplaceItemData> PlayerListing;
    Engine::Ref<BrimPlayerItem> MatchingCard;  ///< The player's own card of the listing's role, or a stand-in.
};

}  // namespace Brim
