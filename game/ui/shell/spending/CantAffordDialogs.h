#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/shop/ShopParams.h"

namespace Brim {

class PackData;

/// The base of the dialogs that say what the player is short of. They belong to the flow stack of the screen that the
/// player is on, and leave it with "ON_SHOP" or "ON_BACK".
class CantAffordDialog : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<CantAffordDialog>& type);

protected:
    /// An empty tab leaves the shop's choice as it is.
    void GoToShop(const std::string& tab) const;

private:
    /// The shop's tab for the confirm button.
    virtual std::string ShopTab() const = 0;
    void OnConfirmClicked() { GoToShop(ShopTab()); }
    void OnRejectClicked();
};

/// Says how much is missing, and recommends the smallest shop item that makes it up.
class CantAffordGotoShopDialog final : public CantAffordDialog {
public:
    ENGINE_ENUM(eState, Simple, ShowBestIap, NotInShop, ShowBestPack, GoToShop);

    static void Describe(Engine::Type<CantAffordGotoShopDialog>& type);
    /// `cost` is the whole price, not the part that is missing.
    static void Show(const std::string& message, const ResourceCollection& cost);

    void OnScreenActivated() override;
    // Both also choose the tab that OnGotoShop opens.
    bool TryGetBestItem(Engine::Ref<ShopParams::ItemDefinition>& bestItem, int requiredAmount);
    bool TryGetBestPack(Engine::Ref<PackData>& bestPack, int requiredAmount);

private:
    std::string ShopTab() const override { return Engine::EnumName(m_resourceType); }
    void OnGotoShop() { CantAffordDialog::GoToShop(m_recommendedTab); }

    eResourceType m_resourceType = eResourceType::NUM;
    std::string m_recommendedTab;
};

/// For a shortage of training experience.
class CantAffordCXPGotoShopDialog final : public CantAffordDialog {
public:
    ENGINE_ENUM(eState, Simple, NotInShop, ShowBestPack);

    static void Describe(Engine::Type<CantAffordCXPGotoShopDialog>& type);
    static bool TryGetBestPack(Engine::Ref<PackData>& bestPack, int requiredAmount);

    void OnScreenActivated() override;

private:
    // The layout has no pack tile, so the shop opens on its own default tab.
    std::string ShopTab() const override { return {}; }
    void OnGotoShop() { GoToShop(ShopTab()); }
};

}  // namespace Brim
