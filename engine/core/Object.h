#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace Engine {

class Object;

/// The part of an object that outlives it, so that handles can tell that it is gone.
struct LifeToken {
    Object* object = nullptr;  ///< Null once the object's memory is freed.
    std::uint64_t id = 0;      ///< Counts up in order of construction.
    int watchers = 1;          ///< Handles, plus one for the object. The only count that is safe across threads.
    int owners = 0;            ///< Refs. Dropping the last one destroys the object.
    int keepers = 0;           ///< Running routines: they keep the memory, but not the life.
    bool alive = true;
    bool shared = false;  ///< Made by Make, rather than living on the stack or inside another object.

    void Watch() { __atomic_add_fetch(&watchers, 1, __ATOMIC_RELAXED); }
    /// Inline, since handles come and go by the million; giving the token back is the rare case.
    void Unwatch() {
        if (__atomic_sub_fetch(&watchers, 1, __ATOMIC_ACQ_REL) == 0) OnLastWatcherGone();
    }
    void Disown() {
        if (--owners == 0) OnLastOwnerGone();
    }
    void Unkeep();

private:
    void OnLastOwnerGone();
    [[gnu::noinline]] void OnLastWatcherGone();
    void FreeIfUnused();
};

/// The base of everything with identity. Make one with Make<T>(); refer to it with Handle<T> or Ref<T>.
class Object {
public:
    Object();
    /// A copy is a new object with a life of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// Runs OnDestroy, then ends the object's handles, subscriptions and routines, even while Refs remain.
    virtual void Destroy();
    bool IsDestroyed() const { return !m_token->alive; }

    std::uint64_t InstanceId() const { return m_token->id; }
    /// How the object is named in logs: its type, or its place in the scene.
    virtual std::string DebugName() const;
    /// The text that a Value holding this object prints as.
    virtual std::string ToString() const { return DebugName(); }

    LifeToken& Token() const { return *m_token; }

protected:
    /// Called by Make once construction is over: the first moment for virtual calls and Refs to this object.
    virtual void OnCreated() {}
    /// Teardown belongs here, not in the destructor: handles to the object still work, and a throw is logged.
    virtual void OnDestroy() {}

    void EndLife() { m_token->alive = false; }

private:
    friend struct ObjectFactory;

    LifeToken* m_token;
    bool m_destroying = false;
};

/// A type's name as it is written in code, with its namespaces.
std::string TypeName(const std::type_info& type);

}  // namespace Engine
