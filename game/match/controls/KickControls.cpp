/*
 * Runs the kicking game, in which an aim slider and a power slider swing until a press stops each.
 * Refresh prepares a kick in GoalPrep, deriving the thresholds and slider speeds from the holder's
 * position, the goal and the kicker. Update then swings the slider of the current phase, and
 * HandlePress or ForceKick passes it to ConfirmKickSlider, which judges it and moves on to the
 * other bar or to Locked, where the kick itself starts. The thresholds are shared state: a
 * segmented aim narrows the power thresholds to one. What the player sees goes out through
 * variables in m_dd.
 */
#include "game/match/controls/KickControls.h"

#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/PauseDialog.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

constexpr const char* kDebugPage = "Kick Controls";
constexpr float kMinConfirmSeconds = 0.2f;
// The power of a kick that was not timed, or was aimed wide of every segment, and what the latter is measured against.
constexpr float kWeakPower = 0.25f;
constexpr float kMissedPowerThreshold = 0.5f;

GoalKickSettings& Settings() { return InGameModeSetup::Current().GameplayConfig->m_goalKickSettings; }

float ClearOfMark(float ratio) { return ratio < 1 ? std::min(ratio, 0.95f) : std::max(ratio, 1.05f); }

void ShowThresholds(KW::Frontend::UIDataDictionary& variables, const std::string& name,
                    const std::vector<float>& thresholds) {
    // Takes the first, middle and last entry, so a single threshold fills all three variables. The
    // list must not be empty.
    variables.SetVariable(name, thresholds.front());
    variables.SetVariable(name + "_yellow", thresholds[thresholds.size() / 2]);
    variables.SetVariable(name + "_orange", thresholds.back());
}

/// The least speed that clears the crossbar from this far; 0 when none does.
float SpeedToClearBar(const Game& game, float distance) {
    const float angle = game.m_kickAngle * DegToRad;
    // How far a straight line at the kick's angle passes above the height that the ball's centre
    // needs. The fall at that distance shrinks with the square of the speed, and the two are equal
    // at the speed sought. At 45 degrees, distance 20, height 4 and gravity 10, rise is 16 and
    // fall 4000, so the speed is the root of 250, about 15.8.
    const float rise = distance * std::tan(angle) - (game.m_field->m_goalHeight + Game::BALL_RADIUS);
    const float fall = 0.5f * game.m_gravity * distance * distance / (std::cos(angle) * std::cos(angle));
    return rise > 0 ? std::sqrt(fall / rise) : 0;
}

}  // namespace

ENGINE_REGISTER(KickControls);

void KickControls::Describe(Type<KickControls>& type) {
    type.Field("m_kickOffAnchor", &KickControls::m_kickOffAnchor)
        .Field("m_aimCurve", &KickControls::m_aimCurve)
        .Field("m_powerCurve", &KickControls::m_powerCurve)
        .Field("m_kickArcFeedback", &KickControls::m_kickArcFeedback)
        .Field("m_kickArcConfirm", &KickControls::m_kickArcConfirm)
        .Field("m_kickArcFadeTime", &KickControls::m_kickArcFadeTime)
        .Field("m_showArcDuringKick", &KickControls::m_showArcDuringKick)
        .Field("m_kickShowAngleFirst", &KickControls::m_kickShowAngleFirst)
        .Field("m_forceKickPhaseOnKickerArrive", &KickControls::m_forceKickPhaseOnKickerArrive)
        .Field("m_showKickBars", &KickControls::m_showKickBars);
}

void KickControls::Init() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    if (const auto menu = DebugMenu::Instance()) menu->Register(kDebugPage, {this, &KickControls::DrawDebugPage});
}

void KickControls::OnDestroy() {
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(kDebugPage, {this, &KickControls::DrawDebugPage});
}

void KickControls::DrawDebugPage() {
    DebugMenu::Toggle("Auto-advance on holder catch", m_forceKickPhaseOnHolderReceive);
    DebugMenu::Toggle("Auto-advance on kicker arrive", m_forceKickPhaseOnKickerArrive);
    // This writes to the match's own configuration. PrepareKick takes a copy, so a change shows
    // from the next kick prepared.
    DebugMenu::Toggle("Multi-segment mode", Settings().m_segmentedAimBar);
    ImGui::NewLine();
    DebugMenu::Toggle("Kick Show Angle First", m_kickShowAngleFirst);
    DebugMenu::Toggle("Show Arc Before Kick", m_showArcDuringKick);
    DebugMenu::Toggle("Show Kick Bars", m_showKickBars);
}

