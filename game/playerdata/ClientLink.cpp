#include "game/playerdata/ClientLink.h"

#include "engine/core/Global.h"

namespace Brim {
namespace {

Engine::Global<ClientLink> g_link;

}  // namespace

ClientLink& ClientLink::Get() { return *g_link; }

}  // namespace Brim
