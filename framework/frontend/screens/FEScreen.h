#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {

/// Makes its object a screen, known by the object's name. It names the layers that it needs, and passes the screen
/// manager's calls on to the handlers beside it. Its object stays active; its layers come and go.
class FEScreen final : public Engine::Component {
public:
    static void Describe(Engine::Type<FEScreen>& type);

    const std::vector<std::string>& RequiredLayers() const { return m_activeLayers; }
    bool IsLayerRequired(std::string_view layerName) const;
    /// Whether the screens below keep their focus and their input.
    bool SharesFocus() const { return m_sharesFocus; }
    bool HasFocus() const { return m_pendingHasFocus && m_hasFocus; }

    /// The stack that showed it last, which is also the name of the flow stack that it belongs to.
    const std::string& StackName() const { return m_stackName; }
    void SetStackName(std::string stackName) { m_stackName = std::move(stackName); }
    /// Sends the event to that flow stack.
    void SendFlowEvent(const std::string& eventName) const;

    // The screen manager's calls.
    void Init();
    void InitLayers() const;
    /// Takes effect at the next UpdateFocus.
    void SetFocus(bool focus) { m_pendingHasFocus = focus; }
    void UpdateFocus(bool isInitialFocus);
    void TransitionIn();
    void TransitionInFinished() const;
    void TransitionOut();
    void RemovedFromStack() const;
    void UpdateCurrent() const;
    bool BackButtonPressed() const;

private:
    void Start() override;
    void OnDestroy() override;
    Engine::Routine ActivateWhenClear();

    std::vector<std::string> m_activeLayers;
    bool m_sharesFocus = false;
    bool m_hasFocus = false;
    bool m_pendingHasFocus = false;
    std::string m_stackName;

    Handlers<IScreenUpdateHandler> m_updateHandlers;
    Handlers<IFocusHandler> m_focusHandlers;
    Handlers<IUnfocusHandler> m_unfocusHandlers;
    Handlers<IScreenActivatedHandler> m_activatedHandlers;
    Handlers<ITransitionInFinishHandler> m_transInFinishHandlers;
    Handlers<ITransitionOutStartHandler> m_transOutStartHandlers;
    Handlers<IScreenDisabledHandler> m_disabledHandlers;
    Handlers<IBackButtonHandler> m_backButtonHandlers;
};

}  // namespace KW::Frontend
