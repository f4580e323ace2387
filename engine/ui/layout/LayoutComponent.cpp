/*
 * Marks the rectangle for a layout rebuild when the component is enabled, disabled or given
 * another parent.
 */
#include "engine/ui/layout/LayoutComponent.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

RectTransform& LayoutComponent::GetRectTransform() const { return *GetTransform().As<RectTransform>(); }

void LayoutComponent::OnEnable() { SetDirty(); }

// Goes straight to the rebuilder, since SetDirty ignores a component that is not active and
// enabled.
void LayoutComponent::OnDisable() { LayoutRebuilder::MarkForRebuild(GetRectTransform()); }

void LayoutComponent::OnTransformParentChanged() { SetDirty(); }

void LayoutComponent::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

}  // namespace Engine
