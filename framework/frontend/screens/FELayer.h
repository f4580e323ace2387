#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class Camera;
class Canvas;
class GraphicRaycaster;
}  // namespace Engine

namespace KW::Frontend {

/// Moves the layer at or above its object in and out. Times are real seconds; an update returns true while it runs.
class FELayerTransition : public Engine::Component {
public:
    virtual void StartTransitionIn() = 0;
    virtual void StartTransitionOut() = 0;
    virtual bool UpdateTransitionIn(float dt) = 0;
    virtual bool UpdateTransitionOut(float dt) = 0;
};

/// A drawable part of the front end that screens require by its object's name. The object is active only while a
/// screen shows it.
class FELayer : public Engine::Component {
public:
    ENGINE_ENUM(eState, TRANSITIONING_IN, IN, TRANSITIONING_OUT, OUT);

    eState State() const { return m_state; }
    bool IsInitialised() const { return m_initialised; }
    bool IsTransitioning() const { return m_state == eState::TRANSITIONING_IN || m_state == eState::TRANSITIONING_OUT; }
    /// These two are false on an inactive object.
    bool IsTransitioningOut() const;
    bool IsTransitioningAndActive() const;
    bool HasFocus() const { return m_pendingHasFocus && m_hasFocus; }

    /// That of the topmost screen that requires it.
    const std::string& StackName() const { return m_stackName; }
    void SetStackName(std::string stackName) { m_stackName = std::move(stackName); }

    // The screen manager's calls.
    /// Wakes the object, registers the layer and hides it. Later calls do nothing.
    virtual void Init();
    virtual void SetDepth(int /*depth*/) {}
    virtual void SetInputEnabled(bool /*inputEnabled*/) {}
    void TransitionIn();
    void TransitionOut();
    /// Takes effect at the next UpdateFocus.
    void SetFocus(bool focus) { m_pendingHasFocus = focus; }
    void UpdateFocus(bool isInitial);
    bool BackButtonPressed() const;

private:
    void Start() override { Init(); }
    void OnDestroy() override;
    void Run(Engine::Routine transition);
    Engine::Routine Enter();
    Engine::Routine Leave();

    eState m_state = eState::OUT;
    bool m_initialised = false;
    bool m_hasFocus = false;
    bool m_pendingHasFocus = false;
    std::string m_stackName;
    Engine::RoutineHandle m_transition;

    Handlers<IScreenActivatedHandler> m_screenActivatedHandlers;
    Handlers<ITransitionInFinishHandler> m_transInFinishHandlers;
    Handlers<ITransitionOutStartHandler> m_transOutStartHandlers;
    Handlers<IScreenDisabledHandler> m_screenDisabledHandlers;
    Handlers<IFocusHandler> m_focusHandlers;
    Handlers<IBackButtonHandler> m_backButtonHandlers;
};

class FECanvasLayer final : public FELayer, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<FECanvasLayer>& type);

    const Engine::Handle<Engine::Canvas>& GetCanvas() const { return m_canvas; }
    void SetRaycasterEnabled(bool enable);

    void Init() override;
    void SetDepth(int depth) override;
    void SetInputEnabled(bool inputEnabled) override { SetRaycasterEnabled(inputEnabled); }
    void OnScreenActivated() override;
    void OnScreenDisabled() override;

private:
    Engine::Handle<Engine::Canvas> m_canvas;
    Engine::Handle<Engine::GraphicRaycaster> m_raycaster;
};

class FECameraLayer final : public FELayer, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<FECameraLayer>& type);

    void SetDepth(int depth) override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;

private:
    void Awake() override;

    Engine::Handle<Engine::Camera> m_camera;  ///< By default the object's own.
};

}  // namespace KW::Frontend
