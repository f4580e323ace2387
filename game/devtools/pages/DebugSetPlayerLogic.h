#pragma once

#include <string>

#include "framework/server/TransactionLogic.h"

namespace KW::Shared {

/// Asks a server with test controls to take this account as another player. The reply is not read.
class DebugSetPlayerLogic final : public Server::TransactionLogic {
public:
    explicit DebugSetPlayerLogic(std::string playerId)
        : TransactionLogic(ORDER_DEPENDENT), m_playerId(std::move(playerId)) {}
    std::string GetHandlerID() const override { return "debugSetPlayer"; }

private:
    void GetData(DictWriter& writer) override { writer.Serialise("new_player_id", m_playerId); }
    bool HandleResponse(const std::string&) override { return true; }

    std::string m_playerId;
};

}  // namespace KW::Shared
