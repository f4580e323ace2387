#pragma once

#include <string>

#include "localserver/Values.h"

namespace Brim::LocalServer {

/// A mode's fuel: a tank that gains a unit each period up to its size, kept in a document as the time from which it
/// has been filling, as the client counts it.
class FuelTank {
public:
    FuelTank(Dictionary state, std::string key, int size, double periodSeconds, double now)
        : m_state(std::move(state)), m_key(std::move(key)), m_size(size), m_period(periodSeconds), m_now(now) {}

    int Units() const;
    /// Rejects the request when the tank is empty. `what` names the fuel for the refusal.
    void Spend(const std::string& what);
    /// Adds units up to the tank's size, keeping the time already spent towards the next one.
    void Add(int units, const std::string& what);
    double Timer() const { return m_state.Get(m_key).ToDouble(); }
    /// When the tank is full again; in the past, or 0, for a full one.
    double FullAt() const { return Units() >= m_size ? 0 : Timer() + m_size * m_period; }

private:
    Dictionary m_state;
    std::string m_key;
    int m_size;
    double m_period;  ///< Seconds.
    double m_now;
};

}  // namespace Brim::LocalServer
