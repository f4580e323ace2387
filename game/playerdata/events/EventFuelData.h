#pragma once

#include "game/config/events/EventFuel.h"

namespace Brim {

class LeagueData;

/// The player's fuel in one league. It all follows from the league's times and the matches played.
class EventFuelData : public Engine::Object {
public:
    static constexpr double kNoRefill = -1;

    virtual EventFuel::eFuelType FuelType() const = 0;
    virtual int GetAvailableFuel(const LeagueData& league) const = 0;
    /// On the synced clock, or kNoRefill.
    virtual double GetNextFuelTime(const LeagueData& league) const = 0;
    virtual EventFuel::eFuelState GetFuelState(const LeagueData& league) const = 0;
    /// Whether there is fuel now, and more to come.
    virtual bool HasRestock(const LeagueData& league) const = 0;
};

class StackedFuelData : public EventFuelData {
public:
    EventFuel::eFuelType FuelType() const override { return EventFuel::eFuelType::stacked; }
    int GetAvailableFuel(const LeagueData& league) const override;
    double GetNextFuelTime(const LeagueData& league) const override;
    EventFuel::eFuelState GetFuelState(const LeagueData& league) const override;
    bool HasRestock(const LeagueData& league) const override;
};

class UnlimitedFuelData : public EventFuelData {
public:
    EventFuel::eFuelType FuelType() const override { return EventFuel::eFuelType::unlimited; }
    int GetAvailableFuel(const LeagueData& league) const override;
    double GetNextFuelTime(const LeagueData&) const override { return kNoRefill; }
    EventFuel::eFuelState GetFuelState(const LeagueData& league) const override;
    bool HasRestock(const LeagueData&) const override { return false; }
};

}  // namespace Brim
