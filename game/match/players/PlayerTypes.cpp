/*
 * Holds the one set of player switches, which callers share by reference.
 */
#include "game/match/players/PlayerTypes.h"

#include "engine/core/Global.h"

namespace Brim {

namespace {
Engine::Global<PlayerSwitches> g_switches;
}

PlayerSwitches& PlayerSwitches::Get() { return *g_switches; }

}  // namespace Brim
