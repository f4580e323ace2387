/*
 * Maps the pointer's share of the track onto the range between the limits, and the value back onto
 * the anchors of the fill and the handle, both along the horizontal axis. The stored number stays
 * as it was given; GetValue clamps and rounds it, and both the display and the change event go by
 * that result.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Track.h"

namespace Engine {

ENGINE_REGISTER(Slider);

void Slider::Describe(Type<Slider>& type) {
    type.Base<Selectable>()
        .Field("m_fillRect", &Slider::m_fillRect)
        .Field("m_handleRect", &Slider::m_handleRect)
        .Property("m_minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("m_maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Field("m_wholeNumbers", &Slider::m_wholeNumbers)
        .Property("m_value", &Slider::GetValue, &Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::GetValue() const {
    const float value = Clamp(m_value, m_minValue, m_maxValue);
    return m_wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const { return InverseLerp(m_minValue, m_maxValue, GetValue()); }

void Slider::SetMinValue(float value) {
    // Moving a limit can change what GetValue returns, but raises no event.
    m_minValue = value;
    ShowValue();
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    ShowValue();
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& event) {
    // The share is measured on the parent of the handle, or of the fill when there is no handle.
    const Handle<RectTransform> part = m_handleRect ? m_handleRect : m_fillRect;
    if (!part || !AcceptsInput()) return;
    // With limits 10 and 20, a share of 0.25 gives 12.5, which reads as 13 with whole numbers.
    if (const std::optional<float> share = PointerOnTrack(*part, 0, event))
        SetValue(Lerp(m_minValue, m_maxValue, *share));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

void Slider::Set(float value, bool notify) {
    const float before = GetValue();
    m_value = value;
    ShowValue();
    // Compares the values as read: with whole numbers, going from 3.1 to 3.4 stays at 3 and raises
    // nothing.
    if (notify && GetValue() != before) onValueChanged.Raise(GetValue());
}

void Slider::ShowValue() {
    if (!HasAwoken()) return;
    const float share = NormalizedValue();
    // The fill stretches from the start to the share, while the handle's two anchors meet at the
    // share, so it moves without stretching.
    if (m_fillRect) PlaceOnTrack(*m_fillRect, 0, 0, share);
    if (m_handleRect) PlaceOnTrack(*m_handleRect, 0, share, share);
}

}  // namespace Engine
