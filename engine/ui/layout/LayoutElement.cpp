/*
 * Registers the layout element and ties its property names to getters and setters, so that a value
 * set by name goes through SetProperty and marks the layout if it changed.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(LayoutElement);

// The setters store values as given, without clamping, because a negative size has a meaning of
// its own: left to other components, or no limit for the two maximums.
void LayoutElement::Describe(Type<LayoutElement>& type) {
    type.Property("m_ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
        .Property("m_minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
        .Property("m_preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("m_flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
        .Property("m_minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
        .Property("m_preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("m_flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight)
        .Property("m_layoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority)
        .Property("m_maxWidth", &LayoutElement::MaxWidth, &LayoutElement::SetMaxWidth)
        .Property("m_maxHeight", &LayoutElement::MaxHeight, &LayoutElement::SetMaxHeight);
}

}  // namespace Engine
