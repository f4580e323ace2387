#pragma once

#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"

namespace Brim {

/// What the server has forbidden the player for a while.
class PlayerPermissions : public Engine::Object {
public:
    ENGINE_ENUM(eLocks, chat_messages, NUM);

    PlayerPermissions();

    bool HasPermission(eLocks permission) const;
    int GetBanTimeRemainingSecs(eLocks permission) const;

    Engine::Event<> m_permissionsChangedEvent;

private:
    void SetPlayerPermissions(const std::string& json);
    void OnPermissionChanged(const std::string& json);
    double SecondsLeft(eLocks permission) const;

    std::array<double, static_cast<size_t>(eLocks::NUM)> m_permissionLocks{};  ///< When each lock ends.
};

}  // namespace Brim
