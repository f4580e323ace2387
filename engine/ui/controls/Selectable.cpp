/*
 * Keeps a press amount from 0 to 1 and derives the tint and the scale from it. A press sets the
 * amount to 1, a release starts a routine that lowers it over several frames, and disabling drops
 * it to 0 at once. These paths meet in ShowState, which remembers the tint and scale it last
 * applied and touches the graphics or the transform only when they differ.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventSystem.h"

namespace Engine {
namespace {

constexpr float ReleaseSeconds = 0.12f;
constexpr float SmallestPressedScale = 0.1f;

}  // namespace

void Selectable::Describe(Type<Selectable>& type) {
    type.Property("m_interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic)
        .Field("m_tintChildren", &Selectable::m_tintChildren)
        .Field("m_pressedTint", &Selectable::m_pressedTint)
        .Field("m_disabledTint", &Selectable::m_disabledTint)
        .Field("m_pressedScale", &Selectable::m_pressedScale)
        .Handler("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool interactable) {
    // The new state is stored even while the control is inactive; OnEnable shows it later.
    if (std::exchange(m_interactable, interactable) == interactable || !IsActiveAndEnabled()) return;
    const Handle<EventSystem> system = EventSystem::Current();
    // A control that is switched off must not stay selected.
    if (!interactable && system && system->SelectedObject() == GetSceneObject()) system->SetSelectedObject(nullptr);
    ShowState();
}

bool Selectable::AcceptsInput() const {
    return IsActiveAndEnabled() && m_interactable && CanvasGroup::EffectOn(*GetTransform()).interactable;
}

Handle<Graphic> Selectable::TargetGraphic() const {
    return m_targetGraphic ? m_targetGraphic : GetComponent<Graphic>();
}

void Selectable::Select() {
    if (const Handle<EventSystem> system = EventSystem::Current()) system->SetSelectedObject(GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!AcceptsInput()) return;
    // An ease still running from the last release would lower the amount while the control is
    // held.
    m_easing.Stop();
    ShowPress(1);
    Select();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_easing.Stop();
    if (m_pressAmount > 0) m_easing = StartRoutine(EaseBack());
}

void Selectable::OnEnable() { ShowState(); }

void Selectable::OnDisable() {
    m_easing.Stop();
    ShowPress(0);
}

Routine Selectable::EaseBack() {
    while (m_pressAmount > 0) {
        co_await NextFrame();
        // Unscaled time lets the release finish while the game is paused. A frame of 0.03 seconds
        // takes off 0.03 / 0.12 = 0.25, so a full press fades in four such frames.
        ShowPress(MoveTowards(m_pressAmount, 0, Time::UnscaledDeltaTime() / ReleaseSeconds));
    }
}

void Selectable::ShowPress(float amount) {
    m_pressAmount = amount;
    ShowState();
}

void Selectable::ShowState() {
    const Color tint = m_interactable ? Lerp(Color::White(), m_pressedTint, m_pressAmount) : m_disabledTint;
    // The shown tint starts as white, so an interactable control at rest leaves its graphics
    // untouched when first enabled.
    if (std::exchange(m_shownTint, tint) != tint) {
        if (const Handle<Graphic> target = TargetGraphic()) target->SetTint(tint);
        if (m_tintChildren) {
            for (const Handle<Graphic>& graphic : GetComponentsInChildren<Graphic>(true)) graphic->SetTint(tint);
        }
    }

    // The lower limit keeps a pressed scale of zero or less from flattening or flipping the
    // object.
    const float scale = Lerp(1.0f, std::max(m_pressedScale, SmallestPressedScale), m_pressAmount);
    if (scale == m_shownScale) return;
    // Whatever else has scaled the object since, such as a tween, decides its size at rest.
    Transform& transform = *GetTransform();
    // With a rest scale of 1 and a shown share of 0.9, the transform should stand at 0.9. If it
    // stands at 2 instead, 2 becomes the scale at rest, and a share of 1 then gives 2.
    if (transform.LocalScale() != m_restScale * m_shownScale) m_restScale = transform.LocalScale();
    m_shownScale = scale;
    transform.SetLocalScale(m_restScale * scale);
}

}  // namespace Engine
