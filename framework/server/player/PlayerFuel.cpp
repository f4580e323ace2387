#include "framework/server/player/PlayerFuel.h"

#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"

namespace KW::Server {

void PlayerFuel::Init(int maxFuel, float timePerFuel) {
    m_maxFuel = maxFuel;
    m_timePerFuel = timePerFuel;
}

void PlayerFuel::Serialise(std::string_view id, DictSerialiser& serialiser) { serialiser.Serialise(id, m_fuelTimer); }

int PlayerFuel::GetFuel() const {
    float waitTime = 0;
    return GetFuel(waitTime);
}

int PlayerFuel::GetFuel(double fuelTimer, int maxFuel, float refilTime, float& waitTime) {
    const double elapsed = SyncedTime::GetCurrentTimeInSeconds() - fuelTimer;
    waitTime = 0;
    // A tank that was never drawn on is full, not filling since the epoch: that would leave a slow tank empty, with
    // a wait of decades.
    if (fuelTimer == 0 || refilTime <= 0) return maxFuel;
    // Dividing the cap by the period instead can come out a hair short of a full tank.
    if (elapsed >= static_cast<float>(maxFuel) * refilTime) return maxFuel;

    const float units = static_cast<float>(elapsed) / refilTime;
    const int fuel = Engine::FloorToInt(units);
    if (fuel < maxFuel) waitTime = (static_cast<float>(fuel) - units + 1) * refilTime;
    return fuel;
}

void PlayerFuel::EmptyFuel() { m_fuelTimer = SyncedTime::GetCurrentTimeInSeconds(); }

void PlayerFuel::FillFuel() { m_fuelTimer = SyncedTime::GetCurrentTimeInSeconds() - GetTimeForFuel(m_maxFuel); }

}  // namespace KW::Server
