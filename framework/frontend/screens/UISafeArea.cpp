/*
 * Works out the safe area, fake notches included, and fits rectangles to it by anchoring or
 * scaling. Both components go through Refresh, which calls their Apply only when the area differs
 * from the last one seen.
 */
#include "framework/frontend/screens/UISafeArea.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

// Shares of the device's safe area.
constexpr float NotchShare = 0.06f;
constexpr float BottomBarShare = 0.04f;

Global<UISafeArea::FakeNotches> g_fakeNotches;

// Keeps the margin and shrinks the length. With scales of 1, a length of 900 on a screen of 1000
// has a margin of 100; in a safe area of 940 that leaves 840, so the result is 840 / 900, about
// 0.93.
float ScaleToFit(const RectTransform& rect, const Rect& safeArea, int axis) {
    const float parentScale = rect.Parent() ? rect.Parent()->WorldScale()[axis] : 1;
    const float length = rect.GetRect().Size()[axis] * parentScale / rect.LocalScale()[axis];
    const float margin = Screen::Size()[axis] - length;
    // An empty rectangle or a local scale of zero gives no usable length, and then the scale stays
    // 1.
    return length > 0 && std::isfinite(length) ? (safeArea.Size()[axis] - margin) / length : 1;
}

}  // namespace

void SafeAreaFollower::Describe(Type<SafeAreaFollower>& type) { type.Requires<RectTransform>(); }

void SafeAreaFollower::Refresh() {
    const Rect safeArea = UISafeArea::GetSafeArea();
    if (std::exchange(m_lastSafeArea, safeArea) != safeArea) Apply(safeArea, *GetComponent<RectTransform>());
}

ENGINE_REGISTER(UISafeArea);

UISafeArea::FakeNotches& UISafeArea::Fake() { return *g_fakeNotches; }

Rect UISafeArea::GetSafeArea() {
    const Rect device = Screen::SafeArea();
    const FakeNotches& fake = Fake();
    const Vector2 lower(fake.left ? NotchShare : 0, fake.bottom ? BottomBarShare : 0);
    const Vector2 upper(fake.right ? NotchShare : 0, fake.top ? NotchShare : 0);
    // A fake left notch on a safe area from 0 to 1000 moves its left edge to 60.
    return Rect::FromCorners(device.Min() + lower * device.Size(), device.Max() - upper * device.Size());
}

void UISafeArea::Apply(const Rect& safeArea, RectTransform& rect) {
    rect.SetAnchors(safeArea.Min() / Screen::Size(), safeArea.Max() / Screen::Size());
}

ENGINE_REGISTER(ScaleForUISafeArea);

void ScaleForUISafeArea::Describe(Type<ScaleForUISafeArea>& type) {
    type.Base<SafeAreaFollower>()
        .Field("m_checkWidth", &ScaleForUISafeArea::m_checkWidth)
        .Field("m_checkHeight", &ScaleForUISafeArea::m_checkHeight)
        .Field("m_scaleX", &ScaleForUISafeArea::m_scaleX)
        .Field("m_scaleY", &ScaleForUISafeArea::m_scaleY);
}

void ScaleForUISafeArea::Apply(const Rect& safeArea, RectTransform& rect) {
    // Starting from 1 means that the object is never enlarged, and that the tighter of the checked
    // axes decides.
    float scale = 1;
    if (m_checkWidth) scale = std::min(scale, ScaleToFit(rect, safeArea, 0));
    if (m_checkHeight) scale = std::min(scale, ScaleToFit(rect, safeArea, 1));
    // The one scale goes to both axes unless a flag holds an axis at 1, which gives up the
    // proportions.
    rect.SetLocalScale({m_scaleX ? scale : 1, m_scaleY ? scale : 1, 1});
}

}  // namespace KW::Frontend
