#pragma once

namespace Brim {

/// Whether every bit of `wanted` is set.
template <class Enum>
constexpr bool HasFlags(Enum flags, Enum wanted) {
    return (static_cast<int>(flags) & static_cast<int>(wanted)) == static_cast<int>(wanted);
}

}  // namespace Brim
