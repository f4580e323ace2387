#pragma once

#include <typeinfo>

#include "engine/core/Global.h"
#include "engine/scene/Component.h"

namespace KW {

namespace Detail {
void ReportSecondSingleton(const std::type_info& type, const Engine::Component& second);
}

/// The base of a manager with one instance: `class Shop : public KW::SingletonComponent<Shop>`. Subclasses of T share
/// its slot. An override of Awake must call this one, as a rule first.
template <class T>
class SingletonComponent : public Engine::Component {
public:
    /// The component of T that woke last. Empty before then and once it is destroyed: nothing is made on demand.
    static Engine::Handle<T> Instance() { return *g_instance; }

protected:
    void Awake() override {
        if (*g_instance) Detail::ReportSecondSingleton(typeid(T), *this);
        *g_instance = &dynamic_cast<T&>(*this);
    }

private:
    SingletonComponent() = default;
    friend T;

    static inline Engine::Global<Engine::Handle<T>> g_instance;
};

}  // namespace KW
