/*
 * Turns a finger's drag on the pad into an aim over the field and, when the finger lifts, into a
 * pass. Update first settles presses and releases, then starts, moves, cancels or throws the aim,
 * while the state goes from Ready to Aiming to Thrown until OnEnable resets it. MoveTarget derives
 * a reachable target from the drag and gives it to AimAt, which shows the aim to the game and
 * stores the position, angle, gravity and scatter. Throw relies on those stored values, so a
 * MoveTarget has to come before it in the same aim.
 */
#include "game/match/controls/ThrowControlArea.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/values/CurveUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

using namespace Engine;

/// In units of the layout.
constexpr float kMinAimDrag = 10;
/// How long a release that threw nothing is told about.
constexpr float kShortThrowHintSeconds = 2.5f;
constexpr float kHikePressSeconds = 0.1f;  ///< A press this soon after the snap is the one that hiked the ball.

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

// Distance is measured on the ground, so height does not count towards it. A target 30 m along x
// from the centre with a range of 20 comes back 20 m along x, at the centre's height; one inside
// the range is returned untouched.
Vector3 WithinRange(Vector3 target, Vector3 centre, float range) {
    const Vector3 offset = Flat(target - centre);
    return Length(offset) > range ? centre + Normalized(offset) * range : target;
}

/// No further than he can throw, from where he is or from where he is dropping back to, and not behind him.
Vector3 WithinReach(Vector3 target, const Player& qb, float playDirection) {
    target = WithinRange(target, qb.CurrentPos, qb.Stats->ThrowDist());
    if (qb.Plan == ePlan::FollowRoute) target = WithinRange(target, qb.FinalRoutePos(), qb.Stats->ThrowDist());
    // Multiplying by the play direction makes "further downfield" the larger number for either
    // team. With a direction of -1, a quarterback at z = -10 and a target at z = -4, the larger of
    // 4 and 10 is 10, and the target goes back to z = -10, level with him.
    target.z = playDirection * std::max(playDirection * target.z, playDirection * qb.CurrentPos.z);
    return target;
}

/// From 0, for a throw that scatters as little as any can.
float AimDifficulty(float throwOffset) {
    const AimSettings& aim = Config().m_aimSettings;
    const float catchRange = Config().m_catchSettings.m_catchRange;
    // The catch range is added on both sides, so scatter counts relative to what a catcher can
    // reach anyway. With a catch range of 1, a least offset of 1 and an offset of 3, this is 4 / 2
    // - 1 = 1 before the curve is applied.
    const float excess = (throwOffset + catchRange) / (aim.m_minThrowOffset + catchRange) - 1;
    return aim.m_aimDifficultyTransformation.Evaluate(std::max(0.0f, excess));
}

/// Part of the shorter way round from one angle to another, in radians.
float TurnedTowards(float from, float to, float share) {
    // The angles are radians but DeltaAngle works in degrees, hence the conversions both ways.
    // From 0 to 270 degrees the shorter way is -90, so a share of 0.5 gives -45 degrees. Shares
    // outside 0 to 1 are clamped.
    return from + Clamp01(share) * DeltaAngle(from * RadToDeg, to * RadToDeg) * DegToRad;
}

float DrawScatterAngle(const Game& game) {
    const float chance = Random::Shared().Range(0.0f, 2 * Pi);
    // There is no nearest element in an empty range, so this has to come before the search; the
    // scatter is then evenly random.
    if (game.EligibleReceivers.empty()) return chance;
    const auto offsetOf = [&](const Handle<Player>& player) { return player->CurrentPos - game.AimPos; };
    const Vector3 toReceiver = offsetOf(
        std::ranges::min(game.EligibleReceivers, {}, [&](const auto& player) { return SqrLength(offsetOf(player)); }));
    // The passer is dereferenced here, which relies on Throw having checked that somebody holds
    // the ball.
    return ThrowControlArea::ScatterAngle(chance, game.m_throwDifficulty, toReceiver, offsetOf(game.BallHolder()));
}

}  // namespace

