#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/inventory/InventorySorter.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

struct SortStateData;

/// The shared picker of a sort: any screen hands it a sorter, the current sort and what to do with a choice.
class SortModal final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    using eSortFunction = InventorySorter::eSortFunction;

    /// One row of the picker.
    struct SortOptionData final : Engine::Object {
        SortOptionData(eSortFunction function, eSortFunction currentSort, Engine::Callback<> onClose,
                       Engine::Callback<eSortFunction> onSelect)
            : Function(function),
              OnClose(std::move(onClose)),
              OnSelect(std::move(onSelect)),
              CurrentSort(currentSort) {}

        bool IsSelected() const { return Function == CurrentSort; }

        eSortFunction Function;
        Engine::Callback<> OnClose;
        Engine::Callback<eSortFunction> OnSelect;
        eSortFunction CurrentSort;
    };

    static void Describe(Engine::Type<SortModal>& type);

    void OnScreenActivated() override;
    void OnClose();
    void OnClearSort();
    void SetActive(bool shown) const { GetSceneObject()->SetActive(shown); }
    bool IsActive() const { return GetSceneObject()->ActiveSelf(); }

private:
    void Awake() override;

    Engine::Ref<InventorySorter> m_inventorySorter;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<SortStateData> m_stateData;
};

/// A row of the sort picker; choosing it applies its sort and closes the picker.
class SortOption final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<SortOption>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnSelect();

private:
    Engine::Ref<SortModal::SortOptionData> m_data;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
