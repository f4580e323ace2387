#pragma once

#include <cstdint>

namespace Brim {

class Driver;

/// Plays like an impatient child: random taps, drags, waits and Back presses, most of them on something that answers.
/// Fails with the action's number when a screen stays on top for too long, or the game quits. Its choices come from
/// their own stream, so the game's streams, and so its matches, are the same as without it. Before each action, when
/// a screen that the script gave `monkey-return` lines for is on top, runs them, which take the game back where the
/// script wants it.
void RunMonkey(Driver& driver, int actions, std::uint64_t seed);

}  // namespace Brim