void KickControls::Refresh() {
    using enum ePlayState;
    const ePlayState state = Game::Instance()->PlayState();
    constexpr std::array kStatesWithoutVerdict{Prep,
                                               Snap,
                                               GoalPrep,
                                               KickOffPrep,
                                               FieldGoalFail,
                                               FieldGoalSuccess,
                                               OnePointConversionFail,
                                               OnePointConversionSuccess};
    if (std::ranges::count(kStatesWithoutVerdict, state)) {
        m_dd->SetVariable("is_good_aim", false);
        m_dd->SetVariable("is_good_power", false);
    }
    // This has to come before ShowBars, which reads the phase and the segment mode that it sets.
    if (state == GoalPrep) PrepareKick();
    ShowBars(IsKickState());
}

void KickControls::PrepareKick() {
    ShowAids();
    m_kickPhase = m_kickShowAngleFirst ? eKickPhase::Aim : eKickPhase::Power;
    // With aim first, the aim slider starts at 0 and the power slider waits at 1 until
    // AdvancePhase resets it. With power first, power starts at 0 and aim waits in the middle.
    m_vertSlider = m_kickShowAngleFirst ? 1 : 0;
    m_horizSlider = m_kickShowAngleFirst ? 0 : 0.5f;
    m_multiSegmentMode = Settings().m_segmentedAimBar;
    // Counts as a confirmation, so a press in the first 0.2 seconds of the preparation does not
    // stop the slider.
    m_lastConfirmTime = Time::LevelUnscaledNow();

    const Game& game = *Game::Instance();
    const Vector3 holder = game.GetPlayer(eRole::h)->Position();
    // The inner face of one upright, moved in by the ball's radius because the line is that of the
    // ball's centre.
    const Vector3 post = game.PlayDirection * game.m_field->m_distanceToGoal +
                         Axis::Right * (game.m_field->m_goalHalfWidth - Game::BALL_RADIUS);
    // Both calls need m_multiSegmentMode, and they set the angle and distance from which
    // UpdateSliderSpeed works.
    SetAimThresholds(post - holder);
    SetPowerThresholds(Distance(post, holder));
    UpdateSliderSpeed();
    m_dd->SetVariable("segment_hit_index", -1);
    m_dd->SetVariable("confirm_horiz_slider", 0);
    m_dd->SetVariable("lost_vert_section", 0.0f);

    if (!m_kickOffAnchor) return;
    m_kickOffAnchor->SetPosition(holder);
    m_kickOffAnchor->SetRotation(LookRotation(game.PlayDirection));
}

void KickControls::ShowAids() {
    constexpr auto kLesson = TutorialManager::eLesson::Kicking;
    const auto tutorial = TutorialManager::Instance();
    const bool hasPlayer = static_cast<bool>(PlayerData::Instance());
    // The lesson and the aids exclude each other: when the lesson is due it starts, and the aids
    // stay hidden for this kick.
    const bool isLessonDue =
        hasPlayer && tutorial && tutorial->CanStartContextual(kLesson) && !Game::Instance()->IsRealtime();
    if (isLessonDue) tutorial->StartLesson(kLesson, false);
    m_dd->SetVariable("show_tutorial_aids", hasPlayer && !isLessonDue &&
                                                PlayerData::GetAccountStats()->TotalOnePointConversions <
                                                    ClientTweakParams::Instance()->m_maxKicksForKickAids);
}

void KickControls::SetAimThresholds(Vector3 toPost) {
    m_successKickAngle = Angle(toPost, Game::Instance()->PlayDirection);
    // The limit is a share of the widest angle: 5 degrees out of 20 gives 0.25. In segment mode
    // that share is only the input to the three curves, from best to worst.
    const float share = m_successKickAngle / MaxKickAngle();
    m_horizThresholds = {share};
    if (m_multiSegmentMode) {
        m_horizThresholds = {Settings().m_bestAimThreshold.Evaluate(share),
                             Settings().m_mediumAimThreshold.Evaluate(share),
                             Settings().m_worstAimThreshold.Evaluate(share)};
    }
    ShowThresholds(*m_dd, "horiz_threshold", m_horizThresholds);
}

void KickControls::SetPowerThresholds(float distance) {
    const float neededRange = RangeOf(SpeedToClearBar(*Game::Instance(), distance));
    // The full bar reaches a set distance beyond what is needed, so longer kicks ask for a fuller
    // bar. With an offset of 10, a needed range of 40 gives 0.8 and one of 90 gives 0.9.
    m_maxKickDistance = MaxKickDistanceOffset() + neededRange;
    // The member keeps the plain share in segment mode too, as the cap that UpdatePowerBar shows.
    const float share = m_successKickPowerThreshold = neededRange / m_maxKickDistance;
    m_vertThresholds = {share};
    if (m_multiSegmentMode) {
        m_vertThresholds = {Settings().m_bestPowerThreshold.Evaluate(share),
                            Settings().m_mediumPowerThreshold.Evaluate(share),
                            Settings().m_worstPowerThreshold.Evaluate(share)};
    }
    m_dd->SetVariable("show_alt_vert_markers", m_multiSegmentMode);
    ShowThresholds(*m_dd, "vert_threshold", m_vertThresholds);
}

