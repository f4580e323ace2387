#pragma once

#include "game/cards/league/BrimStructure.h"
#include "localserver/store/Documents.h"

namespace Brim::LocalServer {

/// The club that the player supports, and plays the campaign as. The league's first, until one is chosen.
BrimStructure::eTeam ClubOf(Documents& player);

}  // namespace Brim::LocalServer
