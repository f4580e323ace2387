#pragma once

#include <string>

namespace Brim {

/// Holds the identity service's tokens for this run, once the player has signed in to an account of the publisher.
/// They are never written to disk: the game server keeps the link.
namespace BrimFusionAuthManager {

void SetTokens(const std::string& accessToken, const std::string& refreshToken);
const std::string& AccessToken();
const std::string& RefreshToken();
/// Forgets both tokens.
void Logout();

}  // namespace BrimFusionAuthManager
}  // namespace Brim
