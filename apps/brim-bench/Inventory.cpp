#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/brim-bench/OffscreenEngine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "framework/server/ServerGameParams.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr int kSmallInventory = 500;
constexpr int kLargeInventory = 5000;
constexpr double kMaxMilliseconds = 100;
constexpr double kMaxGrowth = 15;

/// As the server sends them: cards from all over the database, at various levels.
std::string InventoryJson(int count) {
    const auto definitions = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
        [](const BrimItem& card) { return !card.m_isBlueprint; });
    const List items;
    for (int i = 0; i < count; ++i) {
        const Ref<BrimItem> card = definitions[static_cast<std::size_t>(i) * 7 % definitions.size()]->Clone();
        card->m_id = "card-" + std::to_string(i);
        card->m_level = i % BrimItem::kLevelsPerRank;
        items.Add(KW::DictSerialiser::GenericWrite(*card));
    }
    return Json::Write(Dictionary{{"items", items}});
}

void ReadFillFilterAndSort(const std::string& json) {
    PlayerData::GetRoster()->SetItems(json);
    TeamLineup().PopulateBestTeam();

    InventoryFilter filter;
    filter.Init();
    FilterOption unique(eFilterType::Collection, "Unique", nullptr, true);
    filter.SelectFilterOption(unique, true);
    filter.SavePendingFilters();
    auto cards = PlayerData::GetRoster()->Items();
    benchmark::DoNotOptimize(filter.ApplyFilters(cards));
    InventorySorter::SortPlayersBy(InventorySorter::eSortFunction::SpeedDescending, cards);
}

double MillisecondsFor(const std::string& json) {
    PlayerData::GetRoster()->ClearAllItems();
    const auto start = std::chrono::steady_clock::now();
    ReadFillFilterAndSort(json);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// A large collection must open without a pause, and cost little more per card than a small one.
void Inventory(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("ServerConnection")));
    KW::ServerGameParams::LoadBuiltIn();
    SceneObject::Create("PlayerData")->AddComponent<PlayerData>();
    const std::string smallJson = InventoryJson(kSmallInventory);
    const std::string largeJson = InventoryJson(kLargeInventory);

    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += MillisecondsFor(smallJson);
        const double milliseconds = MillisecondsFor(largeJson);
        state.SetIterationTime(milliseconds / 1000);
        large += milliseconds;
    }

    const double average = large / static_cast<double>(state.iterations());
    state.counters["growth"] = large / small;
    if (average >= kMaxMilliseconds || large / small > kMaxGrowth)
        state.SkipWithError(fmt::format("over budget: {:.0f} ms, growth {:.1f}", average, large / small).c_str());
}

BENCHMARK(Inventory)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace Brim
