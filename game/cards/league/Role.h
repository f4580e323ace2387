#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// Football roles, as flags, so that a group of roles is one value.
ENGINE_ENUM(eRole, None = 0, qb = 1 << 0, rb = 1 << 1, wr = 1 << 2, te = 1 << 3, c = 1 << 4, og = 1 << 5, ot = 1 << 6,
            dt = 1 << 7, de = 1 << 8, lb = 1 << 9, cb = 1 << 10, fs = 1 << 11, ss = 1 << 12, k = 1 << 13, h = 1 << 14,
            kr = 1 << 15, ol = 1 << 16, Linesman = ol | c | og | ot | dt | de, Receivers = rb | wr | te,
            Defence = dt | de | lb | cb | fs | ss, Offence = ol | qb | rb | wr | te);

constexpr eRole operator|(eRole a, eRole b) { return static_cast<eRole>(static_cast<int>(a) | static_cast<int>(b)); }
constexpr eRole operator&(eRole a, eRole b) { return static_cast<eRole>(static_cast<int>(a) & static_cast<int>(b)); }
/// Whether the two have a role in common.
constexpr bool HasRole(eRole roles, eRole role) { return (roles & role) != eRole::None; }
/// Whether a card of that role may take a position of this one: the offensive line's positions also take guards and
/// tackles, every other position only its own role.
constexpr bool CanPlayAt(eRole cardRole, eRole positionRole) {
    if (positionRole == eRole::ol) return cardRole == eRole::og || cardRole == eRole::ot || cardRole == eRole::ol;
    return cardRole == positionRole;
}

}  // namespace Brim
