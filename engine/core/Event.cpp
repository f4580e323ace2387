#include "engine/core/Event.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/UnobservedException.h"
#include "engine/core/Value.h"

namespace Engine {
namespace {

/// Apart, so that counting stays small enough to be inlined where a raise copies the subscriptions.
template <class Subscription>
[[gnu::noinline]] void Free(Subscription* subscription) {
    delete subscription;
}

}  // namespace

/// A raise reads the flags and the callback, and holds the subscription meanwhile, so those share one cache line; the
/// authored call, which only saving reads, comes after.
struct alignas(64) EventBase::Subscription {
    Subscription(const CallbackBase& callback, const Value& authoredCall)
        : callback(callback), authoredCall(authoredCall) {}

    bool removed = false;
    int owners = 1;  ///< The event and the raises under way.
    CallbackBase callback;
    Value authoredCall;
};
static_assert(sizeof(CallbackBase) + 8 <= 64, "a raise reads more than one line of each subscription");

EventBase::SharedSubscription::SharedSubscription(Subscription* subscription) : m_subscription(subscription) {}

EventBase::SharedSubscription::SharedSubscription(const SharedSubscription& other)
    : m_subscription(other.m_subscription) {
    if (m_subscription) ++m_subscription->owners;
}

EventBase::SharedSubscription::~SharedSubscription() {
    if (m_subscription) Release(m_subscription);
}

void EventBase::SharedSubscription::Release(Subscription* subscription) {
    if (--subscription->owners == 0) Free(subscription);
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
    // Many events are raised in every step with nobody listening.
    const std::size_t count = m_subscriptions.size();
    if (count == 0) return;
    // A listener may destroy the event, so nothing below touches it: the raise holds what it calls.
    const auto callEach = [&](const auto& subscriptions) {
        for (const auto& subscription : subscriptions) {
            const CallbackBase& callback = subscription->callback;
            if (subscription->removed || !callback) continue;
            // The subscription keeps its owner's handle, which tells whom a throw concerns even if he is gone.
            try {
                call(callback);
            } catch (...) {
                Log::UnobservedException(callback.Owner().Get());
            }
        }
    };
    // Most events have a few listeners, which stay off the heap, since many are raised in every step; the commonest
    // has one alone, which needs no list of holds.
    constexpr std::size_t kOnStack = 8;
    if (count == 1) {
        Subscription* only = m_subscriptions.front().Get();
        ++only->owners;
        callEach(std::span(&only, 1));
        SharedSubscription::Release(only);
        return;
    }
    if (count <= kOnStack) {
        std::array<Subscription*, kOnStack> held;
        for (std::size_t i = 0; i < count; ++i) {
            held[i] = m_subscriptions[i].Get();
            ++held[i]->owners;
        }
        // What the listeners throw stops in callEach, so that every hold is let go.
        callEach(std::span(held).first(count));
        for (std::size_t i = 0; i < count; ++i) SharedSubscription::Release(held[i]);
        return;
    }
    callEach(std::vector(m_subscriptions));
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
