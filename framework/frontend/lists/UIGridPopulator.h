#pragma once

#include <deque>

#include "framework/frontend/lists/UIBasePopulator.h"

namespace Engine {
class Transform;
}

namespace KW::Frontend {

/// A populator whose items are copies of one template or, without one, the children that it already has.
class UIGridPopulator : public UIBasePopulator {
public:
    static void Describe(Engine::Type<UIGridPopulator>& type);

    const Engine::Handle<Engine::SceneObject>& ItemPrefab() const { return m_itemPrefab; }
    /// Makes copies of the template until there are this many.
    void SetNumItems(int num);
    virtual void Clear();

protected:
    void Awake() override;
    /// The pool is the object's own children, and so cannot grow.
    virtual void OnChildrenAdopted();

private:
    void PrePopulate() override;
    Engine::Handle<Engine::SceneObject> PopulateItem(int index, const Engine::Value& data) override;
    void DepopulateItem(const Engine::Handle<Engine::SceneObject>& item) override { m_availablePool.push_back(item); }

    Engine::Handle<Engine::SceneObject> m_itemPrefab;
    int m_maxItems = 20;  ///< How many are made on waking, unless the list recycles.
    bool m_dynamicSize = true;
    std::vector<Engine::Handle<Engine::SceneObject>> m_items;
    std::deque<Engine::Handle<Engine::SceneObject>> m_availablePool;
};

/// The populator of the markers that point at things outside the screen. Its items make themselves known to it by
/// registering, once each.
class OffscreenIndicatorPopulator final : public UIGridPopulator {
public:
    static void Describe(Engine::Type<OffscreenIndicatorPopulator>& type);

    void RegisterIndicator(const Engine::Handle<Engine::Transform>& indicatorTransform);
    const std::vector<Engine::Handle<Engine::Transform>>& Indicators() const { return m_indicators; }
    void Clear() override;

private:
    /// Unlike a plain grid, one whose items were set by hand keeps its dynamic size setting.
    void OnChildrenAdopted() override {}

    Engine::Handle<Engine::Transform> m_indicatorParent;  ///< Where the layout keeps them; informative only.
    std::vector<Engine::Handle<Engine::Transform>> m_indicators;
};

/// Hands an item's data, a dictionary, to the variables of its object, so that binders alone can show it. A declared
/// value that the data leaves out goes back to its first, rather than keep the last item's.
class SimpleUIGridPopulatorItem final : public Engine::Component, public IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
};

}  // namespace KW::Frontend
