#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/OpenUrl.h"
#include "game/app/GameManager.h"
#include "game/devtools/drive/Driver.h"

namespace Fuzz {

/// The whole game, signed in to a new account and at the hub, against a local server of its own.
class GameAtHub {
public:
    GameAtHub() {
        Engine::Log::SetPrinting(false);
        m_driver = std::make_unique<Brim::Driver>(
            Brim::DriveOptions{.launch = {.dataFolder = m_folder.Path(), .forTesting = true, .headless = true}});
        m_driver->Server().Control("document",
                                   {{"name", "new_accounts"}, {"set", Engine::Dictionary{{"club", "beacons"}}}});
        m_driver->Start();
        Settle();
    }

    /// Plays a few frames, and starts the game again if it has left the hub or quit: input may ask for either. Aborts
    /// when the game cannot come back.
    void Settle() {
        // Links that input names are never opened.
        Engine::SetUrlHandler([](const std::string&) { return true; });
        Engine::Log::SetPrinting(false);
        for (int frame = 0; frame < 3 && !Engine::Application::IsQuitRequested(); ++frame) m_driver->Step();
        for (int attempt = 0; attempt < 2 && !IsAtHub(); ++attempt) {
            m_driver->Stop();
            m_driver->Start();
            Engine::SetUrlHandler([](const std::string&) { return true; });
            Engine::Log::SetPrinting(false);
            for (int frame = 0; frame < 3000 && !IsAtHub(); ++frame) m_driver->Step();
        }
        if (IsAtHub()) return;
        std::fprintf(stderr, "The game did not come back to the hub\n");
        std::abort();
    }

    /// Plays frames until `done` holds, or `frames` have gone; returns whether it holds.
    template <class Done>
    bool StepUntil(Done done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) m_driver->Step();
        return done();
    }

private:
    static bool IsAtHub() {
        const auto manager = Brim::GameManager::Instance();
        return manager && manager->GameState() == Brim::eGameState::Frontend && !manager->IsLoading();
    }

    Engine::TemporaryFolder m_folder;
    std::unique_ptr<Brim::Driver> m_driver;
};

}  // namespace Fuzz
