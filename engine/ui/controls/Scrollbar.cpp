/*
 * Turns presses and drags along a track into a value from 0 to 1, and shows that value by
 * anchoring the handle within its parent. The handle starts at the value times the part of the
 * track it leaves free, and a drag inverts this, so both directions must use the same HandleSize.
 * The setters clamp, store and then place the handle.
 */
#include "engine/ui/controls/Scrollbar.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Track.h"

namespace Engine {
namespace {

/// Keeps the handle of a very long list large enough to see and to hold.
constexpr float SmallestHandle = 0.08f;

}  // namespace

ENGINE_REGISTER(Scrollbar);

void Scrollbar::Describe(Type<Scrollbar>& type) {
    type.Base<Selectable>()
        .Field("m_handleRect", &Scrollbar::m_handleRect)
        .Field("m_vertical", &Scrollbar::m_vertical)
        .Property("m_value", &Scrollbar::GetValue, &Scrollbar::SetValueWithoutNotify)
        .Property("m_size", &Scrollbar::Size, &Scrollbar::SetSize)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::SetValue(float value) {
    // Compares the clamped value, so a drag that goes on past an end raises nothing more.
    if (Clamp01(value) == m_value) return;
    SetValueWithoutNotify(value);
    onValueChanged.Raise(GetValue());
}

void Scrollbar::SetValueWithoutNotify(float value) {
    m_value = Clamp01(value);
    ShowValue();
}

void Scrollbar::SetSize(float size) {
    m_size = Clamp01(size);
    ShowValue();
}

void Scrollbar::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!m_handleRect) return;
    // With size 0.2 and value 0.5 the handle starts at 0.4. A press at 0.45 grips it at 0.05 and
    // leaves the value alone; a press at 0.9 misses it, so the handle's middle jumps there and the
    // value becomes (0.9 - 0.1) / 0.8 = 1.
    const float grip = PointerOnTrack(*m_handleRect, TrackAxis(), event).value_or(0) - HandleStart();
    m_grip = grip >= 0 && grip <= HandleSize() ? grip : HandleSize() / 2;
    OnDrag(event);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Scrollbar::OnDrag(PointerEventData& event) {
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    if (!m_handleRect || !AcceptsInput() || HandleSize() >= 1) return;
    const std::optional<float> share = PointerOnTrack(*m_handleRect, TrackAxis(), event);
    if (share) SetValue((*share - m_grip) / (1 - HandleSize()));
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

float Scrollbar::HandleSize() const { return std::max(m_size, SmallestHandle); }

float Scrollbar::HandleStart() const { return m_value * (1 - HandleSize()); }

void Scrollbar::ShowValue() {
    if (HasAwoken() && m_handleRect)
        PlaceOnTrack(*m_handleRect, TrackAxis(), HandleStart(), HandleStart() + HandleSize());
}

}  // namespace Engine
