/*
 * Keeps the synced time at which each lock ends and answers by comparing it with the clock. Two
 * server commands write the table, one every entry and the other a single one, and both then raise
 * the change event. A lock that merely runs out raises nothing here.
 */
#include "game/playerdata/profile/PlayerPermissions.h"

#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"

namespace Brim {

using KW::Server::ServerTransactionController;

PlayerPermissions::PlayerPermissions() {
    ServerTransactionController::RegisterClientCommand("setPlayerPermissions",
                                                       {this, &PlayerPermissions::SetPlayerPermissions});
    ServerTransactionController::RegisterClientCommand("onPermissionChanged",
                                                       {this, &PlayerPermissions::OnPermissionChanged});
}

bool PlayerPermissions::HasPermission(eLocks permission) const { return SecondsLeft(permission) < 0; }

int PlayerPermissions::GetBanTimeRemainingSecs(eLocks permission) const {
    // Clamping comes first, so a lock that ended 50 seconds ago gives 0 and not -50.
    return Engine::RoundToInt(std::max(0.0, SecondsLeft(permission)));
}

double PlayerPermissions::SecondsLeft(eLocks permission) const {
    return m_permissionLocks.at(static_cast<size_t>(permission)) - KW::SyncedTime::GetCurrentTimeInSeconds();
}

void PlayerPermissions::SetPlayerPermissions(const std::string& json) {
    KW::DictReader reader(json);
    // The enum constants' own names are the JSON keys, so renaming one changes what is read.
    for (size_t lock = 0; lock < m_permissionLocks.size(); ++lock)
        m_permissionLocks[lock] = reader.Read<double>(Engine::EnumName(static_cast<eLocks>(lock)));
    m_permissionsChangedEvent.Raise();
}

void PlayerPermissions::OnPermissionChanged(const std::string& json) {
    const Engine::Dictionary change = KW::DictReader(json).GetHashtable();
    const auto lock = change.At("lock_type").To<eLocks>();
    // A lock number outside the array makes at() throw instead of writing past its end.
    m_permissionLocks.at(static_cast<size_t>(lock)) = change.At("lock_ts").ToDouble();
    m_permissionsChangedEvent.Raise();
}

}  // namespace Brim
