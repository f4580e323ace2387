/*
 * Resets a test's roster and lineups by command, then adds cards as JSON commands and reads each
 * back from the roster.
 */
#include "tests/support/model/RosterTest.h"

#include "engine/core/Json.h"
#include "game/cards/items/ItemInventory.h"

namespace Tests {

RosterTest::RosterTest() {
    Command("clearAllBrimPlayerItems", "{}");
    Command("setAllTeamLineups", R"({"clear": true, "lineups": []})");
}

Engine::Ref<Brim::BrimPlayerItem> RosterTest::AddCard(const std::string& id, const std::string& position, int power,
                                                      const Engine::Dictionary& fields) {
    const Engine::Dictionary card{
        {"id", id},          {"def_id", id},        {"last_name", id}, {"position", position}, {"rarity", "common"},
        {"team", "beacons"}, {"player_edition", 1}, {"season", 1},     {"min_power", power}};
    // Runs after the defaults so that a key in `fields` wins: {"rarity", "rare"} replaces
    // "common".
    for (const auto& [key, value] : fields) card.Set(key, value);
    Command("setBrimPlayerItem", Engine::Json::Write(card));
    // Looks up by the `id` argument, so `fields` should not override "id".
    return Brim::PlayerData::GetRoster()->FindItem(id);
}

}  // namespace Tests
