#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <vector>

#include "apps/brim-bench/ThreadClock.h"
#include "engine/assets/Assets.h"
#include "engine/core/Json.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr double kMaxRatio = 1.0;

std::string CardDatabase() {
    const std::optional<std::string> text = Assets::LoadText("GameData/playerdb_.json");
    if (!text) throw std::runtime_error("the card database is missing");
    return *text;
}

/// Reading the largest piece of game data into Values may cost no more than the library's parser on its own tree.
void JsonCardDatabase(benchmark::State& state) {
    const std::string text = CardDatabase();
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
    state.counters["megabytes_per_second"] = static_cast<double>(text.size()) / 1e6 / Median(ours);
    if (ratio > kMaxRatio) state.SkipWithError(fmt::format("{:.2f} times the parser", ratio).c_str());
}

BENCHMARK(JsonCardDatabase)->Unit(benchmark::kMillisecond)->UseManualTime();

constexpr double kMaxWriteRatio = 1.0;

/// Writing the card database's Values as text may cost no more than the library's writer on its own tree.
void JsonWriteCardDatabase(benchmark::State& state) {
    const std::string text = CardDatabase();
    const Value ourTree = *Json::Parse(text);
    const boost::json::value referenceTree = boost::json::parse(text);
    std::vector<double> ours;
    std::vector<double> reference;
    for (auto _ : state) {
        reference.push_back(SecondsFor([&] { benchmark::DoNotOptimize(boost::json::serialize(referenceTree)); }));
        ours.push_back(SecondsFor([&] { benchmark::DoNotOptimize(Json::Write(ourTree)); }));
        state.SetIterationTime(ours.back());
    }
    const double ratio = Median(ours) / Median(reference);
    state.counters["ratio"] = ratio;
    state.counters["writer_ms"] = 1000 * Median(reference);
    state.counters["megabytes_per_second"] = static_cast<double>(Json::Write(ourTree).size()) / 1e6 / Median(ours);
    if (ratio > kMaxWriteRatio) state.SkipWithError(fmt::format("{:.2f} times the writer", ratio).c_str());
}

BENCHMARK(JsonWriteCardDatabase)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace Brim
