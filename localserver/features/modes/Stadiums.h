#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The player's stadiums-mode state ("setPlayerStadiumsModeData"): the "stadiums" document, with each stadium's lock
/// worked out from the trophies. Send it after any change to the document: the client replaces its whole state.
void SendStadiums(Request& request);

}  // namespace Brim::LocalServer
