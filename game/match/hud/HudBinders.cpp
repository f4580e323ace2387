/*
 * Binds single visual properties of a HUD object to variables. Each listener receives a value in
 * OnVariableUpdated and applies it to its own transform, card, material, label, tweener or
 * animator. The listeners do not depend on one another, and share only the object they sit on. The
 * animator listener alone goes on working between updates, counting its delay down in Update.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/TextListener.h"
#include "framework/frontend/tweeners/Tweeners.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using Engine::Handle;
using Engine::Type;
using Engine::Value;
using KW::Frontend::UIDataDictionaryListener;

/// Copies another transform whenever its variable is set, to whatever value.
class DD_MatchTransform final : public UIDataDictionaryListener {
public:
    ENGINE_ENUM(ePosMatchMode, Off, Local, World);
    ENGINE_ENUM(eRotMatchMode, Off, Local, World, MatchUpFromPivot);
    ENGINE_ENUM(eScaleMatchMode, Off, Local);

    static void Describe(Type<DD_MatchTransform>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_target", &DD_MatchTransform::m_target)
            .Field("m_pivot", &DD_MatchTransform::m_pivot)
            .Field("m_positionMode", &DD_MatchTransform::m_positionMode)
            .Field("m_rotationMode", &DD_MatchTransform::m_rotationMode)
            .Field("m_scaleMode", &DD_MatchTransform::m_scaleMode);
    }

private:
    // The copy is made once per update; a target that moves later is not followed until the
    // variable is set again. Any mode other than Off needs m_target.
    void OnVariableUpdated(const Value&) override {
        Engine::Transform& own = *GetTransform();
        if (m_positionMode == ePosMatchMode::World) own.SetPosition(m_target->Position());
        // Local values are copied as plain numbers, so the two objects coincide only if their
        // parents have equal transforms.
        if (m_positionMode == ePosMatchMode::Local) own.SetLocalPosition(m_target->LocalPosition());
        if (m_rotationMode == eRotMatchMode::World) own.SetRotation(m_target->Rotation());
        if (m_rotationMode == eRotMatchMode::Local) own.SetLocalRotation(m_target->LocalRotation());
        // Faces the way the target does, with up leading from the pivot to the target: a pivot at
        // (0, 1, 0) and a target at (0, 3, 0) give (0, 2, 0). If both are in one place, there is
        // no up direction.
        if (m_rotationMode == eRotMatchMode::MatchUpFromPivot)
            own.SetRotation(Engine::LookRotation(m_target->Forward(), m_target->Position() - m_pivot->Position()));
        if (m_scaleMode == eScaleMatchMode::Local) own.SetLocalScale(m_target->LocalScale());
    }

    Handle<Engine::Transform> m_target;
    // Read only by MatchUpFromPivot, so the other modes can leave it unset.
    Handle<Engine::Transform> m_pivot;
    ePosMatchMode m_positionMode = ePosMatchMode::Off;
    eRotMatchMode m_rotationMode = eRotMatchMode::Off;
    eScaleMatchMode m_scaleMode = eScaleMatchMode::Off;
};
ENGINE_REGISTER(DD_MatchTransform);

/// Shows the card of a player in the match, and hides its object for a stand-in or for nobody.
class DD_ShowInGamePlayerCard final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        const Engine::Ref<PlayerStats> player = val.AsRef<PlayerStats>();
        const bool hasCard = player && !player->IsShadowPlayer;
        // The card is filled before its object is shown, and is not refilled when it is about to
        // be hidden.
        if (hasCard) GetComponent<PlayerCardWidget>()->Init(player);
        GetSceneObject()->SetActive(hasCard);
    }
};
ENGINE_REGISTER(DD_ShowInGamePlayerCard);

/// Colours one material of the renderer on its object.
class DD_SetMaterialColor final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetMaterialColor>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_materialIndex", &DD_SetMaterialColor::m_materialIndex);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // A value of another kind leaves the material's colour as it was.
        if (val.Kind() != Value::eKind::Color) return;
        GetComponent<Engine::Renderer>()->OwnMaterial(m_materialIndex)->SetMainColor(val.To<Engine::Color>());
    }

    int m_materialIndex = 0;
};
ENGINE_REGISTER(DD_SetMaterialColor);

/// A number with its sign: +5, +0, -3.
class DD_SetNumberDeltaLabel final : public KW::Frontend::TextListener {
    void OnVariableUpdated(const Value& val) override {
        const std::string text = val.ToString();
        // An empty text stays empty, so that no lone plus appears.
        SetText(text.empty() || text.starts_with('-') || text.starts_with('+') ? text : "+" + text);
    }
};
ENGINE_REGISTER(DD_SetNumberDeltaLabel);

/// Sets where the position tweener on its object ends.
class DD_SetTweenToPosition final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        // Changes only the end point; it does not start the tween.
        GetComponent<KW::Frontend::TweenPosition>()->m_to = val.To<Engine::Vector3>();
    }
};
ENGINE_REGISTER(DD_SetTweenToPosition);

/// Holds the animator on its object still for that many seconds.
class DD_StartAnimatorAfterDelay final : public UIDataDictionaryListener {
    void Initialise() override { m_animator = GetComponent<Engine::Animator>(); }

    // A new value replaces what is left of the old delay, and 0 or less lets the animator run at
    // once.
    void OnVariableUpdated(const Value& val) override {
        m_delay = ConvertValueToFloat(val);
        m_animator->speed = m_delay > 0 ? 0 : 1;
    }

    void Update() override {
        // Once the delay is over the speed is no longer touched here, so it is not overwritten
        // every frame.
        if (m_delay <= 0) return;
        // A delay of 0.05 with frames of 0.02 leaves 0.03, 0.01 and then -0.01, so the third frame
        // releases the animator.
        m_delay -= Engine::Time::DeltaTime();
        if (m_delay <= 0) m_animator->speed = 1;
    }

    Handle<Engine::Animator> m_animator;
    float m_delay = 0;
};
ENGINE_REGISTER(DD_StartAnimatorAfterDelay);

}  // namespace Brim
