#include "engine/core/Event.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace Engine {
namespace {

/// Apart, so that counting stays small enough to be inlined where a raise copies the subscriptions.
template <class Subscription>
[[gnu::noinline]] void Free(Subscription* subscription) {
    delete subscription;
}

}  // namespace

struct EventBase::Subscription {
    CallbackBase callback;
    Value authoredCall;
    bool removed = false;
    int owners = 1;  ///< The event and the raises under way.
};

EventBase::SharedSubscription::SharedSubscription(Subscription* subscription) : m_subscription(subscription) {}

EventBase::SharedSubscription::SharedSubscription(const SharedSubscription& other)
    : m_subscription(other.m_subscription) {
    if (m_subscription) ++m_subscription->owners;
}

EventBase::SharedSubscription::~SharedSubscription() {
    if (m_subscription && --m_subscription->owners == 0) Free(m_subscription);
}

EventBase::EventBase() = default;

EventBase::EventBase(const EventBase&) {}

EventBase::~EventBase() { Clear(); }

void EventBase::Clear() {
    RemoveIf([](const CallbackBase&) { return true; });
}

bool EventBase::HasListeners() const {
    return std::ranges::any_of(m_subscriptions, [](const auto& entry) { return static_cast<bool>(entry->callback); });
}

Value EventBase::AuthoredCalls() const {
    List calls;
    for (const auto& subscription : m_subscriptions) {
        if (subscription->callback && !subscription->authoredCall.IsNull()) calls.Add(subscription->authoredCall);
    }
    return calls;
}

void EventBase::Subscribe(const CallbackBase& callback) { Subscribe(callback, {}); }

void EventBase::Subscribe(const CallbackBase& callback, const Value& authoredCall) {
    RemoveIf([](const CallbackBase& existing) { return !existing; });
    const auto isSameMethod = [&](const auto& existing) {
        return existing->callback.Owner() == callback.Owner() && existing->callback.Method() == callback.Method();
    };
    const bool isMethod = callback.Method() != MethodId{};
    if (!callback || (isMethod && std::ranges::any_of(m_subscriptions, isSameMethod))) return;
    m_subscriptions.push_back(SharedSubscription(new Subscription{callback, authoredCall}));
}

void EventBase::ForEachListener(FunctionRef<void(const CallbackBase&)> call) const {
    if (m_subscriptions.empty()) return;
    // A listener may destroy the event, so nothing below touches it. Most events have a few listeners, whose copy
    // stays off the heap, since many are raised in every step.
    constexpr std::size_t kOnStack = 8;
    std::array<SharedSubscription, kOnStack> onStack;
    std::vector<SharedSubscription> onHeap;
    std::span<const SharedSubscription> subscriptions;
    if (m_subscriptions.size() <= kOnStack) {
        std::ranges::copy(m_subscriptions, onStack.begin());
        subscriptions = std::span(onStack).first(m_subscriptions.size());
    } else {
        onHeap = m_subscriptions;
        subscriptions = onHeap;
    }
    for (const auto& subscription : subscriptions) {
        if (subscription->removed || !subscription->callback) continue;
        Guarded(subscription->callback.Owner().Get(), [&] { call(subscription->callback); });
    }
}

void EventBase::Unsubscribe(const LifeToken* owner) {
    if (owner) RemoveIf([&](const CallbackBase& callback) { return callback.Owner().Token() == owner; });
}

void EventBase::Unsubscribe(const LifeToken* owner, const MethodId& method) {
    RemoveIf(
        [&](const CallbackBase& callback) { return callback.Owner().Token() == owner && callback.Method() == method; });
}

void EventBase::RemoveIf(FunctionRef<bool(const CallbackBase&)> matches) {
    // Freeing a listener frees what it captured, which may come back to this event: so that waits until the end.
    std::vector<SharedSubscription> removed;
    std::erase_if(m_subscriptions, [&](const auto& subscription) {
        subscription->removed = matches(subscription->callback);
        if (subscription->removed) removed.push_back(subscription);
        return subscription->removed;
    });
}

}  // namespace Engine