ENGINE_REGISTER(ThrowControlArea);

void ThrowControlArea::Describe(Type<ThrowControlArea>& type) {
    type.Base<ControlPad>()
        .Field("m_aimLine", &ThrowControlArea::m_aimLine)
        .Field("m_aimingInstructions", &ThrowControlArea::m_aimingInstructions)
        .Field("m_shakePivot", &ThrowControlArea::m_shakePivot)
        .Field("m_pivotShake", &ThrowControlArea::m_pivotShake)
        .Field("m_targetShake", &ThrowControlArea::m_targetShake)
        .Field("m_minShakeIterval", &ThrowControlArea::m_minShakeIterval)
        .Field("m_maxShakeInterval", &ThrowControlArea::m_maxShakeInterval);
}

float ThrowControlArea::ScatterAngle(float chance, float difficulty, Vector3 toReceiver, Vector3 toPasser) {
    const float towards = std::atan2(toReceiver.z, toReceiver.x);
    // At -1 the pass strays exactly towards the receiver, at -0.5 it turns half the way there, and
    // at 0 it stays where chance put it.
    if (difficulty <= 0) return TurnedTowards(chance, towards, -difficulty);

    // Straight away from a receiver who stands in the line of the throw would still pass through his hands.
    const Vector3 aside = glm::cross(glm::cross(toReceiver, toPasser), toPasser);
    // The cosine between the two directions: 1 when the receiver stands between the aim and the
    // passer, 0 when he is square to that line. Below 0 he is beyond the aim, and the clamp in
    // TurnedTowards leaves the direction straight away from him.
    const float inLine = glm::dot(Normalized(toReceiver), Normalized(toPasser));
    // The double cross product is square to the line of the throw, on the side the receiver is not
    // on. For a receiver almost in line it lies about 90 degrees from straight away, and half of
    // that turns the pass by about 45 degrees.
    const float away = TurnedTowards(towards + Pi, std::atan2(aside.z, aside.x), 0.5f * inLine);
    return TurnedTowards(chance, away, difficulty);
}

float ThrowControlArea::MetresPerPixel() const {
    // Dividing by the screen's dots per inch makes the same movement of the finger count alike on
    // different screens. At a sensitivity of 15, a scale of 1 and 300 dots per inch, a pixel is
    // worth 0.05 m.
    return PadScale() * g_tunables->THROW_SENSITIVITY / KW::DeviceSettings::GetScreenDPI();
}

void ThrowControlArea::OnEnable() {
    if (!Game::Instance()) return;
    ReadThrowScheme();
    PlayerData::g_onControlsInvertChange->Add(this, &ThrowControlArea::ReadThrowScheme);
    m_state = eState::Ready;
    // A finger that is already down now counts as a new press in the next Update when the pad
    // follows touches.
    m_isPressing = false;
    m_hasAimedThisPress = false;
    m_isHikePress = false;
    ShowShortThrowHint(false);
    m_qbOrigin.reset();
    m_repositionOnTouch = g_tunables->ENABLE_DYNAMIC_POSITIONING;
    m_aimLine->GetSceneObject()->SetActive(false);

    const bool isAtRest = m_repositionOnTouch && !Touch().IsDown;
    // The interface shows a pad that is fixed or already touched as Aiming, although m_state stays
    // Ready until a drag is long enough.
    m_dd->SetVariable("state", isAtRest ? eState::Ready : eState::Aiming);
    if (isAtRest) return MovePadHome();
    MovePadTo(Vector2(1 - g_tunables->BUTTON_X, g_tunables->BUTTON_Y) * Screen::Size());
}

void ThrowControlArea::OnDisable() {
    PlayerData::g_onControlsInvertChange->Remove(this);
    // An aim still open would otherwise outlast the pad in the game; after a throw the state is
    // Thrown and there is nothing to call off.
    if (Game::Instance() && m_state == eState::Aiming) Game::Instance()->CancelAim();
}

