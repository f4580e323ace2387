#pragma once

#include "engine/core/Global.h"
#include "engine/core/Handle.h"

namespace KW {

/// The base of the interface to an outside service: `class IStore : public KW::Service<IStore>`. The scene chooses the
/// implementation, a component that calls Provide when it wakes.
template <class Interface>
class Service {
public:
    /// Empty while the scene has none.
    static Engine::Handle<Interface> Instance() { return *g_instance; }

protected:
    ~Service() = default;

    void Provide() { *g_instance = static_cast<Interface*>(this); }

private:
    Service() = default;
    friend Interface;

    static inline Engine::Global<Engine::Handle<Interface>> g_instance;
};

}  // namespace KW
