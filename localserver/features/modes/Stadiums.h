#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The player's stadiums-mode state ("setPlayerStadiumsModeData"): the "stadiums" document, with each stadium's lock
/// worked out from the trophies. Send it after any change to the document: the client replaces its whole state.
void SendStadiums(Request& request);
/// The same state as "updatePlayerStadiumsModeData", as the server sends it when the document changes outside a
/// request of the mode's own.
void SendStadiumsUpdate(Request& request);

}  // namespace Brim::LocalServer
