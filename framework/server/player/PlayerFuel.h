#pragma once

#include <string_view>

namespace KW {
class DictSerialiser;
}

namespace KW::Server {

/// A play resource that grows back by itself. All that is stored is the moment at which it was, or would have been,
/// empty; the server moves that forward when fuel is spent.
class PlayerFuel {
public:
    /// With a period of 0 the tank is always full.
    void Init(int maxFuel, float timePerFuel);
    void Serialise(std::string_view id, DictSerialiser& serialiser);

    int MaxFuel() const { return m_maxFuel; }
    double FuelTimer() const { return m_fuelTimer; }
    int GetFuel() const;
    /// `waitTime` gets the seconds until the next unit; 0 when full. A timer of 0, never set, is a full tank.
    int GetFuel(float& waitTime) const { return GetFuel(m_fuelTimer, m_maxFuel, m_timePerFuel, waitTime); }
    static int GetFuel(double fuelTimer, int maxFuel, float refilTime, float& waitTime);
    /// The seconds that an empty tank takes to pass `targetFuel`.
    double GetTimeForFuel(int targetFuel) const { return (targetFuel + 1.0) * m_timePerFuel; }

    void EmptyFuel();
    void FillFuel();

private:
    int m_maxFuel = 0;
    double m_fuelTimer = 0;
    float m_timePerFuel = 0;  ///< Seconds.
};

}  // namespace KW::Server
