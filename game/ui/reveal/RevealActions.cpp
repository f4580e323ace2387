// The flow actions of a pack's reveal.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/ui/reveal/RevealBallPassScreen.h"
#include "game/ui/reveal/RevealController.h"

namespace Brim {
namespace {

using namespace Engine;

class FinishReveal final : public GraphAction {
    void OnEnter() override {
        if (const auto reveal = RevealController::Instance()) reveal->OnRevealEnd();
        Finish();
    }
};
ENGINE_REGISTER(FinishReveal);

/// Loads a scene beside those that are open, once; it finishes when the scene has woken.
class LoadAdditiveScene final : public GraphAction {
public:
    static void Describe(Type<LoadAdditiveScene>& type) { type.Field("m_sceneName", &LoadAdditiveScene::m_sceneName); }

private:
    void OnEnter() override {
        if (Scenes::IsLoaded(m_sceneName)) return Finish();
        m_load = Scenes::Load(m_sceneName);
    }
    void OnUpdate() override {
        if (m_load && m_load->IsDone()) Finish();
    }

    std::string m_sceneName;
    Ref<SceneOperation> m_load;
};
ENGINE_REGISTER(LoadAdditiveScene);

class UnloadScene final : public GraphAction {
public:
    static void Describe(Type<UnloadScene>& type) { type.Field("m_sceneName", &UnloadScene::m_sceneName); }

private:
    void OnEnter() override {
        if (Scenes::IsLoaded(m_sceneName)) Scenes::Unload(m_sceneName);
        Finish();
    }

    std::string m_sceneName;
};
ENGINE_REGISTER(UnloadScene);

/// Puts a copy of the template that an object variable holds under one of the machine's objects. The copy joins the
/// layer of the object that it is put under, so that the camera that draws a reveal draws what rises out of it too.
class InstantiateFromVariable final : public GraphAction {
public:
    static void Describe(Type<InstantiateFromVariable>& type) {
        type.Field("variable", &InstantiateFromVariable::m_variable)
            .Names("variable")
            .Field("parent", &InstantiateFromVariable::m_parent);
    }

private:
    void OnEnter() override {
        const Ref<SceneObject> prefab = Variables().Get(m_variable).AsRef<SceneObject>();
        if (prefab && m_parent) {
            const Handle<SceneObject> copy = Instantiate(Handle<SceneObject>(prefab), m_parent);
            const int layer = m_parent->GetSceneObject()->Layer();
            for (const Handle<Transform>& part : copy->GetComponentsInChildren<Transform>(true))
                part->GetSceneObject()->SetLayer(layer);
        }
        Finish();
    }

    std::string m_variable;
    Handle<Transform> m_parent;
};
ENGINE_REGISTER(InstantiateFromVariable);

/// Moves the ball-pass reveal on to another stage of its animation.
class SetBallPassAnimationState final : public GraphAction {
public:
    static void Describe(Type<SetBallPassAnimationState>& type) {
        type.Field("m_animationState", &SetBallPassAnimationState::m_animationState);
    }

private:
    void OnEnter() override {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        if (const auto screen = screens->GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen"))
            screen->SetAnimationState(m_animationState);
        Finish();
    }

    RevealBallPassScreen::eAnimationState m_animationState = RevealBallPassScreen::eAnimationState::Explosion;
};
ENGINE_REGISTER(SetBallPassAnimationState);

}  // namespace
}  // namespace Brim
