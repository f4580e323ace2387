#include "game/devtools/frontend/DevelopmentRequests.h"

#include "engine/core/Global.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim::DevelopmentRequests {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

namespace {

Global<std::string> g_outcome;
Global<std::string> g_sentFrom;  ///< The section whose page sent the last request.

std::string OutcomeOf(const std::string& handlerId, const GenericServerTransactionLogic& request) {
    const std::string status =
        request.GetResult() ? request.GetResult()->Get("status").ToString() : std::string("no answer");
    if (status == "NO_TEST_CONTROLS")
        return "The server refused " + handlerId +
               ": it runs without its test controls. Start the game with "
               "--test-controls.";
    if (status == "SUCCESS") return handlerId + ": done.";
    return handlerId + ": the server answered " + status + ".";
}

}  // namespace

void Send(const std::string& handlerId, const Dictionary& fields) {
    const auto request = Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
    *g_outcome = handlerId + ": waiting for the server...";
    *g_sentFrom = KW::Shared::DebugMenu::CurrentSection();
    request->Submit(Callback<Ref<TransactionLogic>>::Unowned([handlerId](const Ref<TransactionLogic>& finished) {
        *g_outcome = OutcomeOf(handlerId, *finished.As<GenericServerTransactionLogic>());
    }));
}

void Hack(const std::string& hackType, const Dictionary& fields) {
    const Dictionary request{{"hack_type", hackType}};
    for (const auto& [key, value] : fields) request.Set(key, value);
    Send("developmentHack", request);
}

void DrawOutcome() {
    if (!g_outcome->empty() && *g_sentFrom == KW::Shared::DebugMenu::CurrentSection())
        KW::Shared::DebugMenu::Label(*g_outcome);
}

}  // namespace Brim::DevelopmentRequests
