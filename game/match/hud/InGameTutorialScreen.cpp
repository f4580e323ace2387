/*
 * Publishes the chosen help and the throw scheme to the screen's dictionary on activation;
 * TutorialType is static, so it can be set before any screen exists.
 */
#include "game/match/hud/InGameTutorialScreen.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

ENGINE_REGISTER(InGameTutorialScreen);

void InGameTutorialScreen::Describe(Engine::Type<InGameTutorialScreen>&) {}

void InGameTutorialScreen::OnScreenActivated() {
    IsActive = true;
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"state", Engine::EnumName(TutorialType)}, {"are_controls_inverted", PlayerData::AreThrowControlsInverted()}});
}

}  // namespace Brim
