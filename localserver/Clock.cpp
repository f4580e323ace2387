/*
 * Tells the time as a base plus an offset; the base is the system clock, or zero while frozen.
 */
#include "localserver/Clock.h"

#include <chrono>

namespace Brim::LocalServer {

double Clock::Now() const { return Base() + m_offset; }

void Clock::Set(double time) { m_offset = time - Base(); }

void Clock::SetFrozen(bool frozen) {
    // Read before the base changes and set again after, so time does not jump: freezing at 1000
    // leaves base 0 and offset 1000.
    const double now = Now();
    m_frozen = frozen;
    Set(now);
}

double Clock::Base() const {
    return m_frozen ? 0 : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace Brim::LocalServer
