#include "game/app/account/BrimFusionAuthManager.h"

#include "engine/core/Global.h"

namespace Brim::BrimFusionAuthManager {
namespace {

struct Tokens {
    std::string access;
    std::string refresh;
};
Engine::Global<Tokens> g_tokens;

}  // namespace

void SetTokens(const std::string& accessToken, const std::string& refreshToken) {
    *g_tokens = {accessToken, refreshToken};
}

const std::string& AccessToken() { return g_tokens->access; }
const std::string& RefreshToken() { return g_tokens->refresh; }

void Logout() { *g_tokens = {}; }

}  // namespace Brim::BrimFusionAuthManager
