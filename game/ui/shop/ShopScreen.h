#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Global.h"
#include "framework/core/pools/SimpleSceneObjectPool.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/config/ResourceType.h"

namespace Brim {

class ChainedOfferPanel;
class PackData;
class ShopTabItem;

/// The store: a row of tabs and, for the chosen one, a grid of pack tiles or a page of currency items. It decides which
/// tabs there are and in which order, which packs each pack tab holds, and records which packs the player has seen.
/// Buying happens in the tiles; the screen itself sends nothing to the server.
class ShopScreen final : public KW::Frontend::SingletonFEScreen<ShopScreen>,
                         public KW::Frontend::IScreenActivatedHandler,
                         public KW::Frontend::IScreenDisabledHandler,
                         public KW::Frontend::IFocusHandler {
public:
    using PackList = std::vector<Engine::Ref<PackData>>;

    static constexpr const char* FIRST_TAB = "first_tab";  ///< Asks for the first tab of the row.
    static constexpr const char* NO_TAB = "none";          ///< The current tab before one is shown.
    static constexpr const char* CHAINED_OFFERS_TAB = "chained_offers";

    static void Describe(Engine::Type<ShopScreen>& type);

    /// The tab that the shop opens on, the next time that it opens or regains the focus. Empty for the default.
    static std::string& InitialTab() { return *g_initalTab; }
    static void InitScreen(const std::string& tab) { InitialTab() = tab; }

    const std::string& CurrentTab() const { return m_currentTab; }
    const std::vector<std::string>& Tabs() const { return m_tabs; }

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;

    /// Builds the tab row and each pack tab's list anew.
    void Refresh();
    std::string GetDefaultTab() const;
    /// The pack's tab, else the default pack tab when the row has it, else the first tab.
    std::string GetTabOrDefault(const PackData* pack) const;
    /// Shows the tab; a highlighted pack of the tab goes first.
    void TabClicked(const std::string& tab, const Engine::Ref<PackData>& highlightedPack);
    void OnTabClicked(const std::string& tab);
    void SetSeenPacks() const;

private:
    static inline Engine::Global<std::string> g_initalTab;

    void SetTitle();
    void SetInitialTab();
    void AddPack(const Engine::Ref<PackData>& pack, double now);
    void SortPacks(double now);
    void BuildTabRow();
    void PlaceTiles(const PackList& packs);
    void ShowStoredMessage() const;

    Engine::Handle<Engine::Transform> m_itemGrid;
    Engine::Handle<ChainedOfferPanel> m_chainedOfferPanel;
    KW::SimpleSceneObjectPool m_largeItemsPool;
    KW::SimpleSceneObjectPool m_smallGridPool;
    KW::SimpleSceneObjectPool m_powerPassItemsPool;
    std::vector<eResourceType> m_titleCurrencies;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_currentTab = NO_TAB;
    tsl::ordered_map<std::string, PackList> m_packTabs;
    std::vector<std::string> m_tabs;
    PackList m_seenPacks;
};

/// One button of the shop's tab row. It follows the screen's "tab" to show whether it is the one chosen, and has a pip
/// while a pack on its tab is new or free.
class ShopTabItem final : public KW::Frontend::UIDataDictionaryListener, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ShopTabItem>& type);

    const std::string& Tab() const { return m_tab; }
    void OnInitItem(int index, const Engine::Value& data) override;
    void OnVariableUpdated(const Engine::Value& val) override;

private:
    void OnClicked();
    bool BelongsHere(const PackData& pack) const;
    void CheckForNewPacks() const;

    std::string m_tab;
    std::string m_selectedTab;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_ownDd;
};

}  // namespace Brim
