#pragma once

#include <type_traits>

#include "engine/core/FunctionRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

/// Delivers events: `UiEvents::Send(target, &IDragHandler::OnDrag, event)`. An empty or inactive target gets nothing,
/// and a handler's throw is logged.
namespace Engine::UiEvents {

namespace Detail {
using Test = bool (*)(const Object&);
bool Send(const Handle<SceneObject>& target, Test handles, FunctionRef<void(Object&)> call);
Handle<SceneObject> FindHandler(Handle<SceneObject> start, Test handles);

template <class Interface>
bool Implements(const Object& object) {
    return CachedCast<const Interface>(&object) != nullptr;
}
}  // namespace Detail

/// The nearest object, from `start` up through its parents, that handles this kind of event.
template <class Interface>
Handle<SceneObject> FindHandler(const Handle<SceneObject>& start) {
    return Detail::FindHandler(start, &Detail::Implements<Interface>);
}

/// To the handlers of this object only. Returns whether it had any.
template <class Interface, class Data>
bool Send(const Handle<SceneObject>& target, void (Interface::*handler)(Data&), std::type_identity_t<Data>& event) {
    return Detail::Send(target, &Detail::Implements<Interface>,
                        [&](Object& component) { (CachedCast<Interface>(&component)->*handler)(event); });
}

/// To the nearest object that handles it, which is returned.
template <class Interface, class Data>
Handle<SceneObject> SendUp(const Handle<SceneObject>& start, void (Interface::*handler)(Data&),
                           std::type_identity_t<Data>& event) {
    Handle<SceneObject> target = FindHandler<Interface>(start);
    Send(target, handler, event);
    return target;
}

}  // namespace Engine::UiEvents
