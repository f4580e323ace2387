#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class RectTransform;

/// A number chosen by dragging, from left to right. The fill and the handle are anchored within their parents.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void Describe(Type<Slider>& type);

    float GetValue() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// From 0 at the minimum to 1 at the maximum.
    float NormalizedValue() const;

    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void ShowValue();

    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;  ///< Constrained when read, so that the limits may be set after it.
};

}  // namespace Engine
