#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Frame.h"
#include "localserver/Server.h"

namespace {

// A variable that is set but empty counts as unset, so the fallback is used for it too.
std::string Setting(const char* variable, const char* unset) {
    const char* value = std::getenv(variable);
    return value && *value ? value : unset;
}

void Serve(int port, Brim::LocalServer::Settings settings) {
    Engine::SetDataFolder(settings.dataDir);
    // Live sessions listen on UDP at the number of the web port. A free port picked for the web may be taken on UDP by
    // then, by another program's socket: another pick is tried.
    constexpr int kPicks = 20;
    for (int pick = 1;; ++pick) {
        // Built afresh on each round: continue destroys the old one, and with port 0 the next asks
        // for a free port again.
        Brim::LocalServer::WebServer web(port);
        // The authority is known once the web server has its port, and must be in the settings
        // before the Server is built from them.
        settings.authority = web.Authority();
        std::unique_ptr<Brim::LocalServer::Server> server;
        try {
            server = std::make_unique<Brim::LocalServer::Server>(settings);
        } catch (const std::exception&) {
            // A port that was asked for by number gets one attempt, since another round would meet
            // the same number. With port 0, failures 1 to 19 lead to a new pick and the twentieth
            // is thrown on to the caller.
            if (port != 0 || pick == kPicks) throw;
            continue;
        }
        // Whoever started the server waits for this line.
        std::cout << server->Url() << '\n' << std::flush;
        return web.Run(*server);
    }
}

}  // namespace

int main(int argc, char** argv) try {
    int port = 0;
    bool verbose = false;
    Brim::LocalServer::Settings settings;
    settings.dataDir = Engine::DefaultDataFolder() / "server";
    settings.appSecret = Setting("BRIM_APP_SECRET", Engine::kLocalAppSecret);
    settings.devToken = Setting("BRIM_DEV_TOKEN", Engine::kLocalDevToken);
    settings.bucketKeyId = Setting("BRIM_BUCKET_KEY_ID", "");
    settings.bucketSecret = Setting("BRIM_BUCKET_SECRET", "");

    CLI::App options("Stands in for Brim's game server and outside services, on this machine only. Prints its URL.");
    options.add_option("--port", port, "The port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    options.add_option("--data-dir", settings.dataDir, "Where accounts and analytics are kept");
    options.add_flag("--test-controls", settings.testControls, "Lets tests steer the server");
    options.add_option("--random-seed", settings.randomSeed,
                       "With --test-controls: the seed of the server's draws, in place of the one kept with its data");
    options.add_flag("--verbose", verbose, "Says why requests are refused");
    CLI11_PARSE(options, argc, argv);

    if (verbose) Engine::Log::SetPrintLevel(Engine::eLogLevel::Info);
    // Serve's web server and Server are locals, so they are gone by the time that Guarded returns
    // and ResetEngine runs.
    const bool served = Engine::Guarded(nullptr, [&] { Serve(port, settings); });
    Engine::ResetEngine();
    return Engine::EndProcess(served ? EXIT_SUCCESS : EXIT_FAILURE);
} catch (const std::exception& error) {
    std::cerr << "brim-server: " << error.what() << '\n';
    return EXIT_FAILURE;
}
