// Text frames as they arrive over the game's socket, handed to the connection's listeners as if the server had sent
// them, while the game sits at the hub.
#include <chrono>
#include <cstdint>
#include <string>

#include "framework/server/socket/ClientSocketController.h"
#include "framework/server/socket/WebSocketAdapter.h"
#include "tests/fuzz/support/GameAtHub.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

using KW::Server::ClientSocketController;

Fuzz::GameAtHub* g_game = nullptr;

/// The hub keeps no socket open by itself, so this asks for one as a feature of the game would.
Engine::Handle<KW::Server::WebSocketAdapter> ConnectedSocket() {
    const auto controller = ClientSocketController::Instance();
    const auto isConnected = [&] { return controller->State() == ClientSocketController::eState::CONNECTED; };
    if (controller && !isConnected()) {
        controller->Connect(true);
        // The server answers in its own time, which a loaded machine stretches: give it seconds, not frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!g_game->StepUntil(isConnected, 30) && std::chrono::steady_clock::now() < deadline) {
        }
    }
    const auto socket = controller && isConnected()
                            ? controller->GetSceneObject()->GetComponent<KW::Server::WebSocketAdapter>()
                            : Engine::Handle<KW::Server::WebSocketAdapter>();
    if (!socket) {
        std::fprintf(stderr, "The game has no socket\n");
        std::abort();
    }
    return socket;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_game = new Fuzz::GameAtHub();
    ConnectedSocket();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto socket = ConnectedSocket();
    socket->OnMessage.Raise(socket, std::string(Fuzz::Text(data, size)));
    g_game->Settle();
    return 0;
}
