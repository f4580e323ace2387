#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace Engine {
class LayoutGroup;
class RectTransform;
class ScrollView;
}  // namespace Engine

namespace KW::Frontend {

class FELayer;
class RecycledPlaces;

/// A component of an item object, told which data item the object now shows.
class IGridPopulatorItem {
public:
    virtual void OnInitItem(int index, const Engine::Value& data) = 0;

protected:
    ~IGridPopulatorItem() = default;
};

/// Puts one pooled item object under its own for each item of a list. With a scroll view to recycle in, only the
/// places in view get one, and the rest are held by placeholders. A subclass supplies the pool.
class UIBasePopulator : public Engine::Component {
public:
    using GetPrefabIdDelegate = std::function<std::string(const Engine::Value& data)>;

    static void Describe(Engine::Type<UIBasePopulator>& type);

    UIBasePopulator();
    ~UIBasePopulator() override;

    /// Takes a list, or any std::vector. On an inactive object, the last list given is shown when it is next enabled.
    void Populate(const Engine::Value& datas) { Populate(datas, DefaultDelegate()); }
    void Populate(const Engine::Value& datas, GetPrefabIdDelegate getPrefabId);

    /// Takes effect at the next populate.
    void AttachScroll(const Engine::Handle<Engine::ScrollView>& scroll);
    void OnScrollChanged();

    /// The item object or placeholder that stands, or last stood, at this position.
    Engine::Handle<Engine::SceneObject> GetItem(int index) const;
    /// The longest list so far, not the present one.
    int GetItemCount() const { return static_cast<int>(m_children.size()); }
    void IterateActiveItems(Engine::FunctionRef<void(int, const Engine::Handle<Engine::RectTransform>&)> visit) const;

    /// Raised while scrolling, but not by a populate.
    Engine::Event<Engine::Handle<Engine::Transform>, Engine::Value> OnBecameVisibleEvent;
    Engine::Event<Engine::Handle<Engine::Transform>, Engine::Value> OnBecameInvisibleEvent;
    Engine::Event<> OnGridPopulated;

protected:
    void Awake() override;
    void OnEnable() override;

    virtual GetPrefabIdDelegate DefaultDelegate() { return {}; }
    virtual void PrePopulate() = 0;
    /// A free item object, or none.
    virtual Engine::Handle<Engine::SceneObject> PopulateItem(int index, const Engine::Value& data) = 0;
    virtual void DepopulateItem(const Engine::Handle<Engine::SceneObject>& item) = 0;

    bool IsRecycling() const { return m_recycleScroll && m_layout; }
    /// An inactive copy of the template, under this object.
    Engine::Handle<Engine::SceneObject> CopyTemplate(const Engine::Handle<Engine::SceneObject>& itemPrefab) const;
    /// Deactivates a template that stands in the scene.
    static void HideTemplate(const Engine::Handle<Engine::SceneObject>& itemPrefab);

    int m_siblingIndexOffset = 0;  ///< How many children stay in front of the list.
    int m_dataCount = 0;
    GetPrefabIdDelegate m_getPrefabIdOnEnable;

private:
    struct Element {
        Engine::Value m_data;
        Engine::Handle<Engine::RectTransform> m_rect;
        bool m_showing = false;
    };

    void LateUpdate() override;

    /// The screen's layer is moving out: its flow, and the payload that items look up, may have ended already. Rows
    /// are neither laid out again nor brought into view until it is back.
    bool IsLeaving() const;
    void Repopulate();
    void PopulateFullList();
    void PopulateRecycled();
    void MeasurePlaces();
    bool Show(int index);
    void Release(int index);
    void PopulateData(const Engine::SceneObject& item, int index) const;
    void FitItem(Engine::RectTransform& item) const;
    /// Returns whether any of them was active.
    bool DisableLateChildren(int itemCount) const;
    Engine::RectTransform& OwnRect() const;

    Engine::Handle<Engine::ScrollView> m_recycleScroll;
    bool m_forceRebuildChildFitters = false;
    Engine::Handle<Engine::LayoutGroup> m_layout;
    Engine::Handle<FELayer> m_screenLayer;
    Engine::Value m_data;
    bool m_populateOnEnable = false;
    std::vector<Element> m_children;
    std::unique_ptr<RecycledPlaces> m_places;
    std::vector<int> m_inView;  ///< The showing positions of a recycled list, rising.
    int m_laidOut = -1;         ///< How many items a full list last laid out with their data; -1 when it has not.
};

}  // namespace KW::Frontend
