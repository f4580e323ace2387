/*
 * Reads the options, then hands a script from standard input or a file to a Driver, whose result
 * becomes the exit status. For a file the command line is parsed twice, with the script's own
 * options parsed in between, so the order of precedence is command line, script, built-in default.
 * Exceptions end in one message on standard error and status 1.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

#include "engine/platform/Files.h"
#include "game/devtools/drive/DriveCommands.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/MatchCommands.h"

namespace {

void AddOptions(CLI::App& commandLine, Brim::DriveOptions& options) {
    options.launch.AddTo(commandLine);
    commandLine.add_option("--seed", options.seed, "Seeds every random stream");
    commandLine.add_flag("--lessons", options.lessons, "A new player has the lessons to do, rather than done");
}

/// A script's own options are its defaults: the command line is read again over them.
void ApplyScriptOptions(const std::string& script, Brim::DriveOptions& options) {
    // This second parser is bound to the same options object, so what it reads lands in the fields
    // that main passes to the Driver.
    CLI::App scriptOptions;
    AddOptions(scriptOptions, options);
    scriptOptions.parse(Brim::OptionsOfScript(script));
}

}  // namespace

int main(int argc, char** argv) try {
    const Engine::TemporaryFolder newPlayer;
    Brim::DriveOptions options{.launch = {.dataFolder = newPlayer.Path(), .forTesting = true},
                               .extraCommands = Brim::MatchCommands()};
    std::string scriptPath;
    CLI::App commandLine("Runs Brim offscreen from a script; as a new player, unless given a data folder.");
    AddOptions(commandLine, options);
    commandLine.add_option("script", scriptPath, "The script's file, or - for standard input")->required();
    commandLine.footer(Brim::DescribeDriveCommands(options.extraCommands));
    CLI11_PARSE(commandLine, argc, argv);

    if (scriptPath == "-") return Brim::Driver(options).Run(std::cin) ? 0 : 1;

    const std::optional<std::string> text = Engine::ReadFile(scriptPath);
    if (!text) throw std::runtime_error("Cannot read " + scriptPath + ".");
    ApplyScriptOptions(*text, options);
    // An option absent from the command line keeps the script's value: with --seed 5 in the script
    // and --seed 9 typed, the seed is 9; with none typed, it stays 5.
    commandLine.parse(argc, argv);
    std::istringstream script(*text);
    return Brim::Driver(options).Run(script) ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "brim-drive: " << error.what() << '\n';
    return 1;
}
