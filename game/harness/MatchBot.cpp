/*
 * Plays the match as a chain of routines that read the game and answer with two thumbs on the
 * screen. The outer loop waits for the handler of the current play state to finish, lifts both
 * thumbs, and looks again in the next frame. A handler may therefore return as soon as its state
 * has passed, even in the middle of a touch. The left thumb steers the runner; the right one taps,
 * throws and jukes. Random choices come from the bot's own stream, so the order of draws is part
 * of what a seed repeats.
 */
#include "game/harness/MatchBot.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/drive/ScreenReader.h"
#include "game/harness/FieldSense.h"
#include "game/match/controls/KickControls.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;
using enum ePlayState;

namespace {

// Seconds.
constexpr float kThinkingTime = 0.7f;
constexpr float kReactionTime = 0.2f;
constexpr float kFirstRead = 1.3f;  ///< After the snap.
constexpr float kLastRead = 3.2f;
constexpr float kAimingTime = 0.4f;

// Metres.
constexpr float kOpenAtFirstRead = 4.5f;
// The radius of the circle from which each throw draws its error.
constexpr float kAimError = 0.75f;
constexpr float kJukeRange = 4;

constexpr float kStickPixels = 60;
constexpr float kKickMissChance = 0.08f;
constexpr int kYardsWorthGoingFor = 2;

/// Clear of the HUD's buttons.
Vector2 LeftPad() { return {Screen::Width() * 0.25f, Screen::Height() * 0.5f}; }
Vector2 RightPad() { return {Screen::Width() * 0.75f, Screen::Height() * 0.55f}; }

/// The camera looks the way of the attack, so up the screen is always forwards.
Vector2 OnScreen(const Game& game, Vector3 direction) {
    // Attacking towards -z turns both axes round: the direction (0, 0, -1) becomes (0, 1), up the
    // screen.
    return Vector2(direction.x, direction.z) * game.PlayDirection.z;
}

bool IsHudReady() {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    return screens->IsAtScreen("GameScreen") && !screens->IsTransitioning();
}

float TimeInState(const Game& game) { return Time::LevelNow() - game.StateTime(); }

bool IsBehindLine(const Game& game) {
    return glm::dot(game.BallHolder()->CurrentPos, game.PlayDirection) < game.ScrimmageMetres();
}

// Positive when the bot's side is behind, negative when it leads.
int Deficit(const Game& game) { return game.OpponentScore() - game.PlayerScore(); }

}  // namespace

void MatchBot::Join(Game& game, std::uint64_t seed) {
    if (!game.GetComponent<MatchBot>()) game.GetSceneObject()->AddComponent<MatchBot>(seed);
}

void MatchBot::Start() {
    m_game = Game::Instance();
    StartRoutine(Play());
}

Routine MatchBot::Play() {
    while (m_game->PlayState() != EndOfGame) {
        if (IsHudReady()) co_await PlayState();
        // Frees whatever a handler left pressed, including a juke that was stopped halfway.
        m_left.Lift();
        m_right.Lift();
        co_await NextFrame();
    }
}

/// Whatever a state does not need a touch for, the HUD moves on by itself.
Routine MatchBot::PlayState() {
    const ePlayState state = m_game->PlayState();
    // Outside active play the bot lets 0.7 seconds of the state pass. Returning here makes Play
    // ask again in the next frame.
    if (!m_game->IsPlayActive() && TimeInState(*m_game) < kThinkingTime) co_return;
    switch (state) {
        case KickOffPrep:
            m_right.Tap(RightPad());
            co_await WaitSeconds(kThinkingTime);
            break;
        case Prep: co_await CallPlay(); break;
        case Snap: co_await DropBack(); break;
        case Runner:
        case KickOffRunner: co_await Run(); break;
        case GoalPrep: co_await KickAtGoal(); break;
        case ConversionChoice: co_await TapButton(ChooseTry()); break;
        case FieldGoal4thDownChoice:
        case Punt4thDownChoice:
        case FieldGoalOrPunt4thDownChoice: co_await TapButton(ChooseFourthDown()); break;
        default: break;
    }
}

bool MatchBot::IsStillIn(ePlayState state) const { return m_game->PlayState() == state; }

