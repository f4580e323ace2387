#pragma once

namespace Brim {

/// The coach's level is counted from 0, as the server keeps it and as the unlock rules compare it, and shown to the
/// player counted from 1: a new coach is level 1, and his first collection on the XP road makes him level 2.
constexpr int ShownLevel(int level) { return level + 1; }

}  // namespace Brim
