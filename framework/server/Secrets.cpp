/*
 * Replaces each credential that the controller and the settings currently hold with a fixed
 * marker, skipping whichever of the two does not exist.
 */
#include "framework/server/Secrets.h"

#include "engine/core/Text.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"

namespace KW::Server {

std::string WithoutSecrets(std::string text) {
    const auto hide = [&](const std::string& secret) {
        // Before sign-in the token is empty and there is nothing to look for.
        if (!secret.empty()) text = Engine::Replace(text, secret, "[hidden]");
    };
    if (const auto server = ServerController::Instance()) {
        hide(server->GetAuthToken());
        hide(server->GetSecretKey());
    }
    if (ServerSettings::Instance()) {
        hide(ServerSettings::AppSecret());
        hide(ServerSettings::DevToken());
    }
    return text;
}

}  // namespace KW::Server
