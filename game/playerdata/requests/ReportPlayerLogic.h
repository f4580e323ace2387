/*
 * Sends a report made up of the player's id, a reason and one of the report types. The payload is
 * complete once the constructor returns, and the reply is accepted unread, so the caller learns
 * nothing of the outcome from it.
 */
#pragma once

#include "framework/server/TransactionLogic.h"

namespace Brim {

ENGINE_ENUM(eReportType, SPAM, ABUSIVE, SCAMMING, OFFENSIVE_NAME);

/// Reports another player to the moderators.
class ReportPlayerLogic : public KW::Server::TransactionLogic {
public:
    ReportPlayerLogic(const std::string& reportedPlayerId, const std::string& reason, eReportType reportType)
        : TransactionLogic(ORDER_DEPENDENT) {
        m_data.Serialise("reason", reason);
        m_data.Serialise("report_type", reportType);
        m_data.Serialise("reported_player_id", reportedPlayerId);
    }

    std::string GetHandlerID() const override { return "reportPlayer"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace Brim
