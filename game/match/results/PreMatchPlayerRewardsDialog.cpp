/*
 * Fills the dialog when its screen is activated, then plays the reveal and starts the match on
 * request. OnScreenActivated publishes the cards and texts and arms m_animate; Update sends the
 * reveal event once the animation's object is active. StartGame gives OnStart the first say before
 * it reports the start and moves the flow on. Items, IsTutorial and OnStart therefore have to be
 * set by then.
 */
#include "game/match/results/PreMatchPlayerRewardsDialog.h"

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

/// (title, message)
std::pair<std::string, std::string> IntroTexts() {
    // Only the last message counts. A value of "Derby" gives the keys "TEXT_Derby_Title" and
    // "TEXT_Derby_Message"; "[auto]" has them built from the event and the number of matches
    // played, with an empty text where none can be built. Without a message the standard reward
    // texts are used.
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const GameplayMods& mods = setup.m_gameplayMods;
    const std::vector<std::string> messages = mods.ValuesOf(GameplayMods::eModType::ingame_intro_message);
    if (messages.empty()) return {"TEXT_CrownmatchRewards", "TEXT_WinPlayersDialogDescription"};
    if (const std::string key = "TEXT_" + messages.back(); messages.back() != "[auto]")
        return {mods.FormatModString(key + "_Title"), mods.FormatModString(key + "_Message")};

    const auto build = [&](const char* prefix) {
        return mods.BuildGameplayModString(prefix, setup.m_eventDefId, setup.m_numMatchesPlayed).value_or("");
    };
    return {build("TEXT_InGameIntroMessageTitle"), build("TEXT_InGameIntroMessageBody")};
}

}  // namespace

ENGINE_REGISTER(PreMatchPlayerRewardsDialog);

void PreMatchPlayerRewardsDialog::Describe(Engine::Type<PreMatchPlayerRewardsDialog>& type) {
    type.Field("m_animationFsm", &PreMatchPlayerRewardsDialog::m_animationFsm)
        .Handler("StartGame", &PreMatchPlayerRewardsDialog::StartGame);
}

void PreMatchPlayerRewardsDialog::OnScreenActivated() {
    const Engine::List players;
    for (const auto& card : Items) {
        // This writes to the item itself, so the name stays on it after the dialog has closed.
        if (card->m_card.empty()) card->m_card = "default";
        players.Add(card);
    }
    const auto [title, message] = IntroTexts();
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"players", players}, {"is_tutorial", IsTutorial}, {"title", title}, {"message", message}});
    m_animate = true;
}

void PreMatchPlayerRewardsDialog::Update() {
    if (!m_animate || !m_animationFsm || !m_animationFsm->GetSceneObject()->ActiveInHierarchy()) return;
    // Cleared before the event goes out, so one activation plays one reveal.
    m_animate = false;
    m_animationFsm->SendEvent("ON_RUN");
}

void PreMatchPlayerRewardsDialog::StartGame() {
    // If OnStart returns true, the match is neither reported as started nor chosen here, and the
    // flow stays where it is.
    if (OnStart()) return;
    GameplayTracker::Instance()->OnMatchStart(InGameModeSetup::Current());
    Game::Instance()->UiChoice = Game::eUiChoice::StartGame;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

}  // namespace Brim
