#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

/// dynamic_cast for the hot paths that look for a kind of component among many: each object's own type is looked up
/// once, and from then on the answer (whether it is a T, and where the T sits in it) comes from a small table.
/// The answer depends only on the object's own type, so it holds for every object of that type.
template <class T, class From>
T* CachedCast(From* object) {
    if (!object) return nullptr;
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    const auto* const bytes = reinterpret_cast<const char*>(object);
    const auto [entry, isNew] = known.try_emplace(&typeid(*object), kNotOne);
    if (!isNew)
        return entry->second == kNotOne ? nullptr : reinterpret_cast<T*>(const_cast<char*>(bytes) + entry->second);
    T* cast = dynamic_cast<T*>(object);
    if (cast) entry->second = reinterpret_cast<const char*>(cast) - bytes;
    return cast;
}

}  // namespace Engine
