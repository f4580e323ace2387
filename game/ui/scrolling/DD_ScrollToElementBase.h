#pragma once

#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace Engine {
class RectTransform;
class ScrollView;
}  // namespace Engine

namespace KW::Frontend {
class UIBasePopulator;
}

namespace Brim {

/// The base of the binders that bring one item of a populator into the middle of its scroll view.
/// The variable is the item's index; a subclass decides when to scroll.
class DD_ScrollToElementBase : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_ScrollToElementBase>& type);

    /// The content's position that centres the element, or a point of it, as far as the content reaches.
    static Engine::Vector2 GetTargetScrollPos(const Engine::ScrollView& scroll, const Engine::RectTransform& element);
    static Engine::Vector2 GetTargetScrollPos(const Engine::ScrollView& scroll, const Engine::RectTransform& element,
                                              Engine::Vector2 rectPoint);
    static Engine::Vector2 GetTargetScrollPosLocal(const Engine::ScrollView& scroll, Engine::Vector3 localPosition,
                                                   Engine::Vector2 rectPoint);

    void OnVariableUpdated(const Engine::Value& val) override;
    /// Returns whether the content moved.
    virtual bool ScrollToElement(const Engine::RectTransform& target);

protected:
    static constexpr int NoIndex = -1;

    void Initialise() override;

    /// Empty for an index outside the list.
    Engine::Handle<Engine::RectTransform> FindTarget(int index) const;
    /// The nearest scroll view above this binder, inactive ones included.
    virtual Engine::ScrollView& GetScrollView() const;
    /// Scrolls to the item at `m_index`, if there is one and this object is active.
    void StartScroll();

    bool m_waitForEndOfFrame = false;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;  ///< By default, the one on this object.
    int m_index = NoIndex;

private:
    Engine::Routine DoScroll(Engine::Handle<Engine::RectTransform> target);
};

}  // namespace Brim
