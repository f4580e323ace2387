#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <boost/json/parse.hpp>
#include <cmath>
#include <functional>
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
#include "game/cards/items/CardTable.h"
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

/// On this thread's clock, which the rest of the machine's work does not move.
double MillisecondsFor(const std::string& json) {
    PlayerData::GetRoster()->ClearAllItems();
    return 1000 * SecondsFor([&] { ReadFillFilterAndSort(json); });
}

/// A large collection must open without a pause, and cost little more per card than a small one. The two sizes take
/// turns, and the figures are their median runs.
void Inventory(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("ServerConnection")));
    KW::ServerGameParams::LoadBuiltIn();
    SceneObject::Create("PlayerData")->AddComponent<PlayerData>();
    const std::string smallJson = InventoryJson(kSmallInventory);
    const std::string largeJson = InventoryJson(kLargeInventory);

    std::vector<double> small;
    std::vector<double> large;
    for (auto _ : state) {
        small.push_back(MillisecondsFor(smallJson));
        large.push_back(MillisecondsFor(largeJson));
        state.SetIterationTime(large.back() / 1000);
    }

    const double milliseconds = Median(large);
    const double growth = milliseconds / Median(small);
    state.counters["large_ms"] = milliseconds;
    state.counters["growth"] = growth;
    if (milliseconds >= kMaxMilliseconds || growth > kMaxGrowth)
        state.SkipWithError(fmt::format("over budget: {:.0f} ms, growth {:.1f}", milliseconds, growth).c_str());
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
constexpr double kMaxGrowthForTenTimes = 11;
constexpr int kTries = 7;
constexpr double kLeastTrySeconds = 0.005;
constexpr int kMostRuns = 100000;

/// One side of a comparison: what a run needs, prepared outside the time, and the run itself.
struct Timed {
    std::function<void()> prepare;
    std::function<void()> work;
};

/// The milliseconds of one run of each side: the least, over a few tries, of a try's average run. A try runs the two
/// sides in turn, each run timed on this thread's clock, until the longer side has run for a few milliseconds, so that
/// neither the clock's grain nor the time that the rest of the machine takes the core decides the ratio of two such
/// times. Taking turns run by run puts both sides under the same load, and starts each run as a screen's pass starts,
/// after other work: a small side repeated alone would find all its cards in the second-level cache, which a large
/// one cannot hold.
std::array<double, 2> MillisecondsPerRun(const std::array<Timed, 2>& sides) {
    double longest = 0;
    for (const Timed& side : sides) {
        // The first run sets up what the later ones find ready, such as the offers that a sort by price asks for, so
        // the second judges how many make a try.
        side.prepare();
        side.work();
        side.prepare();
        longest = std::max(longest, SecondsFor(side.work));
    }
    const int runs = std::clamp(static_cast<int>(std::ceil(kLeastTrySeconds / std::max(longest, 1e-7))), 1, kMostRuns);
    std::array<double, 2> best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int i = 0; i < kTries; ++i) {
        std::array<double, 2> total{};
        for (int run = 0; run < runs; ++run)
            for (std::size_t side = 0; side < sides.size(); ++side) {
                sides[side].prepare();
                total[side] += SecondsFor(sides[side].work);
            }
        for (std::size_t side = 0; side < sides.size(); ++side)
            best[side] = std::min(best[side], 1000 * total[side] / runs);
    }
    return best;
}

/// A collection read as the server sends it, and a filter whose "Unique" and "Duplicate" judge by it. Its cards keep
/// their rows in this thread's CardTable, as the roster's do, after the roster has gone on to another collection.
class Collection {
public:
    explicit Collection(const std::string& json) {
        PlayerData::GetRoster()->ClearAllItems();
        PlayerData::GetRoster()->SetItems(json);
        m_cards = PlayerData::GetRoster()->Items();
        m_filter.Init();
    }
    Collection(const Collection&) = delete;
    ~Collection() {
        if (m_kept)
            for (const auto& card : m_cards) CardTable::OfThisThread().Remove(*card);
    }

    /// Gives the cards their rows again, once the roster has let go of them.
    void Keep() {
        m_kept = true;
        for (const auto& card : m_cards) CardTable::OfThisThread().Update(*card);
    }

