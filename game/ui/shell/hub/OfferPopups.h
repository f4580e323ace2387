#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/flow/IFlowStateData.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/packs/PlayerPacksData.h"

namespace Brim {

class PackData;
class PackItem;

/// The offers that are to pop up one after another, the next first: the payload of the flow "Offers".
class OfferPopupState final : public Engine::Object, public KW::Frontend::IFlowStateData {
public:
    explicit OfferPopupState(PlayerPacksData::PackList offers) : m_offers(std::move(offers)) {}

    bool IsEmpty() const { return m_offers.empty(); }
    /// Empty when none is left, as are the next two.
    Engine::Ref<PackData> GetNextOffer() const;
    std::string GetNextOfferScreen() const;
    Engine::Ref<PackData> PopOffer();
    void Clear() { m_offers.clear(); }

private:
    PlayerPacksData::PackList m_offers;
};

/// One offer, full screen: the pack's tile buys it, and each choice of the player is told to the server.
class OfferPopupScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<OfferPopupScreen>& type);

    void OnScreenActivated() override;

    void OnClose();
    void OnBuyClicked();
    void OnShowPackInfo();
    /// Nothing without a current offer.
    void SendServerUpdate(const std::string& state) const;

private:
    Engine::Ref<PackData> m_currentOffer;
    Engine::Handle<PackItem> m_tile;
};

}  // namespace Brim
