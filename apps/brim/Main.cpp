/*
 * Turns the command line into launch options, builds the client host from them, then starts the
 * game and runs the main loop on its window.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/audio/AudioOutput.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainLoop.h"
#include "game/app/ClientHost.h"

int main(int argc, char** argv) try {
    Brim::LaunchOptions options{.dataFolder = Engine::DefaultDataFolder()};
    CLI::App commandLine("Brim, an American-football card game.");
    options.AddTo(commandLine);
    // Leaves main here for a bad argument or for --help, before any host exists.
    CLI11_PARSE(commandLine, argc, argv);

    Brim::ClientHost host(options);
    Engine::Culture::SetCurrent(Engine::Culture::OfSystem());
    Engine::AudioOutput::Open();
    host.StartGame();
    Engine::RunMainLoop(host.GetWindow());
} catch (const std::exception& error) {
    std::cerr << "brim: " << error.what() << '\n';
    return 1;
}
