#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "framework/server/ResponseHandlerFunc.h"

// For components that may start before the connection's own.
namespace KW::Server {

/// Until the client holds a player's id and token.
Engine::Wait WaitForSignIn();
/// Registers the client command as soon as there is a registry.
Engine::Routine RegisterCommandWhenReady(std::string id, ResponseHandlerFunc handler);

}  // namespace KW::Server
