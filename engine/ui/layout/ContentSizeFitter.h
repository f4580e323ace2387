/*
 * Keeps one fit mode for each axis and applies it in that axis's layout pass, so width and height
 * can follow different rules; a changed mode marks the layout through SetProperty.
 */
#pragma once

#include <array>

#include "engine/core/Enum.h"
#include "engine/ui/layout/LayoutComponent.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Gives its rectangle the size that the object's layout elements ask for.
class ContentSizeFitter : public LayoutComponent, public ILayoutSelfController {
public:
    ENGINE_ENUM(eFitMode, Unconstrained, MinSize, PreferredSize);

    static void Describe(Type<ContentSizeFitter>& type);

    eFitMode HorizontalFit() const { return m_fit[0]; }
    eFitMode VerticalFit() const { return m_fit[1]; }
    void SetHorizontalFit(eFitMode mode) { SetProperty(m_fit[0], mode); }
    void SetVerticalFit(eFitMode mode) { SetProperty(m_fit[1], mode); }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);

    // Index 0 is the horizontal mode and 1 the vertical, the same numbering that Fit takes.
    std::array<eFitMode, 2> m_fit{};
};

}  // namespace Engine
