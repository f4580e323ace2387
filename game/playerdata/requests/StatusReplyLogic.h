#pragma once

#include <string>

#include "framework/server/TransactionLogic.h"

namespace Brim {

/// An ordered request whose reply is a status, and perhaps a message to go with it.
class StatusReplyLogic : public KW::Server::TransactionLogic {
public:
    const std::string& GetResult() const { return m_result; }
    /// The server's own words, or else a text key made of the status.
    std::string GetErrorMessage() const {
        return m_errorMessage.empty() ? m_errorKeyPrefix + m_result : m_errorMessage;
    }

protected:
    explicit StatusReplyLogic(std::string errorKeyPrefix)
        : TransactionLogic(ORDER_DEPENDENT), m_errorKeyPrefix(std::move(errorKeyPrefix)) {}

    bool HandleResponse(const std::string& json) override {
        KW::DictReader reply(json);
        reply.Serialise("status", m_result);
        reply.Serialise("error_message", m_errorMessage);
        return true;
    }

private:
    std::string m_errorKeyPrefix;
    std::string m_result;
    std::string m_errorMessage;
};

}  // namespace Brim
