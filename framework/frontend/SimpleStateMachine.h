#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace KW::Frontend {

/// Its children are its states: those named as the current state are active, and the others are not.
class SimpleStateMachine final : public Engine::Component {
public:
    static void Describe(Engine::Type<SimpleStateMachine>& type);

    const std::string& State() const { return m_state; }
    /// A name that no child has hides them all.
    void SetState(const std::string& state);
    bool IsState(std::string_view state) const { return m_state == state; }
    bool HasState(std::string_view state) const { return static_cast<bool>(GetStateObject(state)); }

    Engine::Handle<Engine::SceneObject> GetStateObject(std::string_view state) const;
    Engine::Handle<Engine::SceneObject> GetCurrentStateGameObject() const { return GetStateObject(m_state); }
    Engine::Handle<Engine::Transform> GetCurrentStateTransform() const;

private:
    void Awake() override;
    void OnEnable() override { ShowCurrentState(); }
    void ShowCurrentState();
    Engine::Routine HideOtherStatesNextFrame();

    std::string m_state;
};

}  // namespace KW::Frontend
