#pragma once

#include <string_view>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class EventFuelData;
class EventFuelDefinition;

/// Fuel limits how many matches a player can start in a league. This makes its rule and the player's state of it.
class EventFuel {
public:
    ENGINE_ENUM(eFuelType, stacked, unlimited, NUM);
    ENGINE_ENUM(eFuelState, Available, OutOfFuel, AllMatchesPlayed, NotEntered);

    // The forms with a key give nothing when there is no object under it. An unknown kind fails an assertion.
    static Engine::Ref<EventFuelDefinition> CreateDefinition(std::string_view key, KW::DictSerialiser& serialiser);
    static Engine::Ref<EventFuelDefinition> CreateDefinition(KW::DictSerialiser& serialiser);
    static Engine::Ref<EventFuelData> CreateData(std::string_view key,
                                                 const Engine::Ref<EventFuelDefinition>& definition,
                                                 const KW::DictSerialiser& serialiser);
    static Engine::Ref<EventFuelData> CreateData(const Engine::Ref<EventFuelDefinition>& definition);
};

class EventFuelDefinition : public Engine::Object {
public:
    virtual EventFuel::eFuelType FuelType() const = 0;
    virtual void Serialise(KW::DictSerialiser& serialiser);
};

/// Some matches from the start, and more at fixed intervals.
class StackedFuelDefinition : public EventFuelDefinition {
public:
    EventFuel::eFuelType FuelType() const override { return EventFuel::eFuelType::stacked; }
    void Serialise(KW::DictSerialiser& serialiser) override;

    int m_startMatchFuel = 0;
    int m_hoursBetweenRefill = 0;  ///< 0 for no refills.
    int m_fuelPerRestock = 0;
};

class UnlimtedFuelDefinition : public EventFuelDefinition {
public:
    EventFuel::eFuelType FuelType() const override { return EventFuel::eFuelType::unlimited; }
};

}  // namespace Brim
