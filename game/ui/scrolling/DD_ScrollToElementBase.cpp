/*
 * Turns an item index into a scroll position and moves the scroll view there. A variable update
 * only stores the index and cancels a pending scroll; a subclass then calls StartScroll, which
 * finds the item through the populator and starts a routine that ends in the virtual
 * ScrollToElement. The static position functions feed one another and are also used by
 * ScrollRectUtility.
 */
#include "game/ui/scrolling/DD_ScrollToElementBase.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/Debug.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/scrolling/ScrollTargets.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

void DD_ScrollToElementBase::Describe(Type<DD_ScrollToElementBase>& type) {
    type.Base<UIDataDictionaryListener>()
        .Field("m_waitForEndOfFrame", &DD_ScrollToElementBase::m_waitForEndOfFrame)
        .Field("m_populator", &DD_ScrollToElementBase::m_populator);
}

Vector2 DD_ScrollToElementBase::GetTargetScrollPos(const ScrollView& scroll, const RectTransform& element) {
    return GetTargetScrollPos(scroll, element, element.GetRect().Center());
}

Vector2 DD_ScrollToElementBase::GetTargetScrollPos(const ScrollView& scroll, const RectTransform& element,
                                                   Vector2 rectPoint) {
    return GetTargetScrollPosLocal(scroll, element.LocalPosition(), rectPoint);
}

// Adds a point in the element's own space to the element's position in the content: a position of
// (300, -50) and a centre of (20, 0) give (320, -50). The sum is right for a direct, unscaled and
// unrotated child of the content.
Vector2 DD_ScrollToElementBase::GetTargetScrollPosLocal(const ScrollView& scroll, Vector3 localPosition,
                                                        Vector2 rectPoint) {
    return ScrollTargets::CentringIfScrollable(scroll, Vector2(localPosition) + rectPoint);
}

void DD_ScrollToElementBase::Initialise() {
    if (!m_populator) m_populator = GetComponent<UIBasePopulator>();
}

void DD_ScrollToElementBase::OnVariableUpdated(const Value& val) {
    StopAllRoutines();
    m_index = ConvertValueToInt(val);
}

bool DD_ScrollToElementBase::ScrollToElement(const RectTransform& target) {
    return ScrollTargets::JumpTo(GetScrollView(), GetTargetScrollPos(GetScrollView(), target));
}

// Virtual because a binder may sit outside the list that it scrolls. There must be a scroll view
// above, as the result is dereferenced.
ScrollView& DD_ScrollToElementBase::GetScrollView() const { return *GetComponentInParent<ScrollView>(true); }

Handle<RectTransform> DD_ScrollToElementBase::FindTarget(int index) const {
    // An index outside the list, NoIndex included, is an ordinary case and is not logged. Only a
    // valid index without an item is.
    if (index < 0 || index >= m_populator->GetItemCount()) return nullptr;
    if (const Handle<SceneObject> item = m_populator->GetItem(index)) return item->GetComponent<RectTransform>();
    KW::Debug::LogErrorFormat("Unable to find target to scroll to for index {0} for variable {1}", index,
                              m_variableName);
    return nullptr;
}

void DD_ScrollToElementBase::StartScroll() {
    // The index is kept when the object is inactive, so a subclass can scroll from its OnEnable.
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    if (const Handle<RectTransform> target = FindTarget(m_index)) StartRoutine(DoScroll(target));
}

Routine DD_ScrollToElementBase::DoScroll(Handle<RectTransform> target) {
    if (m_waitForEndOfFrame) co_await EndOfFrame();
    ScrollToElement(*target);
}

}  // namespace Brim
