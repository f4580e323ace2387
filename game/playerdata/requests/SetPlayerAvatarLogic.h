#pragma once

#include <string>

#include "framework/server/TransactionLogic.h"

namespace Brim {

/// Shows another of the player's avatars. The player's details change as the request goes, not when it is answered.
class SetPlayerAvatarLogic final : public KW::Server::TransactionLogic {
public:
    explicit SetPlayerAvatarLogic(std::string avatar);

    std::string GetHandlerID() const override { return "setPlayerAvatar"; }

private:
    void Apply() override;
    bool HandleResponse(const std::string&) override { return true; }

    std::string m_avatar;
};

}  // namespace Brim
