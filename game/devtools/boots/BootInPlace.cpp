/*
 * Puts the caller's scene in place of the usual boot scene, boots, and then looks at the game
 * manager once a frame until the front end stands.
 */
#include "game/devtools/boots/BootInPlace.h"

#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/Keyboard.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/playerdata/progress/PlayerTutorial.h"

namespace Brim {

using namespace Engine;

namespace {

// False while there is no manager yet, and while anything loads, so a state that is set ahead of
// its scenes does not count as reached.
bool IsIn(eGameState state) {
    const auto manager = GameManager::Instance();
    return manager && manager->GameState() == state && !manager->IsLoading();
}

void SkipTutorial() {
    using Request = KW::Server::GenericServerTransactionLogic;
    const Dictionary fields{{"hack_type", "skip_tutorial"},
                            {"num_lessons", static_cast<int>(EnumValues<PlayerTutorial::eLesson>().size())}};
    Make<Request>("developmentHack", fields, Request::ORDER_DEPENDENT)->Submit();
}

}  // namespace

Routine BootInPlace(std::string bootScene) {
    KW::DeviceSettings::Instance()->StartInit();
    KW::Keyboard::FollowInputFields();
    const auto manager = GameManager::Instance();
    manager->ReplaceManagementScene("BootGame", bootScene);
    manager->Boot();
    // The match can stay up for many frames after the request is submitted; the flag keeps the
    // loop from submitting it again in each of them.
    bool skipped = false;
    while (!IsIn(eGameState::Frontend)) {
        if (!skipped && IsIn(eGameState::InGame)) {
            SkipTutorial();
            skipped = true;
        }
        co_await NextFrame();
    }
}

Routine WaitForFrontend() {
    co_await WaitUntil([] { return IsIn(eGameState::Frontend); });
}

}  // namespace Brim
