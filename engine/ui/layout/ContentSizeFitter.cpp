/*
 * Sizes the rectangle, one axis at a time, to the minimum or preferred size that
 * LayoutUtility::SizeOf reports for it.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

ENGINE_REGISTER(ContentSizeFitter);

void ContentSizeFitter::Describe(Type<ContentSizeFitter>& type) {
    type.Property("m_horizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit)
        .Property("m_verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
}

void ContentSizeFitter::Fit(int axis) {
    // An unconstrained axis keeps its present size, which leaves PreferredSize as the only
    // alternative to MinSize below.
    if (m_fit[axis] == eFitMode::Unconstrained) return;
    RectTransform& rect = GetRectTransform();
    const LayoutSize size = LayoutUtility::SizeOf(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, m_fit[axis] == eFitMode::MinSize ? size.min : size.preferred);
}

}  // namespace Engine
