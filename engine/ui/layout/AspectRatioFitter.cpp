/*
 * Derives one side of the rectangle from the other, or both from the parent's size, so that width
 * divided by height equals m_aspectRatio.
 */
#include "engine/ui/layout/AspectRatioFitter.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER(AspectRatioFitter);

void AspectRatioFitter::Describe(Type<AspectRatioFitter>& type) {
    type.Property("m_aspectMode", &AspectRatioFitter::AspectMode, &AspectRatioFitter::SetAspectMode)
        .Property("m_aspectRatio", &AspectRatioFitter::AspectRatio, &AspectRatioFitter::SetAspectRatio);
}

// The lower bound keeps the ratio above zero, which the divisions by it rely on.
void AspectRatioFitter::SetAspectRatio(float ratio) { SetProperty(m_aspectRatio, Clamp(ratio, 0.001f, 1000.0f)); }

void AspectRatioFitter::Fit() {
    RectTransform& rect = GetRectTransform();
    const Vector2 size = rect.GetRect().Size();
    switch (m_aspectMode) {
        case eAspectMode::None: break;
        // A width of 200 at a ratio of 2 gives a height of 100.
        case eAspectMode::WidthControlsHeight: rect.SetSizeWithCurrentAnchors(1, size.x / m_aspectRatio); break;
        case eAspectMode::HeightControlsWidth: rect.SetSizeWithCurrentAnchors(0, size.y * m_aspectRatio); break;
        case eAspectMode::FitInParent:
        case eAspectMode::EnvelopeParent: FitToParent(); break;
    }
}

void AspectRatioFitter::FitToParent() {
    RectTransform& rect = GetRectTransform();
    const Handle<RectTransform> parent = rect.ParentRect();
    if (!parent) return;

    const Vector2 room = parent->GetRect().Size();
    const float widthAtFullHeight = room.y * m_aspectRatio;
    // In a parent of 400 by 300 at a ratio of 2, full height would need a width of 600.
    // FitInParent takes 400, giving 400 by 200; EnvelopeParent takes 600, giving 600 by 300.
    const float width = m_aspectMode == eAspectMode::FitInParent ? std::min(room.x, widthAtFullHeight)
                                                                 : std::max(room.x, widthAtFullHeight);
    // Stretched, so that a change of the parent's size reaches this rectangle and marks it.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({0, 0});
    // With stretched anchors the delta is the difference from the parent's size: 400 by 200 in 400
    // by 300 gives (0, -100).
    rect.SetSizeDelta(Vector2(width, width / m_aspectRatio) - room);
}

}  // namespace Engine
