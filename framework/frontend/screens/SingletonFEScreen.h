#pragma once

#include <typeinfo>

#include "engine/core/Global.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {

namespace Detail {
void LoadScreenNamedAfter(const std::type_info& type);
void ReportMissingScreenSingleton(const std::type_info& type);
}  // namespace Detail

template <class T>
class ScreenSingletonComponent;

/// The base of the component of a screen that has the class's own name:
/// `class MessageDialog : public SingletonFEScreen<MessageDialog>`. An override of Awake must call this one.
template <class T>
class SingletonFEScreen : public Engine::Component {
public:
    /// Loads the screen if need be. Empty when there is no such screen.
    static Engine::Handle<T> Instance() {
        if (!*g_instance) Detail::LoadScreenNamedAfter(typeid(T));
        return *g_instance;
    }

protected:
    void Awake() override { *g_instance = &dynamic_cast<T&>(*this); }

private:
    SingletonFEScreen() = default;
    friend T;
    friend class ScreenSingletonComponent<T>;

    static inline Engine::Global<Engine::Handle<T>> g_instance;
};

/// The same, and also logs an error when the screen has no such component.
template <class T>
class ScreenSingletonComponent : public SingletonFEScreen<T> {
public:
    static Engine::Handle<T> Instance() {
        const Engine::Handle<T> instance = SingletonFEScreen<T>::Instance();
        if (!instance) Detail::ReportMissingScreenSingleton(typeid(T));
        return instance;
    }

private:
    ScreenSingletonComponent() = default;
    friend T;
};

}  // namespace KW::Frontend
