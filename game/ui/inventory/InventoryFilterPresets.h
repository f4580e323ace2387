#pragma once

#include <string>
#include <vector>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/ui/inventory/FilterPresetOption.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class MarketplaceStateData;

/// The picker of the searches that an inventory context offers, under section titles. It stores nothing: the choice
/// goes back to the inventory screen, whose payload keeps it.
class InventoryFilterPresetModal final : public Engine::Component {
public:
    using FilterPresetOption = Brim::FilterPresetOption;
    using Options = std::vector<Engine::Ref<FilterPresetOption>>;

    static void Describe(Engine::Type<InventoryFilterPresetModal>& type);
    /// "Title" for a section title (a dictionary with its text under "title"), "FilterPresetSelectionView" for a
    /// preset, and nothing for anything else.
    static std::string GetPrefabId(const Engine::Value& option);

    /// Lists the entries, marks the starting preset, and hides the picker.
    void Init(const std::vector<Engine::Value>& visualOptions, Options filterPresetSelectionOptions,
              const Engine::Ref<FilterPresetOption>& startingOption);
    void SetSelectedEventOption(const Engine::Ref<FilterPresetOption>& option);
    /// Shows the picker with fresh counts.
    void Open();
    void OnClose() { SetActive(false); }
    void SetActive(bool shown) const;
    bool IsActive() const;
    const Options& SelectionOptions() const { return m_filterPresetSelectionOptions; }

private:
    template <class Visit>
    void ForEachShownView(Visit visit) const;

    Engine::Handle<KW::Frontend::UIBasePopulator> m_contentPopulator;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Options m_filterPresetSelectionOptions;
};

/// One preset in the picker, with the count pair that the controller gives for it.
class FilterPresetSelectionView final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<FilterPresetSelectionView>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    /// Keeps the counts shown before when the controller has none.
    void RefreshPlayers();
    void RefreshSelected();
    void OnSelect();

private:
    Engine::Ref<FilterPresetOption> m_filterPresetOption;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<MarketplaceStateData> m_stateData;
};

/// Shows values of the chosen preset elsewhere on the screen, as the controller gives them. It shows nothing until it
/// is given values, and again when it is given none: a preset without progress, or no preset.
class InventoryFilterPresetWidget final : public Engine::Component {
public:
    void Init(const Engine::Dictionary& keyValues) { UpdateValues(keyValues); }
    void UpdateValues(const Engine::Dictionary& keyValues);

private:
    void Start() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