// The name is taken by value because the routine outlives the caller's temporary text. A button
// that cannot be tapped is an error that ends the play, not something to try again.
Routine MatchBot::TapButton(std::string name) {
    const ScreenReader::Reach reach = ScreenReader::FindTapPoint({name});
    if (!reach.point) throw std::runtime_error("The bot cannot tap " + name + ": " + reach.obstacle);
    m_right.Tap(*reach.point);
    co_await WaitSeconds(2 * kReactionTime);
}

std::string MatchBot::ChooseTry() const {
    const int deficit = Deficit(*m_game);
    // Two points turn a deficit of 2 into a tie, 5 into a field goal's 3 and 10 into 8. They turn
    // a lead of 1 into 3 and a lead of 5 into a touchdown's 7.
    const bool twoPointsMatter = deficit == 2 || deficit == 5 || deficit == 10 || deficit == -1 || deficit == -5;
    return m_game->Quarter() >= 2 && twoPointsMatter ? "TwoPoints" : "OnePoint";
}

std::string MatchBot::ChooseFourthDown() const {
    const Game& game = *m_game;
    const bool canKick = game.PlayState() != Punt4thDownChoice;
    const bool isLate = game.Quarter() == Game::LAST_QUARTER && game.TimeRemaining() < 60;
    // In the last minute he goes for it when a kick cannot even tie. With a field goal on offer, 3
    // behind still kicks and 4 does not; with only a punt, 1 behind is enough.
    if (isLate && Deficit(game) > (canKick ? Game::FIELD_GOAL_PTS : 0)) return "GoForIt";
    if (canKick) return "FieldGoal";
    return game.YardsLeft() <= kYardsWorthGoingFor && game.ScrimmageYards() > -10 ? "GoForIt" : "Punt";
}

Routine MatchBot::CallPlay() {
    // The number is drawn even when that play is already selected, and then no tap is needed.
    const int pick = m_random.Range(0, static_cast<int>(PlayManager::Instance()->OffensivePlays().size()));
    if (pick != PlayManager::Instance()->SelectedPlayIndex) co_await TapButton(fmt::format("Play{}", pick));
    while (IsStillIn(Prep)) {
        if (TimeInState(*m_game) >= kThinkingTime) m_right.Tap(RightPad());
        co_await WaitSeconds(kReactionTime);
    }
}

/// He asks for less and less room as the pocket closes.
Routine MatchBot::DropBack() {
    if (PlayManager::Instance()->LastOffensive->IsRunningPlay) co_return;
    while (IsStillIn(Snap)) {
        // At 2.25 seconds the urgency is 0.5, and a receiver needs 2.25 metres of room instead of
        // 4.5. Danger makes it 1 at once, and then any pass that BestPass finds will do.
        const float urgency = m_game->IsDanger ? 1 : InverseLerp(kFirstRead, kLastRead, TimeInState(*m_game));
        if (CanThrow() && urgency > 0) {
            const std::optional<FieldSense::Pass> pass = FieldSense::BestPass(*m_game);
            if (pass && pass->separation >= Lerp(kOpenAtFirstRead, 0, urgency)) co_await Throw(pass->receiver);
        }
        co_await WaitSeconds(kReactionTime);
    }
}

// Throw asks this again in each frame of aiming, since the ball can be lost or the passer go down
// under his thumb.
bool MatchBot::CanThrow() const {
    const Handle<Player>& holder = m_game->BallHolder();
    return IsStillIn(Snap) && holder && holder->Role == eRole::qb && !holder->IsDiving();
}