void ThrowControlArea::ReadThrowScheme() {
    m_areControlsInverted = PlayerData::AreThrowControlsInverted();
    m_dd->SetVariable("are_controls_inverted", m_areControlsInverted);
}

void ThrowControlArea::Update() {
    if (Game::Instance()->PlayState() == ePlayState::Prep || m_state == eState::Thrown) return;
    if (m_shortThrowHintUntil >= 0 && Time::LevelUnscaledNow() >= m_shortThrowHintUntil) ShowShortThrowHint(false);
    const bool wasPressing = m_isPressing;
    // Without repositioning m_isPressing stays false, so the release, hint and hike logic below
    // applies just to a pad that follows the finger.
    if (m_repositionOnTouch && Touch().IsDown != m_isPressing) UpdatePress();
    const bool isReleased = wasPressing && !m_isPressing;
    // The exchange runs on a release alone, so the hike mark lasts for the whole press and is
    // cleared once. UpdatePress has read it by then.
    const bool wasOnlyHike = isReleased && std::exchange(m_isHikePress, false) && !m_hasAimedThisPress;
    if (m_state == eState::Ready && Touch().IsDown) StartAim();
    if (m_state != eState::Aiming) {
        // A finger that never pulled far enough aimed nothing; one that called its aim off meant to.
        if (isReleased && !m_hasAimedThisPress && !wasOnlyHike) ShowShortThrowHint(true);
        return;
    }

    // A finger that comes back to the pad calls the throw off, and so does one that lifts over the pad's home, to
    // which the pad has gone back by now.
    if (!IsFarEnoughToAim()) {
        if (isReleased) ShowShortThrowHint(true);
        return CancelAim();
    }
    Touch().IsDown ? MoveTarget() : Throw();
}

void ThrowControlArea::ShowShortThrowHint(bool show) {
    // The unscaled clock keeps the hint's length the same when game time is slowed. A time of -1
    // means that no hint is showing.
    m_shortThrowHintUntil = show ? Time::LevelUnscaledNow() + kShortThrowHintSeconds : -1;
    m_dd->SetVariable("show_short_throw_hint", show);
}

Vector2 ThrowControlArea::Drag() const {
    const Vector2 pull = Touch().Position - PadPosition();
    // A pull 100 pixels down in the inverted scheme and a push 100 pixels up in the other both
    // give (0, -100), so the code that uses the drag need not know the scheme.
    return m_areControlsInverted ? pull : -pull;
}

bool ThrowControlArea::IsFarEnoughToAim() const {
    // The least drag grows with the pad's scale: at a scale of 2 the finger has to be more than 20
    // pixels from the pad.
    return Length(Drag()) > kMinAimDrag * PadScale() && Touch().Delta() != Vector2(0);
}

void ThrowControlArea::UpdatePress() {
    m_isPressing = !m_isPressing;
    m_dd->SetVariable("state", m_isPressing ? eState::Aiming : eState::Ready);
    if (m_isPressing) {
        // The finger that hiked the ball may go on to aim, but lifted at once it was no throw.
        const Game& game = *Game::Instance();
        m_isHikePress =
            game.PlayState() == ePlayState::Snap && Touch().DownTime <= game.StateRealTime() + kHikePressSeconds;
        m_hasAimedThisPress = false;
        return ShowShortThrowHint(false);
    }
    // The drag has to be read before MovePadHome, since it is measured from the pad. A negative y
    // aims downfield, so zero or more is a bad attempt, unless this press merely hiked the ball.
    if (Drag().y >= 0 && !(m_isHikePress && !m_hasAimedThisPress)) m_onBadThrowAttempt.Raise();
    // A flick can lift the finger in the frame that moved it: it aims from where it went down before the pad leaves.
    if (m_state == eState::Ready) {
        // This sets the pad back to where the finger went down, and MoveTarget then stores the
        // aim. Update throws with it later in the same frame.
        StartAim();
        if (m_state == eState::Aiming) MoveTarget();
    }
    MovePadHome();
}

