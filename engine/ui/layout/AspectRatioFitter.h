/*
 * Holds the mode and ratio of a rectangle that sizes itself during layout; a changed value marks
 * the layout through SetProperty.
 */
#pragma once

#include "engine/core/Enum.h"
#include "engine/ui/layout/LayoutComponent.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Keeps its rectangle's proportions.
class AspectRatioFitter : public LayoutComponent, public ILayoutSelfController {
public:
    ENGINE_ENUM(eAspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent);

    static void Describe(Type<AspectRatioFitter>& type);

    eAspectMode AspectMode() const { return m_aspectMode; }
    void SetAspectMode(eAspectMode mode) { SetProperty(m_aspectMode, mode); }
    /// Width over height.
    float AspectRatio() const { return m_aspectRatio; }
    void SetAspectRatio(float ratio);

    // Both passes run the whole fit, whichever axis the mode controls, so the vertical pass works
    // from the size as it stands by then.
    void SetLayoutHorizontal() override { Fit(); }
    void SetLayoutVertical() override { Fit(); }

private:
    void Fit();
    void FitToParent();

    eAspectMode m_aspectMode = eAspectMode::None;
    float m_aspectRatio = 1;
};

}  // namespace Engine
