// Text frames as they arrive over the game's socket, handed to the connection's listeners as if the server had sent
// them, while the game sits at the hub.
#include <cstdint>
#include <string>

#include "framework/server/socket/ClientSocketController.h"
#include "framework/server/socket/WebSocketAdapter.h"
#include "tests/fuzz/support/GameAtHub.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

Fuzz::GameAtHub* g_game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_game = new Fuzz::GameAtHub();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto controller = KW::Server::ClientSocketController::Instance();
    const auto socket = controller ? controller->GetSceneObject()->GetComponent<KW::Server::WebSocketAdapter>()
                                   : Engine::Handle<KW::Server::WebSocketAdapter>();
    if (!socket) {
        std::fprintf(stderr, "The game has no socket\n");
        std::abort();
    }
    socket->OnMessage.Raise(socket, std::string(Fuzz::Text(data, size)));
    g_game->Settle();
    return 0;
}
