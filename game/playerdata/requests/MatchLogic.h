#pragma once

#include "framework/server/TransactionLogic.h"

namespace Brim {

/// Starts a match that belongs to no mode.
class StartMatchLogic : public KW::Server::TransactionLogic {
public:
    StartMatchLogic() : TransactionLogic(ORDER_DEPENDENT) {}

    std::string GetHandlerID() const override { return "startMatch"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

/// Reports the score of such a match.
class FinishMatchLogic : public KW::Server::TransactionLogic {
public:
    FinishMatchLogic(int playerScore, int opponentScore) : TransactionLogic(ORDER_DEPENDENT) {
        m_data.Serialise("player_score", playerScore);
        m_data.Serialise("opponent_score", opponentScore);
    }

    std::string GetHandlerID() const override { return "finishMatch"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace Brim
