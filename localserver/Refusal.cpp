/*
 * Logs a refusal and returns its HTTP response at once, with the reason as "error" in a JSON body.
 */
#include "localserver/Refusal.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "localserver/Values.h"

namespace Brim::LocalServer {

HttpResponse Refusal(const std::string& what, const std::string& reason, eHttpStatus status) {
    Engine::Log::Info("Refused " + what + ": " + reason);
    return {status, Engine::Json::Write(Dictionary{{"error", reason}})};
}

}  // namespace Brim::LocalServer
