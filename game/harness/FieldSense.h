#pragma once

#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Brim {

class Game;
class Player;

/// What the bot makes of the field. It goes by what a player can see: positions, velocities and routes. The side of the
/// ball holder attacks.
namespace FieldSense {

struct Pass {
    Engine::Handle<Player> receiver;
    float separation = 0;  ///< Metres from where he will catch it to the nearest defender.
    float worth = 0;
};

/// Where a pass thrown now meets the receiver.
Engine::Vector3 LeadPoint(const Player& passer, const Player& receiver);
/// Metres from where a pass thrown now comes down to the nearest defender as he then is, up to a wide-open distance.
float SeparationAt(const Game& game, const Player& passer, Engine::Vector3 point);
/// Whether he would make for a ball coming down there without turning first: he stands, or it is ahead of him.
bool IsHeadingFor(const Player& receiver, Engine::Vector3 point);
/// None while no receiver is ready and within reach.
std::optional<Pass> BestPass(const Game& game);
/// The direction in which the holder gains the most before somebody reaches him.
Engine::Vector3 BestHeading(const Game& game);
/// From the holder to the nearest defender who is free to tackle him.
std::optional<Engine::Vector3> NearestThreat(const Game& game);

}  // namespace FieldSense
}  // namespace Brim
