#pragma once

#include <optional>

#include "framework/server/TransactionLogic.h"

namespace Brim {

/// Asks for a new display name. The caller acts on the verdict, and applies a name that was accepted.
class SetPlayerNameLogic : public KW::Server::TransactionLogic {
public:
    SetPlayerNameLogic(std::string name, bool rejectBadWords);

    std::string GetHandlerID() const override { return "setPlayerName"; }
    /// "name", "alternatives" and "status": SUCCESS, NOT_PERMITTED, NOT_AVAILABLE or NAME_NEEDS_CONFIRM.
    const std::optional<Engine::Dictionary>& GetResult() const { return m_result; }

private:
    /// The firewall in front of the server blocks some names. That is a refusal, and no reason to restart.
    bool ReplaceUnexpectedResponse(int responseCode, const std::string& body, std::string& replacementJson) override;
    bool HandleResponse(const std::string& json) override;

    std::string m_name;
    std::optional<Engine::Dictionary> m_result;
};

}  // namespace Brim
