#pragma once

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/layout/LayoutComponent.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Overrides the sizes that its object asks of the layout; a negative one is left to the other components.
class LayoutElement : public LayoutComponent, public ILayoutElement, public ILayoutIgnorer {
public:
    static void Describe(Type<LayoutElement>& type);

    bool IgnoreLayout() const override { return m_ignoreLayout; }
    float MinWidth() const override { return m_minWidth; }
    float PreferredWidth() const override { return m_preferredWidth; }
    float FlexibleWidth() const override { return m_flexibleWidth; }
    float MinHeight() const override { return m_minHeight; }
    float PreferredHeight() const override { return m_preferredHeight; }
    float FlexibleHeight() const override { return m_flexibleHeight; }
    int LayoutPriority() const override { return m_layoutPriority; }
    /// The most room that a row or column gives the object, however much it has to share; negative for no limit.
    float MaxWidth() const { return m_maxWidth; }
    float MaxHeight() const { return m_maxHeight; }

    void SetIgnoreLayout(bool ignore) { SetProperty(m_ignoreLayout, ignore); }
    void SetMinWidth(float width) { SetProperty(m_minWidth, width); }
    void SetPreferredWidth(float width) { SetProperty(m_preferredWidth, width); }
    void SetFlexibleWidth(float weight) { SetProperty(m_flexibleWidth, weight); }
    void SetMinHeight(float height) { SetProperty(m_minHeight, height); }
    void SetPreferredHeight(float height) { SetProperty(m_preferredHeight, height); }
    void SetFlexibleHeight(float weight) { SetProperty(m_flexibleHeight, weight); }
    void SetLayoutPriority(int priority) { SetProperty(m_layoutPriority, priority); }
    void SetMaxWidth(float width) { SetProperty(m_maxWidth, width); }
    void SetMaxHeight(float height) { SetProperty(m_maxHeight, height); }

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1;
    float m_preferredWidth = -1;
    float m_flexibleWidth = -1;
    float m_minHeight = -1;
    float m_preferredHeight = -1;
    float m_flexibleHeight = -1;
    int m_layoutPriority = 1;
    float m_maxWidth = -1;
    float m_maxHeight = -1;
};

}  // namespace Engine
