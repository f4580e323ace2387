/*
 * Three independent components that act on their own object or on the match's players. Two read
 * the match setup once, when they start; the third works after each update of the match, through
 * the event it joins in Awake.
 */
#include "game/match/ball/SceneHelpers.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/app/GameManager.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using namespace Engine;

void RequireGameplayMod::Describe(Type<RequireGameplayMod>& type) {
    type.Field("m_prototypeModName", &RequireGameplayMod::m_prototypeModName);
}
ENGINE_REGISTER(RequireGameplayMod);
ENGINE_REGISTER(SetBreakAwayClosestDefender);
ENGINE_REGISTER(StadiumCustomisation);

void RequireGameplayMod::Start() {
    const auto options = InGameModeSetup::Current().m_gameplayMods.ValuesOf(GameplayMods::eModType::prototype_option);
    // The name must match an option exactly. A miss switches off the whole object, not just this
    // component.
    if (std::ranges::find(options, m_prototypeModName) == options.end()) GetSceneObject()->SetActive(false);
}

void SetBreakAwayClosestDefender::Awake() {
    m_game = GetComponent<Game>();
    m_game->m_onPostUpdate.Add(this, &SetBreakAwayClosestDefender::OnPostUpdate);
}

void SetBreakAwayClosestDefender::OnPostUpdate() {
    const Game& game = *m_game;
    // Everyone is cleared first, so that a player who has lost the ball does not keep the chaser
    // he was given earlier.
    for (const PlayerHandle& player : game.FriendlyPlayers()) player->BreakAwayClosestDefender = nullptr;
    const PlayerHandle& carrier = game.BallHolder();
    if (game.IsPlayActive() && carrier && carrier->IsPlayerTeam())
        carrier->BreakAwayClosestDefender = FindChaser(*carrier);
}

PlayerHandle SetBreakAwayClosestDefender::FindChaser(const Player& carrier) const {
    const Game& game = *m_game;
    PlayerHandle chaser;
    float nearest = Player::NO_LIMIT;
    for (const PlayerHandle& defender : game.OpponentPlayers()) {
        const Vector3 lead = carrier.CurrentPos - defender->CurrentPos;
        // One defender level with the carrier or ahead of him ends the search with nobody, even if
        // a chaser was already found. With defenders 3 and 5 metres straight behind, the result is
        // the one at 3.
        if (glm::dot(lead, game.PlayDirection) <= 0) return {};
        if (SqrLength(lead) >= nearest) continue;
        chaser = defender;
        nearest = SqrLength(lead);
    }
    return chaser;
}

void StadiumCustomisation::Start() { StartRoutine(Dress()); }

// Nothing is read from the match setup until a GameManager exists.
Routine StadiumCustomisation::Dress() {
    while (!GameManager::Instance()) co_await NextFrame();
    const Dictionary dressing;
    for (const auto& [name, value] : InGameModeSetup::Current().m_stadiumSetup.m_customisation)
        dressing.Set(name, value);
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(dressing);
}

}  // namespace Brim
