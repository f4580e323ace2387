#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/shop/ShopParams.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PackData;
class PackItem;

/// The base of the dialogs that say what the player is short of. They belong to the flow stack of the screen that the
/// player is on, and leave it with "ON_SHOP" or "ON_BACK". One that comes back from a purchase made from the dialog
/// itself with the shortage made up goes back by itself, since what it says no longer holds.
class CantAffordDialog : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<CantAffordDialog>& type);

    virtual void OnConfirmClicked() = 0;
    /// Back to where the player was, on the stack of the layer on top.
    void OnRejectClicked() const;

protected:
    /// Opens the shop on the tab, or on the shop's own choice when it is empty. `ownStack` sends the event to the
    /// dialog's own stack rather than the top layer's.
    void GoToShop(const std::string& tab, bool ownStack) const;
    /// Whether the screen shows the same shortage again, on the way back from a screen opened over it.
    bool IsReturningTo(const Engine::Ref<Engine::Object>& payload);
    /// The player's balances, by the number of the resource type.
    static std::vector<int> Balances();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;  ///< The screen's, on the dialog's own object.

private:
    void Awake() override;

    Engine::Ref<Engine::Object> m_payload;
};

/// Says how much is missing, and recommends the smallest shop item that makes it up.
class CantAffordGotoShopDialog final : public CantAffordDialog {
public:
    ENGINE_ENUM(eState, Simple, ShowBestIap, NotInShop, ShowBestPack, GoToShop);

    static void Describe(Engine::Type<CantAffordGotoShopDialog>& type);
    /// `cost` is the whole price, not the part that is missing.
    static void Show(const std::string& message, const ResourceCollection& cost);

    void OnScreenActivated() override;
    /// The shop on the tab of the missing resource.
    void OnConfirmClicked() override;
    /// The shop on the tab of the recommendation.
    void OnGotoShop();
    // Both also choose the tab that OnGotoShop opens.
    bool TryGetBestItem(Engine::Ref<ShopParams::ItemDefinition>& bestItem, int requiredAmount);
    bool TryGetBestPack(Engine::Ref<PackData>& bestPack, int requiredAmount);

private:
    eResourceType m_resourceType = eResourceType::NUM;
    std::string m_recommendedTab;
    Engine::Handle<PackItem> m_bestPack;
};

/// For a shortage of training experience, with the pack of the shop that would make it up.
class CantAffordCXPGotoShopDialog final : public CantAffordDialog {
public:
    ENGINE_ENUM(eState, Simple, NotInShop, ShowBestPack);

    static void Describe(Engine::Type<CantAffordCXPGotoShopDialog>& type);
    static bool TryGetBestPack(Engine::Ref<PackData>& bestPack, int requiredAmount);

    void OnScreenActivated() override;
    void OnConfirmClicked() override { GoToShop(PackTab(), false); }
    void OnGotoShop() { GoToShop(PackTab(), true); }

private:
    /// The tab of the pack on the tile, if it holds one that has a tab.
    std::string PackTab() const;

    Engine::Handle<PackItem> m_bestPack;
    std::vector<int> m_balancesAtOpening;
};

/// Says what something costs, and recommends nothing.
class GenericCantAffordDialog final : public CantAffordDialog {
public:
    static void Describe(Engine::Type<GenericCantAffordDialog>& type);

    void OnScreenActivated() override;
    void OnConfirmClicked() override { GoToShop(Engine::EnumName(m_resourceType), false); }

private:
    eResourceType m_resourceType = eResourceType::NUM;
};

}  // namespace Brim
