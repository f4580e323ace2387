#pragma once

#include <array>
#include <cstring>
#include <memory>

#include "engine/core/Handle.h"

namespace Engine {

/// Tells one member function from another, so that a subscription can be found again. All zero for a lambda.
using MethodId = std::array<std::uintptr_t, 2>;

template <class Method>
MethodId IdOfMethod(Method method) {
    MethodId id{};
    static_assert(sizeof method <= sizeof id);
    std::memcpy(id.data(), &method, sizeof method);
    return id;
}

/// What every Callback has, whatever its arguments.
class CallbackBase {
public:
    /// Whether a function was given, even if its owner has since gone.
    bool IsSet() const { return m_function != nullptr; }
    /// Whether calling it would run anything.
    explicit operator bool() const { return m_function && (!m_owner.Token() || m_owner); }

    const Handle<const Object>& Owner() const { return m_owner; }
    const MethodId& Method() const { return m_method; }

protected:
    /// The function is stored without its type; the Callback that stored it knows how to call it.
    using Invoker = void (*)();

    template <class... Args>
    bool Invoke(const Args&... args) const {
        if (!*this) return false;
        // The call may overwrite this very callback.
        const std::shared_ptr<void> function = m_function;
        Call<Args...>(function.get(), args...);
        return true;
    }

    Handle<const Object> m_owner;
    MethodId m_method{};
    std::shared_ptr<void> m_function;
    Invoker m_invoker = nullptr;

private:
    friend class EventBase;

    template <class... Args>
    void Call(void* function, const Args&... args) const {
        // The call may drop the last Ref to its owner, so it owns him meanwhile, as a Ref would.
        const OwnerPin owner(m_owner);
        reinterpret_cast<void (*)(void*, const Args&...)>(m_invoker)(function, args...);
    }

    /// Owns a living owner that Make made for as long as it lives; one that is on the stack or inside another object
    /// cannot be owned.
    class OwnerPin {
    public:
        explicit OwnerPin(const Handle<const Object>& owner)
            : m_token(owner && owner.Token()->shared ? owner.Token() : nullptr) {
            if (m_token) ++m_token->owners;
        }
        OwnerPin(const OwnerPin&) = delete;
        ~OwnerPin() {
            if (m_token) m_token->Disown();
        }

    private:
        LifeToken* m_token;
    };
};

/// A function that belongs to an object, and does not run once that object is gone:
/// `Submit({this, &Shop::OnBought})`, or `Submit({this, [this, id] { Refresh(id); }})`.
/// The function takes either all of the arguments or none. What it throws reaches the caller.
template <class... Args>
class Callback : public CallbackBase {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class OwnerType, class Function>
    Callback(OwnerType* owner, Function function) {
        if (!owner) return;
        m_owner = Detail::TokenOf(owner)->object;
        if constexpr (std::is_member_function_pointer_v<Function>) {
            m_method = IdOfMethod(function);
            Store([owner, function](const Args&... args) {
                if constexpr (std::is_invocable_v<Function, OwnerType*, const Args&...>) {
                    (owner->*function)(args...);
                } else {
                    (owner->*function)();
                }
            });
        } else {
            Store(std::move(function));
        }
    }
    template <class OwnerType, class Function>
    Callback(const Handle<OwnerType>& owner, Function function) : Callback(owner.Get(), std::move(function)) {}
    template <class OwnerType, class Function>
    Callback(const Ref<OwnerType>& owner, Function function) : Callback(owner.Get(), std::move(function)) {}

    /// For a function that captures only values, and so is always safe to run.
    template <class Function>
    static Callback Unowned(Function function) {
        Callback callback;
        callback.Store(std::move(function));
        return callback;
    }

    /// Returns whether the function ran.
    bool operator()(const Args&... args) const { return Invoke<Args...>(args...); }

private:
    template <class Function>
    void Store(Function function) {
        m_function = std::shared_ptr<void>(new Function(std::move(function)));
        m_invoker = reinterpret_cast<Invoker>(+[](void* stored, const Args&... args) {
            if constexpr (std::is_invocable_v<Function&, const Args&...>) {
                (*static_cast<Function*>(stored))(args...);
            } else {
                (*static_cast<Function*>(stored))();
            }
        });
    }
};

}  // namespace Engine
