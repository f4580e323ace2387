/*
 * Supplies the concrete tweeners with the reading and writing of their values. The base class
 * turns time into a blended value and passes it to Apply, while GetCurrentValue serves to capture
 * an end from the object's present state. Alpha, colour and fill work through component handles
 * that CacheReferences looks up; position, rotation and scale go straight to the transform and
 * need no cache.
 */
#include "framework/frontend/tweeners/Tweeners.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(TweenAlpha);
ENGINE_REGISTER(TweenColour);
ENGINE_REGISTER(TweenFill);
ENGINE_REGISTER(TweenPosition);
ENGINE_REGISTER(TweenRotation);
ENGINE_REGISTER(TweenScale);

void TweenAlpha::Describe(Type<TweenAlpha>& type) {
    type.Base<GenericTweener>().Field("m_target", &TweenAlpha::m_target);
}

float TweenAlpha::GetCurrentValue() const {
    const std::optional<eTarget> target = UsableTarget();
    if (target == eTarget::CanvasGroup) return m_group->alpha;
    if (target == eTarget::CanvasRenderer) return m_graphic->Tint().a;
    // Any target left at this point is Graphic. Without a usable target the value reads as 0.
    return target ? m_graphic->GetColor().a : 0;
}

// At most one branch applies, and none when the target is empty. The tint and colour writes keep
// the other channels as they are.
void TweenAlpha::Apply(const float& value) {
    const std::optional<eTarget> target = UsableTarget();
    if (target == eTarget::CanvasGroup) m_group->alpha = value;
    if (target == eTarget::CanvasRenderer) m_graphic->SetTint(m_graphic->Tint().WithAlpha(value));
    if (target == eTarget::Graphic) m_graphic->SetColor(m_graphic->GetColor().WithAlpha(value));
}

void TweenAlpha::CacheReferences() {
    m_group = GetComponent<CanvasGroup>();
    m_graphic = GetComponent<Graphic>();
}

// Resolves Auto anew on each call and leaves m_target as set, so a forced recache can change the
// outcome. Auto picks the tint when there is no group, and never the graphic's colour.
std::optional<TweenAlpha::eTarget> TweenAlpha::UsableTarget() const {
    eTarget target = m_target;
    if (target == eTarget::Auto) target = m_group ? eTarget::CanvasGroup : eTarget::CanvasRenderer;
    // The tint and the colour are both reached through the graphic, so one check covers them.
    const bool missing = target == eTarget::CanvasGroup ? !m_group : !m_graphic;
    return missing ? std::nullopt : std::optional(target);
}

void TweenColour::Describe(Type<TweenColour>& type) {
    type.Base<GenericTweener>().Field("m_modifyAlpha", &TweenColour::m_modifyAlpha);
}

Color TweenColour::GetCurrentValue() const { return m_graphic ? m_graphic->GetColor() : Color::Clear(); }

void TweenColour::Apply(const Color& value) {
    // Unless alpha is included, the graphic's present alpha is read back on each write, so a
    // tweener that fades the same colour can run alongside.
    if (m_graphic) m_graphic->SetColor(m_modifyAlpha ? value : value.WithAlpha(m_graphic->GetColor().a));
}

void TweenColour::CacheReferences() { m_graphic = GetComponent<Graphic>(); }

float TweenFill::GetCurrentValue() const { return m_image ? m_image->FillAmount() : 0; }

void TweenFill::Apply(const float& value) {
    if (m_image) m_image->SetFillAmount(value);
}

void TweenFill::CacheReferences() { m_image = GetComponent<Image>(); }

void TweenPosition::Describe(Type<TweenPosition>& type) {
    type.Base<GenericTweener>().Field("m_space", &TweenPosition::m_space);
}

Vector3 TweenPosition::GetCurrentValue() const { return PositionIn(m_space, *GetTransform()); }

void TweenPosition::Apply(const Vector3& value) { SetPositionIn(m_space, *GetTransform(), value); }

void TweenRotation::Describe(Type<TweenRotation>& type) {
    type.Base<GenericTweener>().Field("m_isLocalRotation", &TweenRotation::m_isLocalRotation);
}

Vector3 TweenRotation::GetCurrentValue() const { return AnglesOf(*GetTransform(), m_isLocalRotation); }

void TweenRotation::Apply(const Vector3& value) { SetAnglesOf(*GetTransform(), m_isLocalRotation, value); }

Vector3 TweenScale::GetCurrentValue() const { return GetTransform()->LocalScale(); }

void TweenScale::Apply(const Vector3& value) { GetTransform()->SetLocalScale(value); }

}  // namespace KW::Frontend
