#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr double kMaxRatio = 2.5;

std::string CardDatabase() {
    const std::optional<std::string> text = Assets::LoadText("GameData/playerdb_.json");
    if (!text) throw std::runtime_error("the card database is missing");
    return *text;
}

double SecondsFor(auto&& parse) {
    const auto start = std::chrono::steady_clock::now();
    parse();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Reading the largest piece of game data into Values may cost little more than the parser alone.
void JsonCardDatabase(benchmark::State& state) {
    const std::string text = CardDatabase();
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        // Alternating keeps both sides under the same load from the rest of the machine.
        reference += SecondsFor([&] { benchmark::DoNotOptimize(boost::json::parse(text)); });
        const double seconds = SecondsFor([&] { benchmark::DoNotOptimize(Json::Parse(text)); });
        state.SetIterationTime(seconds);
        ours += seconds;
    }
    state.counters["ratio"] = ours / reference;
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
    if (ours / reference > kMaxRatio)
        state.SkipWithError(fmt::format("{:.2f} times the parser", ours / reference).c_str());
}

BENCHMARK(JsonCardDatabase)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace Brim
