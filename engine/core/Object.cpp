#include "engine/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::atomic<std::uint64_t> g_lastInstanceId = 0;

}  // namespace

void LifeToken::Unwatch() {
    if (__atomic_sub_fetch(&watchers, 1, __ATOMIC_ACQ_REL) == 0) delete this;
}

void LifeToken::Unkeep() {
    --keepers;
    FreeIfUnused();
}

void LifeToken::OnLastOwnerGone() {
    // Owned again for the length of OnDestroy, which may make Refs of its own.
    ++owners;
    object->Object::Destroy();
    --owners;
    FreeIfUnused();
}

void LifeToken::FreeIfUnused() {
    if (shared && owners == 0 && keepers == 0) delete std::exchange(object, nullptr);
}

Object::Object() : m_token(new LifeToken{.object = this, .id = ++g_lastInstanceId}) {}

Object::~Object() {
    m_token->alive = false;
    m_token->object = nullptr;
    m_token->Unwatch();
}

void Object::Destroy() {
    if (IsDestroyed() || std::exchange(m_destroying, true)) return;
    const Detail::Pinned<Object> pin(this, m_token);
    Guarded(this, [this] { OnDestroy(); });
    EndLife();
}

std::string Object::DebugName() const { return TypeName(typeid(*this)); }

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

void Detail::ThrowNullReference(const std::type_info& pointerType) {
    throw NullReference("Null reference through " + TypeName(pointerType));
}

void Detail::Own(LifeToken& token) {
    if (!token.shared) throw std::logic_error("A Ref needs an object that Make has finished making");
    ++token.owners;
}

Ref<const Object> CallbackBase::PinOwner() const {
    return m_owner && m_owner.Token()->shared ? m_owner.Lock() : nullptr;
}

}  // namespace Engine