void ThrowControlArea::StartAim() {
    // Comes before the distance check, which measures from the pad. If the drag is still too short
    // the state stays Ready and the next frame tries again.
    if (m_repositionOnTouch) MovePadTo(Touch().StartPosition);
    if (!IsFarEnoughToAim()) return;

    const Game& game = *Game::Instance();
    const Handle<Player>& holder = game.BallHolder();
    // The target starts ahead of the quarterback while he has the ball, and from the line of
    // scrimmage otherwise. With him at z = -4 and play towards +z, it starts at z = 1.
    m_throwOrigin = holder && holder->Role == eRole::qb ? holder->CurrentPos + game.PlayDirection * THROW_ORIGIN_LEAD
                                                        : game.PlayDirection * game.ScrimmageMetres();
    m_qbOrigin.reset();
    m_aimingInstructions->SetActive(Config().m_aimSettings.m_showInstructionsDuringAim);
    m_state = eState::Aiming;
    m_hasAimedThisPress = true;
    m_dd->SetVariable("state", m_state);
}

void ThrowControlArea::CancelAim() {
    // Back in Ready, the same press may aim again. m_hasAimedThisPress stays set, so lifting the
    // finger now brings up no hint about a short throw.
    m_state = eState::Ready;
    m_aimLine->GetSceneObject()->SetActive(false);
    Game::Instance()->CancelAim();
}

void ThrowControlArea::MoveTarget() {
    const Game& game = *Game::Instance();
    const Handle<Player> qb = game.GetPlayer(eRole::qb);
    const Vector2 drag = Drag();
    ShowAimLine(drag);
    // The drag points from the target back to the passer, so the minus sign turns it downfield. A
    // drag of (0, -100) at 0.05 m a pixel with play towards +z moves the target 5 m towards +z.
    const Vector3 dragOffset = Vector3(drag.x, 0, drag.y) * (-game.PlayDirection.z * MetresPerPixel());
    AimAt(qb, WithinReach(m_throwOrigin + QuarterbackShift(*qb) + dragOffset, *qb, game.PlayDirection.z));
}

void ThrowControlArea::ShowAimLine(Vector2 drag) {
    m_aimLine->SetLocalScale({1, Length(drag) / PadScale(), 1});
    // Angle has no sign, so the side comes from x: a drag straight to the right is 90 degrees from
    // up and turns the line by -90, which is clockwise.
    m_aimLine->SetLocalEulerAngles({0, 0, -Sign(drag.x) * Angle(drag, Vector2(0, 1))});
    m_aimLine->GetSceneObject()->SetActive(Config().m_aimSettings.m_showInstructionsDuringAim);
}

Vector3 ThrowControlArea::QuarterbackShift(const Player& qb) {
    // While he follows his route the shift is zero and the target ignores his movement. The first
    // call after he leaves it records his position; if that was z = -7 and he is now at z = -5,
    // the target moves 2 m along with him.
    if (!m_qbOrigin && qb.Plan != ePlan::FollowRoute) m_qbOrigin = qb.CurrentPos;
    return m_qbOrigin ? qb.CurrentPos - *m_qbOrigin : Vector3(0);
}

