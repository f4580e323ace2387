// Binders that fill lists.

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIGridPopulator.h"

using namespace Engine;

namespace KW::Frontend {

// Turns a data dictionary value into list items, by handing a collection or a bare count to the
// object's UIBasePopulator, or by initialising children that already exist. An update looks its
// components up afresh and passes on the whole list, so nothing is carried over from the value
// before. A value that should be a collection and is not leaves the items as they were.
class DD_PopulateUIGridPopulator final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        const auto populator = GetComponent<UIBasePopulator>();
        if (populator && CheckIsCollection(val)) populator->Populate(val);
    }
};
ENGINE_REGISTER(DD_PopulateUIGridPopulator);

/// Shows so many items, each with the data 0.
class DD_PopulateGridPopulatorFromCount final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        // A negative count becomes an empty list: unclamped, -1 would turn into a huge unsigned
        // size and the vector would throw. 3 gives 0, 0, 0.
        if (const auto populator = GetComponent<UIBasePopulator>())
            populator->Populate(std::vector<int>(std::max(val.ToInt(), 0)));
    }
};
ENGINE_REGISTER(DD_PopulateGridPopulatorFromCount);

/// Deals a list out to the items that its object already has as children. Those left over are given null.
class DD_PopulateChildIGridPopulatorItems final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (!CheckIsCollection(val)) return;
        const List& data = val.AsList();
        int index = 0;
        // With 2 entries and 4 items, items 2 and 3 get null; with 5 entries the fifth is dropped.
        for (const auto& item : Items()) {
            item->OnInitItem(index, index < data.Count() ? data.At(index) : Value());
            ++index;
        }
    }
    std::vector<Handle<IGridPopulatorItem>> Items() const {
        const auto populator = GetComponent<UIGridPopulator>();
        std::vector<Handle<IGridPopulatorItem>> items;
        for (const Handle<Transform>& child : GetTransform()->Children()) {
            // A template kept among the children would otherwise use up an entry. Without a
            // populator no child is skipped.
            if (populator && child->GetSceneObject() == populator->ItemPrefab()) continue;
            if (const auto item = child->GetComponent<IGridPopulatorItem>()) items.push_back(item);
        }
        return items;
    }
};
ENGINE_REGISTER(DD_PopulateChildIGridPopulatorItems);

}  // namespace KW::Frontend
