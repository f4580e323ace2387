#pragma once

#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"

namespace KW::Server {

/// Holds a state until the transaction controller is idle. Requests that are not order-dependent do not count.
class WaitForTransactions : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<WaitForTransactions>& type);

    /// Hears of each wait, and of one that takes long.
    static Engine::Global<Engine::Callback<std::string>> g_logMethod;

private:
    void OnEnter() override;
    void OnUpdate() override;
    void FinishIfIdle(const char* trace);

    std::string m_finishEvent;
    std::optional<double> m_logTime;  ///< The real time from which the wait counts as long.
};

}  // namespace KW::Server
