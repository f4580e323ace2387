#pragma once

#include "engine/ui/RectTransform.h"
#include "game/match/controls/ControlsArea.h"

namespace Brim {

/// A control below a ControlsArea: a pad that rests in a corner of its half, and jumps to where a finger goes down.
class ControlPad : public Engine::Component {
public:
    static void Describe(Engine::Type<ControlPad>& type);

protected:
    enum class eHalf { Left, Right };

    explicit ControlPad(eHalf half) : m_half(half) {}
    void Awake() override;

    const TouchPosition& Touch() const { return m_half == eHalf::Left ? m_area->LeftTouch : m_area->RightTouch; }
    /// In pixels.
    Engine::Vector2 PadPosition() const { return m_pivot->Position(); }
    void MovePadTo(Engine::Vector2 screenPoint) { m_pivot->SetPosition({screenPoint, 0}); }
    void MovePadHome();
    /// Pixels to a unit of the layout. Thresholds are in those units, so that they feel the same in any window.
    float PadScale() const { return m_pivot->WorldScale().x; }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;

private:
    eHalf m_half;
    Engine::Handle<Engine::RectTransform> m_pivot;
    Engine::Handle<ControlsArea> m_area;
};

}  // namespace Brim
