#include "engine/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIM_ASAN 1
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef BRIM_ASAN
#define BRIM_ASAN 0
#endif

#include "engine/core/Callback.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::atomic<std::uint64_t> g_lastInstanceId = 0;

/// Where life tokens live: side by side in blocks that are kept for the next tokens, rather than each anywhere in the
/// heap, so that a pass that takes or drops Refs to many objects made together walks a few lines of their tokens
/// rather than a line for each. Any thread may take a token or give one back.
class TokenPool {
public:
    LifeToken* Take() {
        const std::lock_guard lock(m_mutex);
        if (!m_free) Grow();
        Slot* slot = m_free;
        Unpoison(slot);
        m_free = slot->next;
        return reinterpret_cast<LifeToken*>(slot);
    }
    void Give(LifeToken* token) {
        token->~LifeToken();
        Slot* slot = reinterpret_cast<Slot*>(token);
        const std::lock_guard lock(m_mutex);
        slot->next = m_free;
        Poison(slot);
        m_free = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(LifeToken) unsigned char bytes[sizeof(LifeToken)];
    };
    static constexpr std::size_t kSlotsPerBlock = 2048;

    void Grow() {
        m_blocks.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
        Slot* block = m_blocks.back().get();
        // From the first slot on, so that tokens taken one after another lie in order.
        for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
            block[i].next = m_free;
            Poison(&block[i]);
            m_free = &block[i];
        }
    }
    // Under AddressSanitizer a free slot stays unreadable, as freed memory is.
    static void Poison([[maybe_unused]] Slot* slot) {
#if BRIM_ASAN
        __asan_poison_memory_region(slot, sizeof(Slot));
#endif
    }
    static void Unpoison([[maybe_unused]] Slot* slot) {
#if BRIM_ASAN
        __asan_unpoison_memory_region(slot, sizeof(Slot));
#endif
    }

    std::mutex m_mutex;
    Slot* m_free = nullptr;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
};

TokenPool& Tokens() {
    // Never destroyed: objects of static storage give their tokens back as they are destroyed, up to the very end.
    static TokenPool* const pool = new TokenPool;
    return *pool;
}

}  // namespace

void LifeToken::OnLastWatcherGone() { Tokens().Give(this); }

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

Object::Object() : m_token(new(Tokens().Take()) LifeToken{.object = this, .id = ++g_lastInstanceId}) {}

Object::~Object() {
    Detail::ForgetGuarded(this);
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

}  // namespace Engine
