#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "framework/core/SyncedTime.h"

namespace KW::Server {

/// The synced clock that follows the game server. It reads 0 until the first timestamp, holds one value for a whole
/// frame, and stands still during a connection test. Times are seconds since 1970.
class ServerTime : public SyncedTime {
public:
    ENGINE_ENUM(eState, NOT_SYNCED, SYNCED);

    /// The synced clock, when it is of this kind.
    static Engine::Handle<ServerTime> Installed();

    /// Sets the clock from the server's stamp on a reply, given the device's times of sending and receipt. A stamp that
    /// cannot be trusted is reported to analytics and refused.
    static bool SetServerTimestamp(double serverTS, double packetSendTS, double packetRecvTS,
                                   const std::string& transactionType);

    /// Never stands still, and follows the device's clock until the first sync.
    static double GetCurrentTimeInSecondsUnsafe();
    static double GetCurrentTimeInMilliSeconds();
    static double GetCurrentTimeInMinutes();
    static double GetCurrentTimeInDays();
    /// The server's clock minus the device's; the largest double until the first sync.
    static double GetSecondsDelta();
    static double GetSystemClockCurrentUtcTime();
    /// The device's wall clock, counted as if its time zone were UTC.
    static double GetSystemClockCurrentLocalTime();

    eState GetSyncState() const { return m_state; }
    void ForceNotSynced() { m_state = eState::NOT_SYNCED; }

private:
    void Awake() override;
    void Update() override;
    bool IsSynced_Instance() override { return m_state == eState::SYNCED; }
    double GetCurrentTimeInSeconds_Instance() override;

    eState m_state = eState::NOT_SYNCED;
};

}  // namespace KW::Server
