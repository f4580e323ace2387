/*
 * Feeds the score bar's data dictionary, from which the view takes its values. Init publishes what
 * stays fixed for the match (names, colours, avatars, mode) and must run before UpdateUi, which
 * reads the m_isPvp that it stores. UpdateUi then republishes what changes, and writes the scores
 * only outside PvP. FadeScoreAlpha starts a routine that holds a dimming flag up while the kick
 * lasts; the graph action at the end reaches it through GameScreen.
 */
#include "game/match/hud/ScoreWidget.h"

#include "engine/assets/Theme.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/hud/GameScreen.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

ENGINE_REGISTER(ScoreWidget);

KW::Frontend::UIDataDictionary& ScoreWidget::Variables() const {
    return *GetComponent<KW::Frontend::UIDataDictionary>();
}

void ScoreWidget::Init() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    KW::Frontend::UIDataDictionary& variables = Variables();
    const Engine::Theme& theme = Engine::Theme::Get();
    // Both sides share one set of variable names apart from the prefix: "player" gives
    // player_team, player_name and so on, "opponent" gives opponent_team.
    const auto showSide = [&](const std::string& side, BrimStructure::eTeam club, const std::string& name,
                              const std::string& avatar) {
        variables.SetVariable(side + "_team", club);
        variables.SetVariable(side + "_name", name);
        // A club without kits, as the free agents are, keeps the bar's own white.
        const auto kits = TeamParams::Instance()->GetTeam(club);
        const Engine::Color bar = kits ? kits->m_homeTeamColor : Engine::Color::White();
        variables.SetVariable(side + "_color", bar);
        // The bar may have any club's colour, so the lettering is whichever of the theme's two
        // colours reads better on it.
        variables.SetVariable(side + "_ink",
                              Engine::Theme::MoreLegibleOn(bar, theme.GetColor("ink"), theme.GetColor("text")));
        // With avatars off, the variable keeps whatever it held; show_avatars, set below, tells
        // the view which case it is.
        if (setup.ShowAvatars) variables.SetVariable(side + "_avatar", avatar);
    };
    showSide("player", setup.PlayerTeamId(), setup.PlayerName(), setup.PlayerAvatar);
    showSide("opponent", setup.OpponentTeamId(), setup.OpponentName(), setup.OpponentAvatar);

    m_isPvp = setup.UsePvpUI();
    variables.SetVariable("show_wifi_state", m_isPvp);
    variables.SetVariable("is_pvp", m_isPvp);
    variables.SetVariable("show_avatars", setup.ShowAvatars);
}

void ScoreWidget::UpdateUi() {
    const Game& game = *Game::Instance();
    // After a forfeit the bar keeps the last scores written here, whatever the match says later.
    if (!game.Forfeited() && !m_isPvp) {
        Variables().SetVariable("player_score", game.PlayerScore());
        Variables().SetVariable("opponent_score", game.OpponentScore());
    }
    // They count on from the score that they find, so they must not wake before the match has one.
    Variables().SetVariable("show_ledgers", m_isPvp && game.PlayState() != ePlayState::None);
    // A fade routine that is stopped midway never reaches the line that clears its flag, so the
    // next refresh clears it here.
    if (!m_fadeRoutine.IsRunning()) Variables().SetVariable("fade_down_scores", false);
}

void ScoreWidget::FadeScoreAlpha() {
    if (IsActiveAndEnabled()) m_fadeRoutine = StartRoutine(FadeScores());
}

// Polls the play state once a frame. Started in any state but GoalKicked, it raises the flag and
// drops it again with no frame between.
Engine::Routine ScoreWidget::FadeScores() {
    Variables().SetVariable("fade_down_scores", true);
    while (Game::Instance()->PlayState() == ePlayState::GoalKicked) co_await Engine::NextFrame();
    Variables().SetVariable("fade_down_scores", false);
}

void ScoreWidget::SetStringVariable(const std::string& variableName, const std::string& value) {
    Variables().SetVariable(variableName, value);
}

void ScoreWidget::SetFloatVariable(const std::string& variableName, float value) {
    Variables().SetVariable(variableName, value);
}

namespace FsmActions {

// Finishes in the step in which it is entered, so the graph moves on while the fade is still
// running.
class FadeScoreAlpha final : public Engine::GraphAction {
    void OnEnter() override {
        GameScreen::Instance()->FadeScoreAlpha();
        Finish();
    }
};
ENGINE_REGISTER(FadeScoreAlpha);

}  // namespace FsmActions
}  // namespace Brim
