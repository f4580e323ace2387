/*
 * Takes the match from its opening screen to the kick-off. An ordinary match goes straight to
 * `ChoiceAcknowledged` on an update, once both teams have players. The tutorial instead moves
 * through named states in the data dictionary: someone calls, `FlipCoin` draws the result, and the
 * winner picks a side. Both paths end by sending the flow event and telling the game to start.
 */
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

namespace Localization = KW::Frontend::Localization;

// Serves as the coin, and also as the opponent's mind when it calls a side or picks kick or
// receive.
bool Toss() { return Engine::Random::Shared().NextFloat() > 0.5f; }

bool IsTutorialMatch() { return InGameModeSetup::Current().Mode == eGameMode::TUTORIAL; }

}  // namespace

/// Starts the match. In the tutorial it first stages a coin toss, which is only for show.
class CoinTossScreen final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenUpdateHandler {
public:
    static void Describe(Engine::Type<CoinTossScreen>& type);

    void OnScreenActivated() override;
    void OnScreenUpdate() override;

private:
    // `m_dd` has to be there before the screen is activated, as every step writes to it unchecked.
    void Awake() override { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

    void ShowInitialState();
    void HeadsPicked() { Call(true); }
    void TailsPicked() { Call(false); }
    void Call(bool isHeads);
    void OpponentCoinChoiceAcknowledged() { FlipCoin(); }
    void FlipCoin();
    void TossResultAcknowledged();
    // The side chosen is only for show: every match kicks off the same way.
    void ChooseKick() { Choose(false); }
    void ChooseReceive() { Choose(true); }
    void Choose(bool receiveKickoff);
    void ChoiceAcknowledged();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_playerTeam;
    std::string m_opponentTeam;
    bool m_waitForDebug = false;  ///< For a developer to fill both teams.
    // True when the opponent makes the call. With the call's outcome it decides who won the toss.
    bool m_opponentChoseResult = false;
    bool m_headsPicked = false;
    bool m_headsResult = false;
    bool m_receiveKickoff = false;  ///< The player's side receives the kick-off.
};
ENGINE_REGISTER(CoinTossScreen);

// Handlers are found by these strings, so renaming one also breaks whatever refers to it by name.
void CoinTossScreen::Describe(Engine::Type<CoinTossScreen>& type) {
    type.Handler("ShowInitialState", &CoinTossScreen::ShowInitialState)
        .Handler("HeadsPicked", &CoinTossScreen::HeadsPicked)
        .Handler("TailsPicked", &CoinTossScreen::TailsPicked)
        .Handler("OpponentCoinChoiceAcknowledged", &CoinTossScreen::OpponentCoinChoiceAcknowledged)
        .Handler("TossResultAcknowledged", &CoinTossScreen::TossResultAcknowledged)
        .Handler("ChooseKick", &CoinTossScreen::ChooseKick)
        .Handler("ChooseReceive", &CoinTossScreen::ChooseReceive)
        .Handler("ChoiceAcknowledged", &CoinTossScreen::ChoiceAcknowledged);
}

void CoinTossScreen::OnScreenActivated() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    m_playerTeam = Localization::Get(Engine::Format("TEXT_{0}", setup.PlayerTeamId()));
    // Both names are kept, because the opponent's choice puts them into its text later.
    m_opponentTeam = Localization::Get(Engine::Format("TEXT_{0}", setup.OpponentTeamId()));
    m_dd->SetVariable("player_team", m_playerTeam);
    m_dd->SetVariable("opponent_team", m_opponentTeam);
    // The match's start is tracked here only if a tracker exists.
    if (const auto tracker = GameplayTracker::Instance()) tracker->OnMatchStart(setup);

    // The tutorial never waits, so `OnScreenUpdate` does nothing in it and the handlers alone move
    // it on.
    m_waitForDebug = !IsTutorialMatch() && !setup.AreTeamsPopulated();
    m_dd->SetVariable("is_tutorial", IsTutorialMatch());
    m_dd->SetVariable("state", "WaitForDebug");
}

void CoinTossScreen::OnScreenUpdate() {
    if (m_waitForDebug) {
        // Checked on every update until both teams are filled. `ShowInitialState` clears the flag,
        // and the next update then starts the match.
        if (InGameModeSetup::Current().AreTeamsPopulated()) ShowInitialState();
    } else if (!IsTutorialMatch()) {
        ChoiceAcknowledged();
    }
}

void CoinTossScreen::ShowInitialState() {
    m_waitForDebug = false;
    m_opponentChoseResult = !InGameModeSetup::Current().PlayerChoosesCoinToss;
    // The player's call is awaited in this state, and arrives through `HeadsPicked` or
    // `TailsPicked`.
    if (!m_opponentChoseResult) return m_dd->SetVariable("state", "CoinChoice");
    // The opponent's call is fixed now, but the coin isn't flipped until the player acknowledges
    // it.
    m_headsPicked = Toss();
    m_dd->SetVariable("is_heads_chosen", m_headsPicked);
    m_dd->SetVariable("state", "OpponentCoinChoice");
}

void CoinTossScreen::Call(bool isHeads) {
    m_headsPicked = isHeads;
    FlipCoin();
}

// Expects `m_headsPicked` to hold the call already, whichever side made it.
void CoinTossScreen::FlipCoin() {
    m_headsResult = Toss();
    m_dd->SetVariable("state", "Flip");
    m_dd->SetVariable("is_heads_chosen", m_headsPicked);
    m_dd->SetVariable("is_heads_result", m_headsResult);
    // True when the call came up, including a call made by the opponent.
    m_dd->SetVariable("did_player_choose_correctly", m_headsPicked == m_headsResult);
    // Both lesson sides can be the same club, so the words say whose call it was and who won by it.
    m_dd->SetVariable("toss_outcome", Engine::Format("{0}Call{1}", m_opponentChoseResult ? "Their" : "Your",
                                                     m_headsPicked == m_headsResult ? "Right" : "Wrong"));
}

void CoinTossScreen::TossResultAcknowledged() {
    const bool wasCallRight = m_headsPicked == m_headsResult;
    // The player wins either by calling right (true != false) or by the opponent calling wrong
    // (false != true). When the two are equal the opponent has won and chooses below.
    if (wasCallRight != m_opponentChoseResult) return m_dd->SetVariable("state", "PlayerChoice");

    m_receiveKickoff = Toss();
    const std::string key = m_receiveKickoff ? "TEXT_OpponentXChoiceReceive" : "TEXT_OpponentXChoiceKick";
    m_dd->SetVariable("state", "OpponentChoice");
    // The player's side receives exactly when the opponent kicks, so one flag serves for both.
    m_dd->SetVariable("opponent_chose_kick", m_receiveKickoff);
    m_dd->SetVariable("opponent_choice_text", Localization::Format(key, m_opponentTeam));
    m_dd->SetVariable("opponent_choice_subtext", Localization::Format(key + "Sub", m_playerTeam));
}

void CoinTossScreen::Choose(bool receiveKickoff) {
    m_receiveKickoff = receiveKickoff;
    ChoiceAcknowledged();
}

// The common end of every path. The flow event moves the front end on, while `UiChoice` tells the
// game itself to begin.
void CoinTossScreen::ChoiceAcknowledged() {
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_START");
    Game::Instance()->UiChoice = Game::eUiChoice::StartGame;
}

}  // namespace Brim
