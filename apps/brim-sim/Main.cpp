#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/brim-sim/SimulatedMatch.h"
#include "engine/core/Json.h"

int main(int argc, char** argv) try {
    Brim::SimOptions options;
    int matches = 1;
    std::uint64_t seed = 1;

    CLI::App commandLine("Has a bot play whole matches offscreen, and prints a line of JSON for each.");
    commandLine.add_option("--matches", matches, "How many")->check(CLI::PositiveNumber);
    commandLine.add_option("--seed", seed, "The first match's seed; each next one adds 1");
    commandLine.add_option("--script", options.script, "The rules script");
    commandLine.add_option("--power", options.power, "Our team's power and theirs, from 1050 to 2100");
    commandLine.add_flag("--draw", options.draw, "Draws every frame");
    CLI11_PARSE(commandLine, argc, argv);

    bool isClean = true;
    for (int match = 0; match < matches; ++match) {
        const Engine::Dictionary line = Brim::SimulateMatch(options, seed + match);
        std::cout << Engine::Json::Write(line) << '\n' << std::flush;
        isClean &= line.At("errors") == 0;
    }
    return isClean ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "brim-sim: " << error.what() << '\n';
    return 1;
}
