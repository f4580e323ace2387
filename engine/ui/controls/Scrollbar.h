#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class RectTransform;

/// A handle that slides within its parent. The value is 0 at the left or the bottom, and 1 at the other end.
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void Describe(Type<Scrollbar>& type);

    float GetValue() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// The share of the track that the handle covers.
    float Size() const { return m_size; }
    void SetSize(float size);

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    int TrackAxis() const { return m_vertical ? 1 : 0; }
    float HandleSize() const;
    float HandleStart() const;
    void ShowValue();

    Handle<RectTransform> m_handleRect;
    bool m_vertical = false;
    float m_value = 0;
    float m_size = 0.2f;
    float m_grip = 0;  ///< Where the handle is held, from its start, as a share of the track.
};

}  // namespace Engine
