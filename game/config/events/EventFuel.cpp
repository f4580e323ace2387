/*
 * Builds a fuel rule from event data, and the player's fuel state to match that rule. Both go
 * through one factory template that turns an eFuelType into a concrete class, so a definition must
 * exist before its data can be made. The rule then reads its own fields, while the state is
 * returned as newly made.
 */
#include "game/config/events/EventFuel.h"

#include "framework/core/Assert.h"
#include "framework/core/DictSerialiser.h"
#include "game/playerdata/events/EventFuelData.h"

namespace Brim {
namespace {

/// Makes the class that belongs to the kind of fuel.
template <class Base, class Stacked, class Unlimited>
Engine::Ref<Base> MakeFor(EventFuel::eFuelType type) {
    if (type == EventFuel::eFuelType::stacked) return Engine::Make<Stacked>();
    if (type == EventFuel::eFuelType::unlimited) return Engine::Make<Unlimited>();
    // NUM ends here too, as would a kind added to the enum without a branch above.
    KW::Assert::LogError(Engine::Format("Unknown event fuel type: {0}", type));
    return nullptr;
}

}  // namespace

Engine::Ref<EventFuelDefinition> EventFuel::CreateDefinition(std::string_view key, KW::DictSerialiser& serialiser) {
    const Engine::Value data = serialiser.GetValue(key);
    if (!data.IsDictionary()) return nullptr;
    KW::DictReader reader(data);
    return CreateDefinition(reader);
}

Engine::Ref<EventFuelDefinition> EventFuel::CreateDefinition(KW::DictSerialiser& serialiser) {
    // NUM has no class, so a type that is still NUM after the read gives an error and null rather
    // than some default kind of fuel.
    eFuelType type = eFuelType::NUM;
    serialiser.Serialise("type", type);
    const auto definition = MakeFor<EventFuelDefinition, StackedFuelDefinition, UnlimtedFuelDefinition>(type);
    if (definition) definition->Serialise(serialiser);
    return definition;
}

Engine::Ref<EventFuelData> EventFuel::CreateData(std::string_view key,
                                                 const Engine::Ref<EventFuelDefinition>& definition,
                                                 const KW::DictSerialiser& serialiser) {
    // The object under the key decides only whether there is a state at all; its contents are not
    // read here.
    return serialiser.GetValue(key).IsDictionary() ? CreateData(definition) : nullptr;
}

Engine::Ref<EventFuelData> EventFuel::CreateData(const Engine::Ref<EventFuelDefinition>& definition) {
    if (!definition) return nullptr;
    return MakeFor<EventFuelData, StackedFuelData, UnlimitedFuelData>(definition->FuelType());
}

void EventFuelDefinition::Serialise(KW::DictSerialiser& serialiser) {
    EventFuel::eFuelType type = FuelType();
    serialiser.Serialise("type", type);
}

void StackedFuelDefinition::Serialise(KW::DictSerialiser& serialiser) {
    // Keeps `type` in what is written: CreateDefinition needs it to choose the class when the data
    // is read back.
    EventFuelDefinition::Serialise(serialiser);
    serialiser.Serialise("start_match_fuel", m_startMatchFuel);
    serialiser.Serialise("hours_between_refill", m_hoursBetweenRefill);
    serialiser.Serialise("fuel_per_restock", m_fuelPerRestock);
}

}  // namespace Brim
