#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Routine.h"

namespace KW::NetworkUtils {

/// The device's address on a home network (192.168.x.x), or "127.0.0.1".
std::string GetLocalIP();
/// Empty until known. While it is, a call without `forceUseCached` asks the echo service in the background, unless a
/// question is on its way already; after an answer that is no address, the next call asks again.
std::string GetPublicIP(bool forceUseCached = false);
/// Asks the echo service. `onAddress` runs only if the answer is an address.
Engine::Routine FetchPublicIP(Engine::Callback<std::string> onAddress);

}  // namespace KW::NetworkUtils
