#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {

class Graphic;

/// The base of the controls: it can be switched off, takes the selection when pressed, and shows both.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    static void Describe(Type<Selectable>& type);

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// Whether it is active, enabled and interactable, and no canvas group above it says otherwise.
    bool AcceptsInput() const;

    /// The graphic that is tinted; by default the object's own.
    Handle<Graphic> TargetGraphic() const;

    void Select();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnSelect(BaseEventData& event) override {}
    void OnDeselect(BaseEventData& event) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPress(float amount);
    Routine EaseBack();
    void ShowState();

    bool m_interactable = true;
    Handle<Graphic> m_targetGraphic;
    bool m_tintChildren = false;  ///< Tints every graphic below the object as well.
    Color m_pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color m_disabledTint{1, 1, 1, 0.4f};
    float m_pressedScale = 1;

    float m_pressAmount = 0;  ///< 1 while held, easing to 0 afterwards.
    Vector3 m_restScale{1};
    float m_shownScale = 1;  ///< As a share of the scale at rest.
    Color m_shownTint = Color::White();
    RoutineHandle m_easing;
};

}  // namespace Engine
