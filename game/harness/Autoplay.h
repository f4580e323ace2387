#pragma once

#include <cstdint>

namespace Brim {

class Driver;

/// Sends the requests that set up and start the next quick match, as its screens would.
void RequestQuickMatch();

/// Waits for a match, and has the bot play it until the server has answered its result. Throws StepFailure when there
/// is none, or it stalls.
void Autoplay(Driver& driver, std::uint64_t seed);

}  // namespace Brim
