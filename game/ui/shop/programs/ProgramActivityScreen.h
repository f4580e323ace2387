#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/ResourceType.h"
#include "game/config/programs/SeasonalProgramsParams.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace Brim {

class CraftingPanel;
class ExchangeStorePanel;
class ModeSelectEventsPanel;
class ProgramSagaMapPanel;
class ProgramStateData;

/// What the player can do in one program, the seasonal one or another: its saga map, events, recipes, exchange
/// store, about and feature pages and the cards it sells, each a tab when it has something to show.
class ProgramActivityScreen final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler,
                                    public KW::Frontend::IFocusHandler {
public:
    ENGINE_ENUM(eTabs, None, Events, Crafting, Shop, About, Feature, SagaMap, Players);

    static void Describe(Engine::Type<ProgramActivityScreen>& type);
    /// The activity screen of the front end, if it is loaded.
    static Engine::Handle<ProgramActivityScreen> Find();

    /// The next activation reads the flow's payload again.
    void ClearPayload();
    /// The next activation chooses its tab afresh.
    void ResetTab() { m_tab = eTabs::None; }
    void SetTab(eTabs tab, bool wasTabClicked);
    /// A tab entry's button: the entry's dictionary names its tab by "id".
    void OnTabClicked(const Engine::Dictionary& entry);
    eTabs Tab() const { return m_tab; }
    /// Whether the crafting tab of the program calls for attention: a recipe is new, pays or failed, or one in stock
    /// waits for the crafting lesson.
    static bool CraftingTabCalls(const std::string& programId);
    /// The tabs of this screen that a program's tab order names, in its order, with the default order for an empty
    /// one. The order is shared with the live hub, whose tabs are passed over; any other name is logged.
    static std::vector<eTabs> ReadTabOrder(std::vector<std::string> order, const std::string& programId);

    /// The tab that the next activation opens on, once; `None` when unset.
    static eTabs g_overrideTab;
    /// The next crafting tab reopens the last recipe; cleared at the end of every activation.
    bool ShowLastCrafting = false;

private:
    using Definition = Engine::Ref<SeasonalProgramsParams::BaseProgramDefinition>;
    struct TabState {
        bool isEnabled = true;
        bool hasCta = false;
    };

    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;

    Definition FindDefinition() const;
    bool IsPrimary() const;
    void ShowProgramTime();
    void BuildTabs();
    TabState InitTab(eTabs tab);
    eTabs CalculateInitialTab();
    void ShowTab(eTabs tab, bool wasTabClicked);
    void SetTitleResources(eTabs tab) const;
    bool SetDDSkinningImage(const std::string& variable, const std::string& skinId, const std::string& fallback) const;
    void ShowAboutPages();
    Engine::List PurchasablePlayers() const;
    void SetCta(eTabs tab, bool hasCta);
    bool IsListed(eTabs tab) const;

    void OnGoToShop();
    void OnAboutTab() { SetTab(eTabs::About, true); }
    void OnFeatureInfo() { SetTab(eTabs::Feature, true); }
    void OnEventsTab() { SetTab(eTabs::Events, true); }
    void OnExchangeStoreTab() { SetTab(eTabs::Shop, true); }
    void OnCraftingTab() { SetTab(eTabs::Crafting, true); }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<ModeSelectEventsPanel> m_eventsPanel;
    Engine::Handle<ExchangeStorePanel> m_exchangeStorePanel;
    Engine::Handle<ProgramSagaMapPanel> m_sagaMapPanel;
    Engine::Handle<CraftingPanel> m_craftingPanel;

    Engine::Ref<ProgramStateData> m_payload;
    Definition m_definition;
    eTabs m_tab = eTabs::None;
    std::vector<Engine::Dictionary> m_tabData;       ///< The entries shown, in order.
    std::array<Engine::Dictionary, 8> m_dataForTab;  ///< One for each tab, by value.
    std::vector<eResourceType> m_programResources;
};

}  // namespace Brim
