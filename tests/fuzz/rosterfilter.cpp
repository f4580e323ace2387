// Roster filters as game data writes them. The first byte says whether "$" stands for one of the cards, and the rest
// is the filter's JSON. A filter that is made must answer alike for itself and its copy, for every card.
// Layer: model
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "framework/core/DictSerialiser.h"
#include "framework/server/ServerGameParams.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

std::vector<Engine::Ref<Brim::BrimPlayerItem>>& Cards() {
    static std::vector<Engine::Ref<Brim::BrimPlayerItem>> cards;
    return cards;
}

void AddCard(std::string_view json) {
    const auto card = Engine::Make<Brim::BrimPlayerItem>();
    KW::DictReader reader(json);
    card->Serialise(reader);
    Cards().push_back(card);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    KW::ServerGameParams::LoadBuiltIn();
    AddCard(R"({"id": "a", "def_id": "a", "position": "qb", "rarity": "common", "team": "beacons",
                "player_edition": 1, "season": 1, "min_power": 1100})");
    AddCard(R"({"id": "b", "def_id": "b", "position": "olb", "rarity": "epic", "team": "beacons", "level": 40,
                "player_edition": 3, "season": 2, "min_power": 1900, "event_tags": ["gold"]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Brim::BrimItem* templateCard = data[0] % 3 < Cards().size() ? Cards()[data[0] % 3].Get() : nullptr;
    Brim::RosterFilter filter;
    try {
        filter.Create(Fuzz::Text(data + 1, size - 1), templateCard);
    } catch (const std::exception&) {
        return 0;
    }
    const Engine::Ref<Brim::RosterFilter> copy = filter.Clone();
    std::vector<Engine::Value> values;
    for (const auto& card : Cards()) {
        if (filter.Test(*card) != copy->Test(*card)) std::abort();
        filter.GetValues(*card, values);
    }
    filter.IterateTests([](const Brim::RosterFilterTest& test) {
        try {
            test.GetMarketplaceType();
            std::vector<std::string> searched;
            test.GetMarketplaceValues(searched);
        } catch (const std::exception& refusal) {
            // Not every test can be searched for in the marketplace.
            Engine::Log::Info(refusal.what());
        }
    });
    return 0;
}
