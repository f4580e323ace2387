#pragma once

#include <string>

namespace KW::Server {

/// The text without the player's token and key or the app's credentials: for free text that leaves the game, such as
/// an error that quotes a request.
std::string WithoutSecrets(std::string text);

}  // namespace KW::Server