    const std::vector<Ref<BrimPlayerItem>>& Cards() const { return m_cards; }
    InventoryFilter& Filter() { return m_filter; }

private:
    std::vector<Ref<BrimPlayerItem>> m_cards;
    InventoryFilter m_filter;
    bool m_kept = false;
};

struct Timing {
    std::string name;
    double base = 0;   ///< Milliseconds.
    double large = 0;  ///< Milliseconds.
};

/// The time that each filter option and each sort takes over each collection, by name. The two collections take
/// their turns run by run, so that the rest of the machine loads both alike.
std::vector<Timing> TimeEveryFilterAndSort(Collection& base, Collection& large) {
    std::vector<Timing> times;
    const auto& groups = base.Filter().m_allFilterGroups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto options = groups[g]->AllOptions();
        const auto largeOptions = large.Filter().m_allFilterGroups.at(g)->AllOptions();
        for (std::size_t o = 0; o < options.size(); ++o) {
            const auto filterBy = [](Collection& collection, FilterOption& option) -> Timed {
                InventoryFilter& filter = collection.Filter();
                filter.ClearSelectedFilters();
                filter.SelectFilterOption(option, true);
                filter.SavePendingFilters();
                return {[] {},
                        [filter = &filter, cards = &collection.Cards()] {
                            benchmark::DoNotOptimize(filter->ApplyFilters(*cards));
                        }};
            };
            const auto [baseTime, largeTime] =
                MillisecondsPerRun({filterBy(base, *options[o]), filterBy(large, *largeOptions.at(o))});
            times.push_back({options[o]->Value, baseTime, largeTime});
        }
    }
    for (const auto function : EnumValues<InventorySorter::eSortFunction>()) {
        if (function == InventorySorter::eSortFunction::NUM) continue;
        // The cards are sorted as a screen sorts its list, in place.
        std::vector<Ref<BrimPlayerItem>> baseSorted, largeSorted;
        const auto sortBy = [function](const Collection& collection, std::vector<Ref<BrimPlayerItem>>& sorted) {
            return Timed{[list = &sorted, cards = &collection.Cards()] { *list = *cards; },
                         [list = &sorted, function] { InventorySorter::SortPlayersBy(function, *list); }};
        };
        const auto [baseTime, largeTime] = MillisecondsPerRun({sortBy(base, baseSorted), sortBy(large, largeSorted)});
        times.push_back({std::string(EnumName(function)), baseTime, largeTime});
    }
    return times;
}

/// Ten times the cards may cost at most about ten times as long, for every filter and sort that a player can choose.
void InventoryEveryFilterAndSort(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("ServerConnection")));
    KW::ServerGameParams::LoadBuiltIn();
    SceneObject::Create("PlayerData")->AddComponent<PlayerData>();
    // Starts the connection, as the game has before it shows a collection, so that the quotes that a sort by price
    // asks for can be sent; nothing answers them here.
    engine.RunFrame();
    Collection base(InventoryJson(kBaseCollection));
    Collection large(InventoryJson(kTenTimesTheCollection));
    base.Keep();

    std::vector<Timing> timings;
    for (auto _ : state) {
        timings = TimeEveryFilterAndSort(base, large);
        double total = 0;
        for (const Timing& timing : timings) total += timing.large;
        state.SetIterationTime(total / 1000);
    }
    // Worst first.
    const auto growth = [](const Timing& timing) { return timing.large / timing.base; };
    std::ranges::sort(timings, std::ranges::greater(), growth);
    std::vector<double> growths;
    std::string over;
    for (const Timing& timing : timings) {
        growths.push_back(growth(timing));
        if (growth(timing) > kMaxGrowthForTenTimes)
            over += fmt::format("{}{} {:.1f}", over.empty() ? "" : ", ", timing.name, growth(timing));
    }
    state.counters["worst_growth"] = timings.empty() ? 0 : growth(timings.front());
    state.counters["median_growth"] = Median(growths);
    if (!timings.empty()) state.SetLabel(timings.front().name);
    if (!over.empty())
        state.SkipWithError(
            fmt::format("grow more than {:g} times for ten times the cards: {}", kMaxGrowthForTenTimes, over).c_str());
}

BENCHMARK(InventoryEveryFilterAndSort)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace Brim
