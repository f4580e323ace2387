// What the server says in its replies: the first byte picks one of the client commands that the game has registered
// (in order of their ids), and the rest is its data. A handler may refuse data by throwing, as the reply that carried
// it is then dropped; it must not crash, and the game must go on.
#include <cstdint>
#include <exception>
#include <string>

#include "framework/server/ServerTransactionController.h"
#include "tests/fuzz/support/GameAtHub.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

Fuzz::GameAtHub* g_game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_game = new Fuzz::GameAtHub();
    if (std::getenv("FUZZ_LIST_COMMANDS")) {
        const auto ids = KW::Server::ServerTransactionController::Instance()->ClientCommandIds();
        for (size_t i = 0; i < ids.size(); ++i) std::printf("%zu %s\n", i, ids[i].c_str());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto controller = KW::Server::ServerTransactionController::Instance();
    const std::vector<std::string> ids = controller->ClientCommandIds();
    try {
        controller->ProcessClientCommand(ids.at(data[0] % ids.size()), std::string(Fuzz::Text(data + 1, size - 1)),
                                         nullptr);
    } catch (const std::exception& refusal) {
        Engine::Log::Warning(refusal.what());
    }
    g_game->Settle();
    return 0;
}
