// The training slots and the crafting events that a player is told of.

#include "game/playerdata/training/TrainingSlotData.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

using Engine::Dictionary;
using Engine::List;

// TODO: start, collect and unlock, with the training screens.
void SendTrainingSlots(Request& request) {
    List slots;
    for (int id = 0; id < std::ssize(TrainingParams::Instance()->m_trainingSlots); ++id) {
        slots.Add(
            Dictionary{{"slot_id", id}, {"state", id == 0 ? eTrainingSlotState::None : eTrainingSlotState::Locked}});
    }
    request.Command("setAllTrainingSlotProgress", Dictionary{{"all_slots", slots}});
}

// TODO: run some recipes, with the crafting screens.
void SendCrafting(Request& request) {
    request.Command("setAllCraftingEvents", Dictionary{{"events", List()}});
    request.Command("setAllCraftingEventProgress", Dictionary{{"progress", List()}});
}

const Feature kTraining = Feature("training").OnLogin(SendTrainingSlots);
const Feature kCrafting = Feature("crafting").OnLogin(SendCrafting).Handle("getCraftingData", SendCrafting);

}  // namespace
}  // namespace Brim::LocalServer
