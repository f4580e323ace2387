#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Engine {
namespace Detail {

inline constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;

/// Where a T sits in an object of the object's own type, from the object's start, or kNotOne when it is no T.
template <class T, class From>
[[gnu::noinline]] std::ptrdiff_t OffsetOfCast(From* object) {
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    const auto [entry, isNew] = known.try_emplace(&typeid(*object), kNotOne);
    if (isNew) {
        if (T* cast = dynamic_cast<T*>(object))
            entry->second = reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object);
    }
    return entry->second;
}

}  // namespace Detail

/// dynamic_cast for the hot paths that look for a kind of component among many: each object's own type is looked up
/// once, and from then on the answer (whether it is a T, and where the T sits in it) comes from a small table.
/// The answer depends only on the object's own type, so it holds for every object of that type.
template <class T, class From>
T* CachedCast(From* object) {
    if (!object) return nullptr;
    // The types met lately, each in a slot picked by its address, before the table of all the types met: a call
    // mostly meets one of the few types that the last calls met. Plain values, so that a thread reaches them
    // without a test of whether they are made yet.
    struct Recent {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    constexpr int kSlotBits = 4;
    thread_local Recent recent[1 << kSlotBits];
    const std::type_info* const type = &typeid(*object);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (slot.type != type) slot = {type, Detail::OffsetOfCast<T>(object)};
    if (slot.offset == Detail::kNotOne) return nullptr;
    const auto* const bytes = reinterpret_cast<const char*>(object);
    return reinterpret_cast<T*>(const_cast<char*>(bytes) + slot.offset);
}

}  // namespace Engine
