/*
 * Keeps a graph state waiting while the controller is busy, testing once on entry and again on
 * each update, then sends the finish event.
 */
#include "framework/server/WaitForTransactions.h"

#include "engine/core/Time.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Server {

ENGINE_REGISTER(WaitForTransactions);

Engine::Global<Engine::Callback<std::string>> WaitForTransactions::g_logMethod;

namespace {

constexpr double kLongWait = 5;  // Seconds.

}  // namespace

void WaitForTransactions::Describe(Engine::Type<WaitForTransactions>& type) {
    type.Field("m_finishEvent", &WaitForTransactions::m_finishEvent);
}

void WaitForTransactions::OnEnter() {
    (*g_logMethod)("WaitForTransactions enter");
    m_logTime = Engine::Time::RealtimeSinceStartup() + kLongWait;
    FinishIfIdle("WaitForTransactions completeImmediate");
}

void WaitForTransactions::OnUpdate() {
    // Entered at 100, the wait is reported by the first update after 105. The reset keeps later
    // updates from repeating it.
    if (m_logTime && Engine::Time::RealtimeSinceStartup() > *m_logTime) {
        m_logTime.reset();
        (*g_logMethod)("WaitForTransactions longWait");
    }
    FinishIfIdle("WaitForTransactions completeLater");
}

void WaitForTransactions::FinishIfIdle(const char* trace) {
    const auto controller = ServerTransactionController::Instance();
    // A missing controller counts as idle, so the state cannot wait for one that does not exist.
    if (controller && controller->IsBusy()) return;
    (*g_logMethod)(trace);
    SendEvent(m_finishEvent);
    Finish();
}

}  // namespace KW::Server
