/*
 * Turns a notification's time into a delay, clamped first because casting an out-of-range double
 * to int is undefined.
 */
#include "game/app/services/NotificationsBase.h"

#include "framework/core/SyncedTime.h"

namespace Brim {

int NotificationsBase::Notification::GetDelay() const {
    constexpr double kLongest = std::numeric_limits<int>::max();
    // A time already past gives a negative delay, and fractions are dropped: 90.7 becomes 90.
    return static_cast<int>(std::clamp(m_ts - KW::SyncedTime::GetCurrentTimeInSeconds(), -kLongest, kLongest));
}

}  // namespace Brim
