#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

/// Offers the places where an entry lineup's missing cards can be had: the shop, and the marketplace searched for what
/// the entry needs. InitScreen sets up the next one to open.
class FindPlayerDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<FindPlayerDialog>& type);

    /// `eventId` is empty for the saga; `origin` names, for analytics, where the player came from.
    static void InitScreen(eMarketplaceListingType listingType, std::string eventId, std::string bonusId,
                           std::optional<MarketplaceConfig> config, std::string origin);

    void OnScreenActivated() override;

private:
    void OnShopClicked();
    /// The market, searched for what the entry needs; for an event only.
    void OnMarketplaceClicked();
    std::string MessageKey(const std::string& state) const;
};

}  // namespace Brim
