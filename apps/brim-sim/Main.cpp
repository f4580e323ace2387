/*
 * Plays a number of matches with consecutive seeds and prints each as a line of JSON. Ordinary
 * matches share one MatchBatch, and so one server, while each live match sets up its own through
 * SimulateLiveMatch. Both return a dictionary with an errors field, which decides the exit status.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "apps/brim-sim/LiveMatch.h"
#include "apps/brim-sim/SimulatedMatch.h"
#include "engine/core/Json.h"
#include "engine/platform/SystemInfo.h"

int main(int argc, char** argv) try {
    Brim::SimOptions options;
    Brim::LiveOptions live;
    bool isLive = false;
    int matches = 1;
    std::uint64_t seed = 1;

    CLI::App commandLine("Has a bot play whole matches offscreen, and prints a line of JSON for each.");
    commandLine.add_option("--matches", matches, "How many")->check(CLI::PositiveNumber);
    commandLine.add_option("--seed", seed, "The first match's seed; each next one adds 1");
    commandLine.add_option("--script", options.script, "The rules script");
    commandLine.add_option("--power", options.power, "Our team's power and theirs, from 1050 to 2100");
    commandLine.add_flag("--draw", options.draw, "Draws every frame");
    commandLine
        .add_option("--late-frames", options.lateFrames,
                    "Frames that the front end runs before each match; a seed gives the same match however many")
        ->check(CLI::NonNegativeNumber);
    commandLine.add_flag("--live", isLive, "Two clients meet in the live event and play each other, bot against bot");
    commandLine.add_option("--live-script", live.firstScript, "With --live: what the first client does from its hub");
    commandLine.add_option(
        "--kill-after", live.killSecondAfter,
        "With --live: kills the second client this many seconds into its match, on the session's clock");
    commandLine.add_option("--drop", live.drop, "With --live: the odds of the session service losing a message");
    commandLine.add_option("--delay", live.delay, "With --live: seconds that the session service holds each message");
    commandLine.add_option("--jitter", live.jitter, "With --live: seconds by which that delay varies");
    CLI11_PARSE(commandLine, argc, argv);

    bool isClean = true;
    // Optional for two reasons: live runs need no batch, and the batch can be destroyed by hand
    // before the process is ended.
    std::optional<Brim::MatchBatch> batch;
    if (!isLive) batch.emplace(options);
    // With --seed 5 and --matches 3, the seeds are 5, 6 and 7.
    for (int match = 0; match < matches; ++match) {
        const Engine::Dictionary line =
            isLive ? Brim::SimulateLiveMatch(live, seed + match) : batch->Play(seed + match);
        // Flushed for each match, so a program reading through a pipe gets a line as soon as its
        // match is over.
        std::cout << Engine::Json::Write(line) << '\n' << std::flush;
        // One match with errors makes the exit status 1, but the remaining ones are still played
        // and printed.
        isClean &= line.At("errors") == 0;
    }
    // Stops the game and its server, and removes their folders.
    batch.reset();
    return Engine::EndProcess(isClean ? 0 : 1);
} catch (const std::exception& error) {
    std::cerr << "brim-sim: " << error.what() << '\n';
    return 1;
}
