#pragma once

namespace Engine {

namespace Detail {
void RememberGlobal(void* global, void (*reset)(void*));
}

/// Process-wide state that is made on first use and thrown away by ResetGlobals: `Global<Cache> g_cache;`.
/// First use and reset belong to the main thread.
template <class T>
class Global {
public:
    constexpr Global() = default;
    Global(const Global&) = delete;

    T& operator*() {
        if (!m_value) Create();
        return *m_value;
    }
    T* operator->() { return &**this; }

private:
    void Create() {
        m_value = new T();
        Detail::RememberGlobal(this, [](void* global) {
            T*& slot = static_cast<Global*>(global)->m_value;
            T* value = slot;
            slot = nullptr;
            delete value;
        });
    }

    T* m_value = nullptr;
};

/// Throws every Global away, newest first. Programs and tests call ResetEngine, which destroys the scenes before it.
void ResetGlobals();

}  // namespace Engine
