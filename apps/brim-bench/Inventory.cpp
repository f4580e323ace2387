#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <chrono>
#include <limits>

#include "apps/brim-bench/OffscreenEngine.h"
#include "apps/brim-bench/ThreadClock.h"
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

constexpr int kRepliedCards = 5000;

/// Reading a large collection as the server sends it may cost no more than the library's parser on its own tree.
void JsonCardReply(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("ServerConnection")));
    KW::ServerGameParams::LoadBuiltIn();
    const std::string text = InventoryJson(kRepliedCards);
    std::vector<double> ours;
    std::vector<double> reference;
    for (auto _ : state) {
        // Alternating keeps both sides under the same load from the rest of the machine.
        reference.push_back(SecondsFor([&] { benchmark::DoNotOptimize(boost::json::parse(text)); }));
        ours.push_back(SecondsFor([&] { benchmark::DoNotOptimize(Json::Parse(text)); }));
        state.SetIterationTime(ours.back());
    }
    const double ratio = Median(ours) / Median(reference);
    state.counters["ratio"] = ratio;
    state.counters["parser_ms"] = 1000 * Median(reference);
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
    if (ratio > 1) state.SkipWithError(fmt::format("{:.2f} times the parser", ratio).c_str());
}

BENCHMARK(JsonCardReply)->Unit(benchmark::kMillisecond)->UseManualTime();

constexpr int kBaseCollection = 5000;
constexpr int kTenTimesTheCollection = 50000;
constexpr double kMaxGrowthForTenTimes = 12;
constexpr int kTries = 3;

/// The best of a few tries, in milliseconds, to keep a busy machine's pauses out of a ratio. What each try needs is
/// prepared outside the time.
template <typename Prepare, typename Work>
double BestMilliseconds(Prepare&& prepare, Work&& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kTries; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// The time that each filter option and each sort takes over the collection, by name.
std::vector<std::pair<std::string, double>> TimeEveryFilterAndSort(const std::string& json) {
    PlayerData::GetRoster()->ClearAllItems();
    PlayerData::GetRoster()->SetItems(json);
    const auto cards = PlayerData::GetRoster()->Items();
    std::vector<std::pair<std::string, double>> times;

    InventoryFilter filter;
    filter.Init();
    for (const auto& group : filter.m_allFilterGroups) {
        for (const auto& option : group->AllOptions()) {
            filter.ClearSelectedFilters();
            filter.SelectFilterOption(*option, true);
            filter.SavePendingFilters();
            times.emplace_back(option->Value,
                               BestMilliseconds([] {}, [&] { benchmark::DoNotOptimize(filter.ApplyFilters(cards)); }));
        }
    }
    for (const auto function : EnumValues<InventorySorter::eSortFunction>()) {
        if (function == InventorySorter::eSortFunction::NUM) continue;
        // The cards are sorted as a screen sorts its list, in place.
        auto sorted = cards;
        times.emplace_back(
            std::string(EnumName(function)),
            BestMilliseconds([&] { sorted = cards; }, [&] { InventorySorter::SortPlayersBy(function, sorted); }));
    }
    return times;
}

/// Ten times the cards may cost at most about ten times as long, for every filter and sort that a player can choose.
void InventoryEveryFilterAndSort(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("ServerConnection")));
    KW::ServerGameParams::LoadBuiltIn();
    SceneObject::Create("PlayerData")->AddComponent<PlayerData>();
    const std::string baseJson = InventoryJson(kBaseCollection);
    const std::string largeJson = InventoryJson(kTenTimesTheCollection);

    double worst = 0;
    std::string worstName;
    for (auto _ : state) {
        const auto base = TimeEveryFilterAndSort(baseJson);
        const auto large = TimeEveryFilterAndSort(largeJson);
        double total = 0;
        for (std::size_t i = 0; i < base.size() && i < large.size(); ++i) {
            total += large[i].second;
            // Below a tenth of a millisecond a ratio measures the clock, not the filter.
            const double growth = large[i].second / std::max(base[i].second, 0.1);
            if (growth > worst) std::tie(worst, worstName) = std::tie(growth, large[i].first);
        }
        state.SetIterationTime(total / 1000);
    }
    state.counters["worst_growth"] = worst;
    state.SetLabel(worstName);
    if (worst > kMaxGrowthForTenTimes)
        state.SkipWithError(fmt::format("{} grows {:.1f} times for ten times the cards", worstName, worst).c_str());
}

BENCHMARK(InventoryEveryFilterAndSort)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace Brim
