#pragma once

#include "framework/core/SingletonComponent.h"

namespace KW {

/// The clock that every timer of the game reads. This base follows the device; a subclass follows the server.
/// With none installed, the time is the device's and counts as neither synced nor valid.
class SyncedTime : public SingletonComponent<SyncedTime> {
public:
    static bool IsSynced();
    static bool IsValid();
    /// Since 1970, UTC.
    static double GetCurrentTimeInSeconds();

protected:
    virtual bool IsSynced_Instance() { return true; }
    virtual bool IsValid_Instance() { return true; }
    /// In whole milliseconds.
    virtual double GetCurrentTimeInSeconds_Instance();
};

}  // namespace KW
