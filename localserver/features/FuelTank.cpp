/*
 * Derives the fuel count from one stored start time, so spending moves that time later and adding
 * moves it earlier.
 */
#include "localserver/features/FuelTank.h"

#include <algorithm>

#include "localserver/Refusal.h"

namespace Brim::LocalServer {

int FuelTank::Units() const {
    // A tank never drawn on is full, as the client counts it.
    if (Timer() == 0 || m_period <= 0) return m_size;
    const double elapsed = m_now - Timer();
    if (elapsed >= m_size * m_period) return m_size;
    return static_cast<int>(elapsed / m_period);
}

void FuelTank::Spend(const std::string& what) {
    if (Units() < 1) Reject("There is no " + what + " left");
    // A tank full for long first restarts at exactly full, or surplus time would swallow the
    // spend: size 5, period 60, now 1000 gives 700, then 760, so 4 units.
    if (Units() >= m_size) m_state.Set(m_key, m_now - (m_size * m_period));
    m_state.Set(m_key, Timer() + m_period);
}

void FuelTank::Add(int units, const std::string& what) {
    if (Units() >= m_size) Reject("The " + what + " is full");
    m_state.Set(m_key, std::max(Timer() - (units * m_period), m_now - (m_size * m_period)));
}

}  // namespace Brim::LocalServer
