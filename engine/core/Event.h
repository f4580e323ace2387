#pragma once

#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/FunctionRef.h"

namespace Engine {

class Value;

/// The subscriptions of an Event, whatever its arguments.
class EventBase {
public:
    EventBase();
    /// Subscriptions belong to one event: a copy starts with none.
    EventBase(const EventBase&);
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase();

    template <class OwnerPointer, class Method>
    void Remove(const OwnerPointer& owner, Method method) {
        Unsubscribe(Handle(owner).Token(), IdOfMethod(method));
    }
    /// Ends every subscription of the owner, lambdas included.
    template <class OwnerPointer>
    void Remove(const OwnerPointer& owner) {
        Unsubscribe(Handle(owner).Token());
    }
    void Clear();
    bool HasListeners() const;

    /// The subscriptions that an asset made, in the form that a described field reads and writes.
    Value AuthoredCalls() const;

protected:
    void Subscribe(const CallbackBase& callback);
    void Subscribe(const CallbackBase& callback, const Value& authoredCall);
    void ForEachListener(FunctionRef<void(const CallbackBase&)> call) const;

    /// A raise holds each subscription, so its callback stays as it is during the call, and calls only those that
    /// would run something.
    template <class... Args>
    static void Call(const CallbackBase& callback, const Args&... args) {
        callback.Call<Args...>(callback.m_function.get(), args...);
    }

private:
    struct Subscription;

    /// Shares a subscription between its event and the raises that are calling it. Like Ref it counts without
    /// atomics, since an event belongs to one thread.
    class SharedSubscription {
    public:
        SharedSubscription() = default;
        explicit SharedSubscription(Subscription* subscription);
        SharedSubscription(const SharedSubscription& other);
        SharedSubscription(SharedSubscription&& other) noexcept
            : m_subscription(std::exchange(other.m_subscription, nullptr)) {}
        SharedSubscription& operator=(SharedSubscription other) noexcept {
            std::swap(m_subscription, other.m_subscription);
            return *this;
        }
        ~SharedSubscription();

        Subscription* Get() const { return m_subscription; }
        Subscription* operator->() const { return m_subscription; }
        /// Lets go of a subscription held without one of these.
        static void Release(Subscription* subscription);

    private:
        Subscription* m_subscription = nullptr;
    };

    void Unsubscribe(const LifeToken* owner);
    void Unsubscribe(const LifeToken* owner, const MethodId& method);
    void RemoveIf(FunctionRef<bool(const CallbackBase&)> matches);

    std::vector<SharedSubscription> m_subscriptions;
};

/// A multicast callback. Each subscription ends with its owner; the same owner and method subscribe only once.
/// A raise calls those who were subscribed when it began and still are. A listener's throw is logged, and the
/// others still run.
template <class... Args>
class Event : public EventBase {
public:
    template <class OwnerPointer, class Function>
    void Add(const OwnerPointer& owner, Function function) {
        Subscribe(Callback<Args...>(owner, std::move(function)));
    }
    void Add(const Callback<Args...>& callback) { Subscribe(callback); }
    void AddAuthored(const Callback<Args...>& callback, const Value& authoredCall) {
        Subscribe(callback, authoredCall);
    }

    void Raise(const Args&... args) const {
        ForEachListener([&](const CallbackBase& callback) { Call<Args...>(callback, args...); });
    }
};

}  // namespace Engine