void KickControls::UpdateSliderSpeed() {
    const PlayerStats& kicker = *Game::Instance()->GetPlayer(eRole::k)->Stats;
    const float effort = m_maxKickDistance / kicker.KickStrength();
    // Up to the kicker's strength the speed grows in proportion, and beyond it with the square: an
    // effort of 0.8 gives 0.8, and 1.5 gives 2.25. The aim slider doubles its speed when the angle
    // to the post halves.
    m_sliderSpeed = m_kickPhase == eKickPhase::Power
                        ? effort * std::max(effort, 1.0f)
                        : kicker.KickAccuracy() * KICK_AIM_SPEED_MULTIPLIER / m_successKickAngle;
}

void KickControls::ShowBars(bool isKickState) {
    const bool isShown = isKickState && m_showKickBars && m_kickPhase != eKickPhase::Locked;
    const bool isAim = m_kickPhase == eKickPhase::Aim;
    const bool isPower = m_kickPhase == eKickPhase::Power;
    m_dd->SetVariable("show_vert_slider", isShown && (isPower || m_multiSegmentMode));
    m_dd->SetVariable("show_horiz_slider", isShown && (isAim || m_multiSegmentMode));
    // Segment mode shows both bars together, but the pointer appears only on the one being played.
    // In Locked neither has one.
    m_dd->SetVariable("show_vert_pointer", isPower && (isShown || m_multiSegmentMode));
    m_dd->SetVariable("show_horiz_pointer", isAim && (isShown || m_multiSegmentMode));
}

void KickControls::Update() {
    if (m_kickPhase == eKickPhase::Locked || !IsKickState() || PauseDialog::IsShowing()) return;
    if (m_forceKickPhaseOnKickerArrive && HasKickerArrived()) return ForceKick();
    m_kickPhase == eKickPhase::Aim ? UpdateAimBar() : UpdatePowerBar();
}

void KickControls::Swing(float& slider, float& direction) const {
    const float end = direction > 0 ? 1 : 0;
    const float speed = m_sliderSpeed * (CantFailMode ? CANT_FAIL_SLIDER_SPEED_MODIFIER : 1);
    // At speed 1 a sweep from end to end takes half a second. Unscaled time keeps the pace the
    // same in slow motion.
    slider = MoveTowards(slider, end, 2 * Time::UnscaledDeltaTime() * speed);
    // MoveTowards stops exactly on the end, so the comparison holds. A direction left over from an
    // earlier kick merely turns round on the first step.
    if (slider == end) direction = -direction;
}

void KickControls::UpdateAimBar() {
    Swing(m_horizSlider, m_horizSliderDir);
    m_dd->SetVariable("horiz_slider", m_aimCurve.Evaluate(m_horizSlider));
    PreviewKickArc(1 - std::abs(AimValue()));
}

void KickControls::UpdatePowerBar() {
    Swing(m_vertSlider, m_vertSliderDir);
    const float power = m_powerCurve.Evaluate(m_vertSlider);
    m_dd->SetVariable("vert_slider", power);
    // Follows the power only as far as the threshold: with 0.8 needed, a power of 0.9 shows as 0.8
    // here.
    m_dd->SetVariable("vert_slider_capped", std::min(power, m_successKickPowerThreshold));
    PreviewKickArc(power);
}

// Finishes the kick without the player: the aim is taken as it stands, and a power not yet chosen
// becomes weak. With power first, a call made in that phase ends in Aim, and it takes another call
// to lock the aim.
void KickControls::ForceKick() {
    const auto confirm = [this] {
        // A refusal now would leave the kicker standing over the ball for ever.
        if (CantFailMode) MakeBarsGood();
        ConfirmKickSlider();
    };
    if (m_kickPhase == eKickPhase::Aim) confirm();
    // Either aim was the second bar or it missed every segment. The kick has begun, and its power
    // must not be overwritten.
    if (m_kickPhase == eKickPhase::Locked) return;
    m_vertSlider = kWeakPower;
    confirm();
}

// Returns whether the press belonged to the kick. One that comes too soon after the last is
// swallowed, so that it neither stops the second bar by accident nor reaches other controls.
bool KickControls::HandlePress() {
    if (m_kickPhase == eKickPhase::Locked || !IsKickState()) return false;
    if (!ShouldAllowConfirm()) return true;
    if (Game::Instance()->PlayState() == ePlayState::GoalPrep) Game::Instance()->StartSnap();
    ConfirmKickSlider();
    return true;
}

