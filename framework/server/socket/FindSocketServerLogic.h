#pragma once

#include <string>
#include <vector>

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// Asks where the socket servers are, returning whatever earlier answers left with the client.
class FindSocketServerLogic : public TransactionLogic {
public:
    explicit FindSocketServerLogic(const Engine::Dictionary& serverData);

    std::string GetHandlerID() const override { return "findSocketServerLogic"; }
    const std::vector<std::string>& GetUrls() const { return m_urls; }
    /// Merges this answer's entries into the dictionary.
    void GetServerData(const Engine::Dictionary& serverDataOut) const;
    bool ShouldLogAfterSocketConnect() const { return false; }

private:
    bool HandleResponse(const std::string& json) override;

    std::vector<std::string> m_urls;
    Engine::Dictionary m_serverData;
};

}  // namespace KW::Server
