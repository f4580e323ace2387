#include "framework/server/ServerWaits.h"

#include "framework/server/ServerController.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Server {

Engine::Wait WaitForSignIn() {
    return Engine::WaitUntil([] { return ServerController::Instance() && ServerController::Instance()->HasAuth(); });
}

Engine::Routine RegisterCommandWhenReady(std::string id, ResponseHandlerFunc handler) {
    while (!ServerTransactionController::Instance()) co_await Engine::NextFrame();
    ServerTransactionController::RegisterClientCommand(id, handler);
}

}  // namespace KW::Server
