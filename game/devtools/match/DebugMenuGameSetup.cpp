// The debug menu's page of the match setup's switches.

#include "engine/core/Type.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

/// Players without names, numbers or faces, for pictures that must show no one.
class DebugMenuGameSetup final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGameSetup() : DebugMenuPage("Game Setup") {}

private:
    void OnDebugGUI() override {
        KW::Shared::DebugMenu::Toggle("Unidentifiable Players", InGameModeSetup::Current().UnidentifiablePlayers);
    }
};

ENGINE_REGISTER(DebugMenuGameSetup);

}  // namespace Brim
