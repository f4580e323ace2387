#pragma once

#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Engine {
class ScrollView;
class Toggle;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BaseFilter;
class FilterGroup;
class FilterOption;
class FilterOptionView;
struct FilterStateData;

/// The base of the modals that edit a filter: its visible groups as sections that open and close, each with its
/// options. The modal edits the pending selection; closing with apply confirms it and closing without drops it.
class FilterModal : public Engine::Component,
                    public KW::Frontend::IScreenActivatedHandler,
                    public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<FilterModal>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;

    void OnFilterToggled(FilterOptionView& optionView);
    void OnFiltersCleared();
    void OnClose(bool apply);

    void Init(const Engine::Ref<BaseFilter>& filter);
    void Open() { SetActive(true); }
    void SetActive(bool shown) const { GetSceneObject()->SetActive(shown); }
    bool IsActive() const { return GetSceneObject()->ActiveSelf(); }
    void ScrollToElement(int index);
    /// Negative, zero or positive as the index comes before, is, or comes after the filter's last group.
    int CompareIndexToLastElement(int index) const;
    bool IsResizable() const { return m_resizable; }

protected:
    /// Hooks of each kind of modal. Here, clearing a choice applies it, and applying and closing tell whoever opened
    /// the modal through the payload's callbacks.
    virtual void FiltersCleared();
    virtual void Apply();
    virtual void Close(bool apply);
    virtual void RemoveUnsupportedCategoryFilters(const std::string& /*tab*/,
                                                  const std::optional<MarketplaceConfig>& /*config*/) {}

    Engine::Ref<BaseFilter> m_filter;
    Engine::Ref<FilterStateData> m_stateData;

private:
    void Awake() override;
    void RefreshOptionViews() const;
    Engine::Routine UpdateScroll(int index);
    /// Returns whether the content moved.
    bool ScrollTo(const Engine::RectTransform& target) const;
    void ReloadGroupLayouts() const;

    Engine::Handle<KW::Frontend::UIBasePopulator> m_filterPopulator;
    Engine::Handle<Engine::ScrollView> m_scrollRect;
    bool m_resizable = true;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_scrollRoutine;
};

/// The modal of the inventory screen's filter, which tells the screen when the filter changed.
class InventoryFilterModal final : public FilterModal {
public:
    static void Describe(Engine::Type<InventoryFilterModal>& type);

private:
    /// Off the Inventory tab the categories "Base" and "NAT" cannot be chosen.
    void RemoveUnsupportedCategoryFilters(const std::string& tab,
                                          const std::optional<MarketplaceConfig>& config) override;
};

/// One group of the modal: a header that opens or closes it, and its options or its sub-groups.
class FilterGroupView final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<FilterGroupView>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void ToggleExpandedState() { SetExpandedState(!m_isExpanded, true, true); }
    void SetExpandedState(bool expanded, bool shouldReload, bool scroll);
    /// Opens or closes the group to match whether it holds a choice, when the modal closes.
    void OnClose();
    bool HasSelected() const;
    /// The option views shown, in its sub-groups too.
    std::vector<Engine::Handle<FilterOptionView>> OptionViews() const;

private:
    void Populate();
    static std::string GetPrefabId(const Engine::Value& option);

    Engine::Handle<KW::Frontend::UIBasePopulator> m_multiGridPopulator;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_subGroupPopulator;
    bool m_resizable = true;
    Engine::Ref<FilterGroup> m_group;
    int m_index = 0;
    Engine::Handle<Engine::SceneObject> m_content;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<FilterModal> m_filterModal;
    bool m_hasSubGroups = false;
    bool m_isExpanded = false;
    bool m_hasPopulated = false;
};

/// An option that the player can choose: a check box, or a radio button for an exclusive one.
class FilterOptionView final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<FilterOptionView>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    /// Shows the pending choice, without telling anyone.
    void UpdateSelectedState();
    Engine::Handle<Engine::Toggle> Toggle() const;
    const Engine::Ref<Brim::FilterOption>& FilterOption() const { return m_filterOption; }

private:
    void OnToggled();

    Engine::Handle<Engine::Toggle> m_radioButton;
    Engine::Handle<Engine::Toggle> m_toggle;
    Engine::Ref<Brim::FilterOption> m_filterOption;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// An option shown but not to be chosen here.
class FilterOptionViewUninteractable final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
};

}  // namespace Brim
