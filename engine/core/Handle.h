#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Cast.h"
#include "engine/core/Object.h"

namespace Engine {

/// Thrown by `->` and `*` on an empty Handle or Ref.
class NullReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class Handle;
template <class T>
class Ref;

namespace Detail {

[[noreturn]] void ThrowNullReference(const std::type_info& pointerType);
/// Adds an owner. Throws for an object that Make has not finished making.
void Own(LifeToken& token);

template <class T>
LifeToken* TokenOf(T* pointer) {
    if (!pointer) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return &static_cast<const Object*>(pointer)->Token();
    } else {
        return &dynamic_cast<const Object&>(*pointer).Token();
    }
}

/// What `->` returns: it keeps a shared object alive until the end of the expression.
template <class T>
class Pinned {
public:
    Pinned(T* pointer, LifeToken* token) : m_pointer(pointer), m_token(token->owners > 0 ? token : nullptr) {
        if (m_token) ++m_token->owners;
    }
    Pinned(const Pinned&) = delete;
    ~Pinned() {
        if (m_token) m_token->Disown();
    }
    T* operator->() const { return m_pointer; }

private:
    T* m_pointer;
    LifeToken* m_token;
};

}  // namespace Detail

/// Refers to an object without owning it, and tests false once the object is destroyed.
/// T may be an interface, and need not be complete where the handle is only stored or copied.
template <class T>
class Handle {
public:
    using Target = T;

    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* pointer) : Handle(pointer, Detail::TokenOf(pointer)) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Handle(const Handle<U>& other) : Handle(other.Get(), other.Token()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Ref<U>& ref) : Handle(ref.Get(), ref.Token()) {}
    Handle(const Handle& other) : Handle(other.m_pointer, other.m_token) {}
    Handle(Handle&& other) noexcept : m_pointer(other.m_pointer), m_token(other.m_token) { other.m_token = nullptr; }
    Handle& operator=(Handle other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        std::swap(m_token, other.m_token);
        return *this;
    }
    ~Handle() {
        if (m_token) m_token->Unwatch();
    }

    explicit operator bool() const { return m_token && m_token->alive; }
    /// Null when empty or destroyed. Do not keep the pointer past the current call.
    T* Get() const { return m_token && m_token->alive ? m_pointer : nullptr; }
    T& operator*() const { return *Checked(); }
    Detail::Pinned<T> operator->() const { return {Checked(), m_token}; }

    /// The same object as another class or interface; empty when it is not one.
    template <class U>
    Handle<U> As() const {
        return *this ? CachedCast<U>(m_token->object) : nullptr;
    }
    template <class U>
    bool Is() const {
        return *this && CachedCast<U>(m_token->object);
    }
    /// Shares ownership of an object made by Make; empty when it is gone.
    Ref<T> Lock() const { return Get(); }

    LifeToken* Token() const { return m_token; }

    template <class U>
    bool operator==(const Handle<U>& other) const {
        return m_token == other.Token();
    }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_token == other.Token();
    }
    template <class U>
    bool operator==(U* pointer) const {
        return m_token == Detail::TokenOf(pointer);
    }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    Handle(T* pointer, LifeToken* token) : m_pointer(pointer), m_token(token) {
        if (m_token) m_token->Watch();
    }
    T* Checked() const {
        if (!m_token || !m_token->alive) Detail::ThrowNullReference(typeid(Handle));
        return m_pointer;
    }

    T* m_pointer = nullptr;
    LifeToken* m_token = nullptr;
};

/// Shares ownership of an object made by Make. It stays readable after Destroy. For one thread at a time.
template <class T>
class Ref {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* pointer) : m_pointer(pointer), m_token(Detail::TokenOf(pointer)) {
        if (m_token) Detail::Own(*m_token);
    }
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : m_pointer(other.Get()), m_token(other.Token()) {
        if (m_token) ++m_token->owners;
    }
    Ref(const Ref& other) : m_pointer(other.m_pointer), m_token(other.m_token) {
        if (m_token) ++m_token->owners;
    }
    Ref(Ref&& other) noexcept : m_pointer(other.m_pointer), m_token(other.m_token) {
        other.m_pointer = nullptr;
        other.m_token = nullptr;
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        std::swap(m_token, other.m_token);
        return *this;
    }
    ~Ref() {
        if (m_token) m_token->Disown();
    }

    explicit operator bool() const { return m_token != nullptr; }
    T* Get() const { return m_pointer; }
    T& operator*() const { return *Checked(); }
    Detail::Pinned<T> operator->() const { return {Checked(), m_token}; }

    /// The same object as another class or interface; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return m_token ? CachedCast<U>(m_token->object) : nullptr;
    }
    template <class U>
    bool Is() const {
        return m_token && CachedCast<U>(m_token->object);
    }

    LifeToken* Token() const { return m_token; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_token == other.Token();
    }
    template <class U>
    bool operator==(U* pointer) const {
        return m_token == Detail::TokenOf(pointer);
    }
    bool operator==(std::nullptr_t) const { return !m_token; }

private:
    T* Checked() const {
        if (!m_token) Detail::ThrowNullReference(typeid(Ref));
        return m_pointer;
    }

    T* m_pointer = nullptr;
    LifeToken* m_token = nullptr;
};

template <class T>
Handle(T*) -> Handle<T>;
template <class T>
Handle(const Ref<T>&) -> Handle<T>;
template <class T>
Ref(T*) -> Ref<T>;

struct ObjectFactory {
    template <class T>
    static Ref<T> Adopt(T* created) {
        Object& object = *created;
        object.m_token->shared = true;
        Ref<T> ref(created);
        object.OnCreated();
        return ref;
    }
};

/// Makes a shared object and calls its OnCreated.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
    return ObjectFactory::Adopt(new T(std::forward<Args>(args)...));
}

template <class T>
inline constexpr bool IsHandle = false;
template <class T>
inline constexpr bool IsHandle<Handle<T>> = true;
template <class T>
inline constexpr bool IsRef = false;
template <class T>
inline constexpr bool IsRef<Ref<T>> = true;

}  // namespace Engine

template <class T>
struct std::hash<Engine::Handle<T>> {
    std::size_t operator()(const Engine::Handle<T>& handle) const { return handle.Token() ? handle.Token()->id : 0; }
};

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const { return ref.Token() ? ref.Token()->id : 0; }
};