void ThrowControlArea::AimAt(const Handle<Player>& qb, Vector3 target) {
    const AimSettings& settings = Config().m_aimSettings;
    const Vector3 throwVector = target - qb->CurrentPos;
    const Ball::ThrowStats flight = Ball::GetThrowStats(throwVector, *qb);
    float lerpToLongPass = 0;
    const float spread = qb->Stats->GetThrowSpread(throwVector, lerpToLongPass);
    m_aimPos = target;
    m_throwAngle = flight.angle;
    m_gravity = flight.gravity;
    // The spread is a full opening angle, so half of it gives the radius at the target. A spread
    // of 10 degrees over 20 m is about 1.75 m, raised to the least offset if that is larger.
    m_throwOffset = std::max(settings.m_minThrowOffset, Length(throwVector) * std::tan(spread / 2 * DegToRad));

    Game::Aim aim{.player = qb,
                  .targetPos = target,
                  .throwOffset = m_throwOffset,
                  .aimCentre = target,
                  .maxThrowOffset = m_throwOffset,
                  .aimDifficulty = AimDifficulty(m_throwOffset)};
    const float phase = AdvanceWander(aim.aimDifficulty);
    if (settings.m_newAimStyle) {
        const auto heading = [](float angle) { return AngleAxis(angle, Axis::Up) * Axis::Forward; };
        aim.throwOffset = Lerp(settings.m_minThrowOffset, m_throwOffset, OFFSET_LERP);
        // The ring and the wander together make up the whole scatter. With a least offset of 1 and
        // a scatter of 5, the ring is 2 m and its centre strays up to 3 m. m_aimPos keeps the
        // unmoved target, around which Throw scatters.
        aim.targetPos += (m_throwOffset - aim.throwOffset) *
                         Lerp(heading(m_oldAngle), heading(m_newAngle), KW::CurveUtils::SineInOut(phase));
    }
    // A full sine over one step of the wander is zero at both ends, so the shake joins up from
    // step to step without a jump.
    const float shake = std::sin(2 * Pi * phase);
    if (settings.m_shake2dUi)
        m_shakePivot->SetLocalPosition(Axis::Right * shake * m_pivotShake.Evaluate(aim.aimDifficulty));
    if (settings.m_shakeTarget)
        aim.targetShake =
            shake * m_targetShake.Evaluate(aim.aimDifficulty) * glm::cross(Axis::Up, Normalized(throwVector));
    Game::Instance()->SetAim(aim);
}

float ThrowControlArea::AdvanceWander(float difficulty) {
    const float interval = Lerp(m_maxShakeInterval, m_minShakeIterval, difficulty);
    // The time left over carries into the next step, and a long frame can take several. With an
    // interval of 0.1 s and 0.25 s gathered, two steps pass and the result is 0.05 / 0.1 = 0.5.
    for (m_shakeTime += Time::UnscaledDeltaTime(); m_shakeTime > interval; m_shakeTime -= interval) {
        const int turn =
            GameRandom::Value() > 0.5f ? Random::Shared().Range(120, 150) : Random::Shared().Range(170, 240);
        // The new step starts at the heading where the last one ended, which keeps the movement
        // continuous. Turns of at least 120 degrees send it across the ring rather than along its
        // edge.
        m_oldAngle = m_newAngle;
        m_newAngle = Repeat(m_newAngle + static_cast<float>(turn), 360);
    }
    return m_shakeTime / interval;
}

void ThrowControlArea::Throw() {
    Game& game = *Game::Instance();
    const Handle<Player> holder = game.BallHolder();
    if (!holder || holder->Role != eRole::qb || holder->IsDiving()) return;
    // With a catch range of 1 and a scatter of 2, a lesson's point more than 3 m from the aim
    // calls the throw off and leaves the pad ready for another try.
    if (TargetAimPos && Distance(*TargetAimPos, game.AimPos) > Config().m_catchSettings.m_catchRange + m_throwOffset)
        return CancelAim();

    // From here Update returns at once, so one enabling of the pad throws at most one pass.
    m_state = eState::Thrown;
    m_dd->SetVariable("state", m_state);
    m_aimLine->GetSceneObject()->SetActive(false);
    const bool showTrail = game.GoodThrowCount >= ClientTweakParams::Instance()->m_numThrowsForBallTrail;
    const float angle = DrawScatterAngle(game);
    // The ball lands on the edge of the scatter circle, not inside it: an angle of 0 puts it
    // m_throwOffset metres along +x, and a quarter turn the same distance along +z.
    const Vector3 landing = m_aimPos + m_throwOffset * Vector3(std::cos(angle), 0, std::sin(angle));
    game.PassToAngle(landing, m_throwAngle, m_gravity, showTrail, holder->SpecialPlayerType());
}

}  // namespace Brim
