#pragma once

#include <cstdint>
#include <string_view>

/// A quick, stable hash of text. It is no defence against forgery.
namespace KW::FNV1a_32 {

inline constexpr uint32_t Offset = 2166136261;
inline constexpr uint32_t Prime = 16777619;

constexpr uint32_t GetHash(std::string_view text) {
    uint32_t hash = Offset;
    for (const unsigned char byte : text) hash = (hash ^ byte) * Prime;
    return hash;
}

}  // namespace KW::FNV1a_32
