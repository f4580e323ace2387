// The binders that scroll to a populator's item. Only assets name them.

#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/scrolling/ScrollTargets.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

/// Scrolls back to one item whenever the variable is set, to whatever value, and whenever the list reappears.
class DD_ResetScrollOnChange final : public DD_ScrollToElementBase {
public:
    static void Describe(Type<DD_ResetScrollOnChange>& type) {
        type.Base<DD_ScrollToElementBase>().Field("m_resetToIndex", &DD_ResetScrollOnChange::m_resetToIndex);
    }

    void OnVariableUpdated(const Value&) override {
        DD_ScrollToElementBase::OnVariableUpdated(m_resetToIndex);
        StartScroll();
    }

private:
    void OnEnable() override { StartScroll(); }

    int m_resetToIndex = 0;
};

/// Scrolls to the item when its object is clicked.
class DD_ScrollToElementOnClick final : public DD_ScrollToElementBase, public IPointerClickHandler {
public:
    static void Describe(Type<DD_ScrollToElementOnClick>& type) {
        type.Base<DD_ScrollToElementBase>().Field("m_populatorRef", &DD_ScrollToElementOnClick::m_populatorRef);
    }

private:
    void OnEnable() override {
        if (!m_populator) m_populator = m_populatorRef;
    }
    void OnPointerClick(PointerEventData&) override { StartScroll(); }
    // The button may sit outside the list that it scrolls.
    ScrollView& GetScrollView() const override { return *m_populator->GetComponentInParent<ScrollView>(true); }

    Handle<UIBasePopulator> m_populatorRef;
};

/// Scrolls to the item as soon as the list is there, and again each frame until its layout has settled.
class DD_ScrollToElementByIndex final : public DD_ScrollToElementBase {
public:
    static void Describe(Type<DD_ScrollToElementByIndex>& type) {
        type.Base<DD_ScrollToElementBase>().Field("m_isInChildPopulator",
                                                  &DD_ScrollToElementByIndex::m_isInChildPopulator);
    }

    void OnVariableUpdated(const Value& val) override {
        DD_ScrollToElementBase::OnVariableUpdated(val);
        if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(Follow());
    }

    bool ScrollToElement(const RectTransform& target) override {
        if (!m_isInChildPopulator) return DD_ScrollToElementBase::ScrollToElement(target);
        ScrollView& scroll = GetScrollView();
        const Vector3 inContent = scroll.content->InverseTransformPoint(target.Position());
        return ScrollTargets::JumpTo(scroll, GetTargetScrollPosLocal(scroll, inContent, target.Pivot()));
    }

private:
    void OnEnable() override {
        StopAllRoutines();
        StartRoutine(Follow());
    }

    Routine Follow() {
        if (m_index == NoIndex) co_return;
        while (!m_populator->IsActiveAndEnabled()) co_await NextFrame();
        const int index = std::exchange(m_index, NoIndex);
        for (;;) {
            if (m_waitForEndOfFrame) co_await EndOfFrame();
            const Handle<RectTransform> target = FindTarget(index);
            if (!target || !ScrollToElement(*target) || Input::WasPrimaryPressed()) co_return;
            co_await NextFrame();
        }
    }

    bool m_isInChildPopulator = false;
};

ENGINE_REGISTER(DD_ResetScrollOnChange);
ENGINE_REGISTER(DD_ScrollToElementOnClick);
ENGINE_REGISTER(DD_ScrollToElementByIndex);

}  // namespace Brim
