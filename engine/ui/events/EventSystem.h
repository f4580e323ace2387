#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/events/EventData.h"

namespace Engine {

class BaseInputModule;

/// Runs the first enabled input module of its object at the start of each frame, and keeps the selection.
/// Disabling it blocks all input to the interface.
class EventSystem : public Component {
public:
    static void Describe(Type<EventSystem>& type);

    /// The one that was enabled last; empty while none is enabled.
    static Handle<EventSystem> Current();

    /// Everything under a screen point that takes input, front to back.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    /// The foremost of those; its object is empty when there is none.
    static RaycastResult Raycast(Vector2 screenPoint);

    const Handle<SceneObject>& SelectedObject() const { return m_selected; }
    void SetSelectedObject(const Handle<SceneObject>& object);

    /// Called by the frame.
    void ProcessInput();

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

private:
    void OnEnable() override;
    void OnDisable() override;
    BaseInputModule* FirstEnabledModule() const;
    void SwitchModule(const Handle<BaseInputModule>& module);

    Handle<BaseInputModule> m_module;
    Handle<SceneObject> m_selected;
    bool m_selecting = false;
    bool m_processing = false;
};

}  // namespace Engine
