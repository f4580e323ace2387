#include "engine/ui/events/EventSystem.h"

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/scene/Frame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/UiEvents.h"

namespace Engine {
namespace {

Global<std::vector<Handle<EventSystem>>> g_enabledSystems;

void ProcessCurrent() {
    if (const Handle<EventSystem> system = EventSystem::Current())
        Guarded(system.Get(), [&] { system->ProcessInput(); });
}

const FrameSystem g_eventSystem(ePhase::Input, &ProcessCurrent, 10);

}  // namespace

ENGINE_REGISTER(EventSystem);

void EventSystem::Describe(Type<EventSystem>& type) {
    type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

Handle<EventSystem> EventSystem::Current() { return g_enabledSystems->empty() ? nullptr : g_enabledSystems->back(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<GraphicHit> hits = Canvas::Raycast(screenPoint);
    std::vector<RaycastResult> results;
    results.reserve(hits.size());
    for (GraphicHit& hit : hits) {
        results.push_back({hit.graphic->GetSceneObject(), std::move(hit.camera), hit.distance});
    }
    return results;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    // Every finger asks in every frame, and only the foremost hit is wanted.
    std::vector<GraphicHit> hits = Canvas::Raycast(screenPoint);
    if (hits.empty()) return {};
    GraphicHit& front = hits.front();
    return {front.graphic->GetSceneObject(), std::move(front.camera), front.distance};
}

void EventSystem::SetSelectedObject(const Handle<SceneObject>& object) {
    // A handler that changes the selection in turn would have two objects believe that they hold it.
    if (m_selecting || object == m_selected) return;
    const ScopedValue selecting(m_selecting, true);
    BaseEventData event;
    UiEvents::Send(std::exchange(m_selected, object), &IDeselectHandler::OnDeselect, event);
    UiEvents::Send(m_selected, &ISelectHandler::OnSelect, event);
}

void EventSystem::ProcessInput() {
    // Nearly every frame runs the module of the frame before, which needs no handle of its own to be compared.
    if (BaseInputModule* const first = FirstEnabledModule(); first != m_module.Get()) SwitchModule(first);
    if (!m_module) return;

    const Handle<BaseInputModule> module = m_module;
    {
        const ScopedValue processing(m_processing, true);
        module->Process();
    }
    if (!IsActiveAndEnabled()) SwitchModule(nullptr);
}

BaseInputModule* EventSystem::FirstEnabledModule() const {
    // Looked for in place, since every frame asks.
    for (const Ref<Component>& component : GetSceneObject()->Components()) {
        BaseInputModule* module = CachedCast<BaseInputModule>(component.Get());
        if (module && module->IsActiveAndEnabled()) return module;
    }
    return nullptr;
}

void EventSystem::OnEnable() { g_enabledSystems->emplace_back(this); }

void EventSystem::OnDisable() {
    std::erase(*g_enabledSystems, this);
    // A handler may be what disabled the system, and the module is then still using its pointers.
    if (!m_processing) SwitchModule(nullptr);
}

void EventSystem::SwitchModule(const Handle<BaseInputModule>& module) {
    if (module == m_module) return;
    if (const Handle<BaseInputModule> previous = std::exchange(m_module, module)) previous->DeactivateModule();
}

}  // namespace Engine
