#pragma once

#include <cstdint>

#include "engine/core/FunctionRef.h"
#include "engine/core/Value.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Driver;

/// Sends the requests that set up and start the next quick match, as its screens would.
void RequestQuickMatch();

/// From the hub, has a new quick match staged with these overrides of the server's match settings, and waits until
/// its scene is there. The streams are seeded just before, so that a seed gives the same match whatever came first.
/// `lateFrames` more frames pass in the front end first, which must not change the match either.
void LoadQuickMatch(Driver& driver, const Engine::Dictionary& overrides, std::uint64_t seed, int lateFrames = 0);

/// Waits for a match, and has the bot play it until the server has answered its result, calling `afterFrame` after
/// each frame. Throws StepFailure when there is none, or it stalls.
void Autoplay(Driver& driver, std::uint64_t seed, Engine::FunctionRef<void()> afterFrame = [] {});
/// The same, but returns as soon as the match next comes to this play state, and leaves the bot playing on.
void AutoplayUntil(Driver& driver, std::uint64_t seed, ePlayState state);

}  // namespace Brim