/// Drags until the target is where he wants it, and lets go.
Routine MatchBot::Throw(Handle<Player> receiver) {
    const float forwards = PlayerData::AreThrowControlsInverted() ? -1 : 1;
    const Handle<ThrowControlArea> pad = GameScreen::Instance()->GetComponentInChildren<ThrowControlArea>();
    if (!pad) co_return;
    // Drawn once for the whole throw, so the aim settles on a point slightly off rather than
    // trembling around the right one.
    const Vector2 error = m_random.InsideUnitCircle() * kAimError;

    const Vector2 grip = PassGrip(forwards < 0);
    m_right.Press(grip);
    co_await NextFrame();
    m_right.MoveTo(grip + Vector2(0, forwards * kStickPixels));
    // Unscaled time keeps the aiming at 0.4 seconds whatever the speed of the game.
    for (const float end = Time::LevelUnscaledNow() + kAimingTime; Time::LevelUnscaledNow() < end;) {
        co_await NextFrame();
        if (!CanThrow()) break;
        if (!m_game->IsAiming()) continue;
        // Worked out anew in each frame, because the receiver and the passer keep moving.
        const Vector3 wanted = FieldSense::LeadPoint(*m_game->BallHolder(), *receiver);
        const Vector2 metresOff = OnScreen(*m_game, wanted - m_game->AimPos) + error;
        // Moves on from where the thumb is now, so what the last move left over is corrected by
        // the next. At 0.05 metres a pixel, 3 metres off is a drag of 60 pixels.
        m_right.MoveTo(m_right.Position() + metresOff * forwards / pad->MetresPerPixel());
    }
    // The last move gets a frame of its own before the release.
    co_await NextFrame();
    m_right.Lift();
}

Routine MatchBot::Run() {
    const ePlayState state = m_game->PlayState();
    co_await WaitSeconds(kReactionTime);
    // A back follows his blockers as far as the line.
    while (IsStillIn(Runner) && m_game->BallHolder()->FollowRouteWithBall() && IsBehindLine(*m_game))
        co_await NextFrame();
    // The state may have passed during the waits above, and then there is nobody to steer.
    if (!IsStillIn(state)) co_return;

    // Skills run beside the steering and use the other thumb, so neither has to wait for the
    // other.
    const RoutineHandle skills = StartRoutine(UseSkills());
    m_left.Press(LeftPad());
    while (IsStillIn(state)) {
        m_left.MoveTo(LeftPad() + OnScreen(*m_game, FieldSense::BestHeading(*m_game)) * kStickPixels);
        co_await WaitSeconds(kReactionTime);
    }
    // Without this the routine could still press the right thumb while the next state's handler is
    // using it.
    skills.Stop();
}

/// Jukes away from a defender who is about to meet him, and otherwise sprints while he has the breath.
Routine MatchBot::UseSkills() {
    while (m_game->IsRunnerPhase()) {
        const std::optional<Vector3> threat = FieldSense::NearestThreat(*m_game);
        const Handle<Player> holder = m_game->BallHolder();
        // With no free defender on the field there is no threat, and he neither jukes nor sprints.
        if (threat && holder->HasStaminaForSpecial() && !holder->IsDiving()) {
            const Vector2 seen = OnScreen(*m_game, *threat);
            if (seen.y > 0 && Length(seen) < kJukeRange) {
                m_right.Press(RightPad());
                co_await NextFrame();
                // The thumb goes away from the defender: one seen to the right sends it 15% of the
                // screen's width to the left. Defenders level with him or behind do not get here.
                m_right.MoveTo(RightPad() - Vector2(Sign(seen.x) * Screen::Width() * 0.15f, 0));
                co_await NextFrame();
                m_right.Lift();
            } else if (!holder->IsBoosted()) {
                m_right.Tap(RightPad());
            }
        }
        co_await WaitSeconds(kReactionTime);
    }
}

/// Stops each bar in its mark, unless nerves have him tap at any moment.
Routine MatchBot::KickAtGoal() {
    using ePhase = KickControls::eKickPhase;
    const Handle<KickControls> bars = GameScreen::Instance()->KickControls();
    // Both states belong to one kick, so the loop carries on from the first into the second.
    while (IsStillIn(GoalPrep) || IsStillIn(GoalSnap)) {
        const ePhase phase = bars->KickPhase();
        // The aim is in its mark within 0.5 of the middle, and the power above 1.1. In any other
        // phase there is nothing to stop.
        const bool isInMark = phase == ePhase::Aim ? std::abs(bars->GetAimLerp()) < 0.5f
                                                   : phase == ePhase::Power && bars->GetPowerLerp() > 1.1f;
        if (isInMark && bars->ShouldAllowConfirm()) {
            // In 8 of 100 cases he waits 0.2 seconds before the tap, and the bar may have left its
            // mark by then.
            if (m_random.NextFloat() < kKickMissChance) co_await WaitRealSeconds(kReactionTime);
            m_right.Tap(RightPad());
            co_await NextFrame();
        }
        co_await NextFrame();
    }
}

}  // namespace Brim
