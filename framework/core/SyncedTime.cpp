/*
 * Gives the current time through the SyncedTime instance, or straight from the device's clock when
 * there is none; the instance's own method here reads that clock too.
 */
#include "framework/core/SyncedTime.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace KW {
namespace {

// Rounds down to whole milliseconds: 12.3456 becomes 12.345.
double DeviceTime() { return std::floor(Engine::Time::UtcNow() * 1000) / 1000; }

}  // namespace

ENGINE_REGISTER(SyncedTime);

bool SyncedTime::IsSynced() { return Instance() && Instance()->IsSynced_Instance(); }

bool SyncedTime::IsValid() { return Instance() && Instance()->IsValid_Instance(); }

double SyncedTime::GetCurrentTimeInSeconds() {
    return Instance() ? Instance()->GetCurrentTimeInSeconds_Instance() : DeviceTime();
}

double SyncedTime::GetCurrentTimeInSeconds_Instance() { return DeviceTime(); }

}  // namespace KW