bool KickControls::ShouldAllowConfirm() const {
    return Time::LevelUnscaledNow() - m_lastConfirmTime >= kMinConfirmSeconds;
}

float KickControls::GetAimLerp(bool useFirstSegment) const {
    const float ratio = AimValue() / m_horizThresholds.at(useFirstSegment ? 0 : m_horizThresholds.size() - 1);
    return Sign(ratio) * ClearOfMark(std::abs(ratio));
}

float KickControls::GetPowerLerp() const {
    const float threshold = m_vertThresholds.at(0);
    // A threshold of 0 is met by any power, and avoids the division by giving the ratio 1, which
    // ends as 1.05.
    return ClearOfMark(threshold > 0 ? m_powerCurve.Evaluate(m_vertSlider) / threshold : 1);
}

// Finds the slider position for a value of the aim curve by halving, which requires a curve that
// never falls. Nine rounds, with steps from 1/2 to 1/512, leave an interval of 1/512, and the
// result is its middle. On a straight curve from 0 to 1, the value 0.3 gives about 0.2998.
float KickControls::InverseEvaluate(float value) const {
    float low = 0;
    float step = 0.5f;
    for (; step > 0.001f; step /= 2) {
        if (value >= m_aimCurve.Evaluate(low + step)) low += step;
    }
    return low + step;
}

void KickControls::ConfirmKickSlider() {
    m_lastConfirmTime = Time::LevelUnscaledNow();
    const bool isAim = m_kickPhase == eKickPhase::Aim;
    const bool isGood = isAim ? IsGoodAim() : IsGoodPower();
    m_dd->SetVariable(isAim ? "is_good_aim" : "is_good_power", isGood);
    // The phase stays as it is, so the slider swings on and the player can try again after the
    // minimum wait.
    if (!isGood && CantFailMode) return m_kickPhaseFailed.Raise();

    if (isAim) m_dd->SetVariable("confirm_horiz_slider", 1);
    // An aim outside every segment skips the power bar. The slider at 0.25 is then measured
    // against 0.5, and the phase goes straight to Locked without AdvancePhase and its events.
    if (isAim && m_multiSegmentMode && !ChoosePowerThreshold()) {
        m_vertSlider = kWeakPower;
        m_vertThresholds = {kMissedPowerThreshold};
        return SetPhase(eKickPhase::Locked);
    }
    m_onKickArrowLocked.Raise();
    m_kickConfirmTime = Time::LevelNow();
    AdvancePhase();
}

bool KickControls::ChoosePowerThreshold() {
    const float error = std::abs(AimValue());
    // The first limit that the error stays under wins, so the limits must run from tight to wide.
    // With 0.1, 0.2 and 0.3, an error of 0.15 hits segment 1, and one of 0.4 hits none and leaves
    // AimSegmentHit at 3.
    const auto segment = std::ranges::find_if(m_horizThresholds, [error](float limit) { return error < limit; });
    AimSegmentHit = static_cast<int>(segment - m_horizThresholds.begin());
    m_dd->SetVariable("segment_hit_index", AimSegmentHit);
    m_dd->SetVariable("show_alt_vert_markers", false);
    if (segment == m_horizThresholds.end()) return false;

    // The power list needs an entry for each aim segment. That holds once per prepared kick, since
    // the list shrinks to the earned entry below.
    const float earned = m_vertThresholds.at(AimSegmentHit);
    m_dd->SetVariable("vert_threshold", earned);
    // What a less than perfect aim costs: an earned threshold of 0.8 against a best of 0.7 loses
    // 0.1 of the bar.
    m_dd->SetVariable("lost_vert_section", earned - m_vertThresholds.front());
    m_vertThresholds = {earned};
    return true;
}

void KickControls::AdvancePhase() {
    const bool isAim = m_kickPhase == eKickPhase::Aim;
    m_tutorialKickTriggered.Raise();
    // The two differ exactly when the bar just confirmed was the second one, whichever order is in
    // use.
    if (isAim != m_kickShowAngleFirst) return SetPhase(eKickPhase::Locked);
    if (isAim) m_vertSlider = 0;
    SetPhase(isAim ? eKickPhase::Power : eKickPhase::Aim);
}

void KickControls::SetPhase(eKickPhase phase) {
    // The phase is stored first because UpdateSliderSpeed and ShowBars both read it.
    m_kickPhase = phase;
    if (phase == eKickPhase::Locked) StartRoutine(KickBall());
    UpdateSliderSpeed();
    m_onKickPhaseChange.Raise(phase);
    ShowBars(true);
}

}  // namespace Brim
