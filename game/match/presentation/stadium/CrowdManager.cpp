/*
 * Runs the crowd's animation, the cameras that picture it and its sound. Start launches two
 * routines that wait for the game and the HUD and then hook their events; until m_game is set,
 * Update does nothing. Events push the target mood through React, UpdateMood moves the shown mood
 * towards it, and SetVolumes turns that into volumes. Members who report themselves idle have
 * their animators disabled, a change of the standing or excited flag wakes them, and the cameras
 * rest while everyone is idle.
 */
#include "game/match/presentation/stadium/CrowdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/audio/CrowdSoundManager2D.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"

namespace Brim {

using enum ePlayState;

/// Goes on the states in which a member of the crowd does not move.
class CrowdAnimIsIdle final : public Engine::StateBehaviour {
public:
    // He tells that he is idle in his updates only: the first comes in the evaluation that enters the state, after
    // its transitions have been tried, so that one who rises at once is never counted idle.
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) override {
        m_manager = animator.GetComponentInParent<CrowdManager>();
    }

    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override {
        // During a transition he is still moving, so he is not reported until it is over.
        if (m_manager && !animator.IsInTransition(state.layer)) m_manager->CrowdMemberIdle(animator);
    }

private:
    Engine::Handle<CrowdManager> m_manager;
};

ENGINE_REGISTER(CrowdManager);
ENGINE_REGISTER(CrowdAnimIsIdle);

namespace {

constexpr float STANDING_YARD_LINE = 40;
constexpr float CONVERSION_CHEER_TIME = 4;
constexpr int REWARDED_GAIN_YARDS = 10;
constexpr float SILENT_METRES = 0.35f;  ///< From the goal line.
constexpr int IDLE_FRAMES_DRAWN = 4;
constexpr float SCORE_RESPONSE = 5;  ///< How many times faster excitement moves after a score.

int CamerasPerFrame() {
    const auto performance = KW::DeviceSettings::CurrentPerformance();
    return performance == KW::eDevicePerformance::LOW ? 4 : performance == KW::eDevicePerformance::MED ? 8 : 16;
}

bool IsOurScore(ePlayState state) {
    return state == Touchdown || state == OnePointConversionSuccess || state == TwoPointConversionSuccess ||
           state == FieldGoalSuccess;
}

// Decides three things in UpdateMood: excitement may rise to 1, it moves faster, and it does not
// fade. The failed Simulation kicks and conversions count as well as our own scores.
bool IsExciting(ePlayState state) {
    return IsOurScore(state) || state == SimulationOnePointConversionFail ||
           state == SimulationTwoPointConversionFail || state == SimulationFieldGoalFail;
}

bool IsDisappointing(ePlayState state) {
    return state == SimulationTouchdown || state == SimulationOnePointConversionSuccess ||
           state == SimulationTwoPointConversionSuccess || state == InterceptionTouchdown ||
           state == SimulationFieldGoalSuccess;
}

// Yards from the field's origin, positive towards the end that the play is heading for. With z =
// -36, a direction of -1 and 0.9 metres to the yard, the result is 40.
float YardLineOf(Engine::Vector3 position, const Game& game) {
    return position.z * game.PlayDirection.z / game.m_field->YardsToMetres();
}

}  // namespace

void CrowdManager::Mood::Describe(Engine::Type<Mood>& type) {
    type.Field("excitement", &Mood::excitement).Field("disappointment", &Mood::disappointment);
}

void CrowdManager::Levels::Describe(Engine::Type<Levels>& type) {
    type.Field("m_startPlay", &Levels::m_startPlay)
        .Field("m_gainPoints", &Levels::m_gainPoints)
        .Field("m_conversionFail", &Levels::m_conversionFail)
        .Field("m_interceptIncomplete", &Levels::m_interceptIncomplete)
        .Field("m_simEarnPoints", &Levels::m_simEarnPoints)
        .Field("m_prepReduction", &Levels::m_prepReduction)
        .Field("m_catch", &Levels::m_catch)
        .Field("m_jumpCatch", &Levels::m_jumpCatch)
        .Field("m_tackled", &Levels::m_tackled)
        .Field("m_sacked", &Levels::m_sacked)
        .Field("m_shockwave", &Levels::m_shockwave)
        .Field("m_successfulKick", &Levels::m_successfulKick)
        .Field("m_unsuccessfulKick", &Levels::m_unsuccessfulKick)
        .Field("m_yardsGained", &Levels::m_yardsGained);
}

void CrowdManager::Describe(Engine::Type<CrowdManager>& type) {
    type.Field("m_excitementDissipationRate", &CrowdManager::m_excitementDissipationRate)
        .Field("m_moveTime", &CrowdManager::m_moveTime)
        .Field("m_excitementLimit", &CrowdManager::m_excitementLimit)
        .Field("m_swellCurve", &CrowdManager::m_swellCurve)
        .Field("m_excitedCurve", &CrowdManager::m_excitedCurve)
        .Field("m_disappointedCurve", &CrowdManager::m_disappointedCurve)
        .Field("m_booingCurve", &CrowdManager::m_booingCurve)
        .Field("m_levels", &CrowdManager::m_levels);
}

// Fades the crowd's level as the ball holder nears the goal line, by the share of his starting
// distance that is left. If he starts 10 metres from the silent line, the modifier is 0.5 at 5
// metres and 0 on the line. He is the holder at the start and is not looked up again, so the fade
// follows him even if the ball moves on.
Engine::Routine CrowdManager::FadeCrowd() {
    const PlayerHandle holder = m_game->BallHolder();
    if (!holder) co_return;
    const float silentLine = m_game->m_field->m_distanceToEndZone - SILENT_METRES;
    const float start = silentLine - std::abs(holder->CurrentPos.z);
    while (holder) {
        // A holder who starts exactly on the silent line would otherwise cause a division by zero.
        const float left = start == 0 ? 0 : (silentLine - std::abs(holder->CurrentPos.z)) / start;
        // Past the line the loop goes on writing 0 in each frame. It ends there only when it finds
        // the modifier at 1, for instance because it was set back from elsewhere.
        if (left <= 0 && CrowdLevelOverrideModifier == 1) co_return;
        CrowdLevelOverrideModifier = Engine::Clamp01(left);
        co_await Engine::NextFrame();
    }
}

void CrowdManager::OnTackled(eDive diveType, const PlayerHandle& player) {
    if (diveType != eDive::Tackled || !m_game || player != m_game->BallHolder()) return;
    if (player->Role == eRole::qb) return React(m_levels.m_sacked);
    // The yard line is rounded down before the scrimmage is taken off, so being tackled at 24.6
    // from a scrimmage of 24 is a gain of 0 and counts as stopped.
    const int gain = Engine::FloorToInt(YardLineOf(player->CurrentPos, *m_game)) - m_game->ScrimmageYards();
    const bool isStopped = gain < 1 || m_game->Down() == Game::LAST_DOWN;
    // A tackle after a real gain, with downs left, brings half the excitement and no
    // disappointment.
    React(isStopped ? m_levels.m_tackled : Mood{m_levels.m_tackled.excitement / 2, 0});
}

void CrowdManager::OnYardsGained(int amount) {
    // Only a multiple of ten above the last one rewarded counts, so hearing 20 twice in a play, or
    // falling back to 10, adds nothing. Zero is turned away too, because m_lastYardsGained starts
    // each play at 0.
    if (amount % REWARDED_GAIN_YARDS != 0 || amount <= m_lastYardsGained) return;
    m_lastYardsGained = amount;
    React(m_levels.m_yardsGained);
    // Longer gains add a little more on top of the fixed level: 20 yards adds another 0.02.
    m_target.excitement = Engine::Clamp(m_target.excitement + static_cast<float>(amount) / 1000, 0, m_excitementLimit);
}

void CrowdManager::CrowdMemberIdle(const Engine::Animator& animator) {
    for (Member& member : m_members) {
        if (&*member.animator == &animator) member.isIdle = true;
    }
}

// Enables the cameras whose turn it is and disables the rest. With 10 cameras, 4 a frame and the
// ticker at 0, cameras 1 to 4 draw, then 5 to 8, then 9, 0, 1 and 2.
void CrowdManager::Render(eDrawMode drawMode) {
    const int count = static_cast<int>(m_cameras.size());
    const int turns = drawMode == eDrawMode::ALL ? count : drawMode == eDrawMode::NONE ? 0 : m_cameraUpdateFrequency;
    for (int turn = 0; turn < count; ++turn) {
        Engine::Camera& camera = *m_cameras[(m_cameraTicker + 1 + turn) % count];
        // Frames can pass undrawn, and a stand must not be left without its picture.
        camera.SetEnabled(turn < turns || (camera.targetTexture && camera.targetTexture->IsBlank()));
    }
    // The count is tested because the modulo would divide by zero without cameras. A frame of NONE
    // leaves the ticker alone, so the round resumes where it stopped.
    if (count > 0 && turns > 0) m_cameraTicker = (m_cameraTicker + turns) % count;
}

void CrowdManager::Awake() {
    SingletonComponent::Awake();
    for (const auto& animator : GetComponentsInChildren<Engine::Animator>()) m_members.push_back({animator});
    m_cameras = GetComponentsInChildren<Engine::Camera>();
    m_cameraUpdateFrequency = std::min(CamerasPerFrame(), static_cast<int>(m_cameras.size()));
    // Needs the camera list from above, and gives each stand a first picture before the round
    // robin begins.
    Render(eDrawMode::ALL);
}

void CrowdManager::Start() {
    StartRoutine(JoinMatch());
    StartRoutine(ListenToHud());
}

void CrowdManager::Update() {
    if (!m_game) return;
    // The order of these steps matters. Seating uses the reports from the last animation, before
    // SetFlag can withdraw them, and m_lastPlayState is updated only after ShouldStand has
    // compared it with the current state.
    SeatIdleMembers();
    SetFlag(m_standing, ShouldStand());
    SetFlag(m_excited, ShouldBeExcited());
    m_lastPlayState = m_game->PlayState();

    const float dt = Engine::Time::DeltaTime();
    // A single member who is not idle puts the timer back to 0. With no members at all, all_of is
    // true and the crowd counts as idle.
    m_animTimer = std::ranges::all_of(m_members, &Member::isIdle) ? m_animTimer + dt : 0;
    // At a steady dt of 0.02 the limit is 0.08, so the cameras stop at about the fourth idle frame
    // in a row. The frames before that still draw the crowd settling.
    Render(m_animTimer >= IDLE_FRAMES_DRAWN * dt ? eDrawMode::NONE : eDrawMode::ROUND_ROBIN);
    UpdateMood(dt);
    SetVolumes();
}

// A disabled animator sends no reports, so its member is marked idle here in each frame. That
// matters after SetFlag has cleared the marks of everyone, including those still waiting for their
// turn to be woken.
void CrowdManager::SeatIdleMembers() {
    for (Member& member : m_members) {
        if (!member.animator) continue;
        if (!member.animator->IsEnabled()) {
            // He would have told of it again in the last frame's animation.
            member.isIdle = true;
        } else if (member.isIdle) {
            // He sits still with his parameters as he began, which is where disabling returns him.
            member.animator->SetEnabled(false);
        }
    }
}

Engine::Routine CrowdManager::JoinMatch() {
    while (!Game::Instance()) co_await Engine::NextFrame();
    // From here on Update does its work, even while this routine is still waiting for the tweak
    // parameters below.
    m_game = Game::Instance();
    m_game->m_onPlayStateChanged.Add(this, &CrowdManager::OnPlayStateChanged);
    m_game->m_onPlayerCatch.Add(this, [this](const std::string&) { React(m_levels.m_catch); });
    m_game->m_ball->m_onJumpCatchEffect.Add(this, [this] { React(m_levels.m_jumpCatch); });
    m_game->m_ball->m_onShockwave.Add(this, [this] { React(m_levels.m_shockwave); });

    do co_await Engine::NextFrame();
    while (!ClientTweakParams::Instance());
    // A frequency of -1 keeps the number chosen by device performance in Awake.
    if (const int frequency = ClientTweakParams::Instance()->m_overrideCrowdFrequency; frequency != -1)
        m_cameraUpdateFrequency = frequency;
    const auto sound = CrowdSoundManager2D::Instance();
    for (int id = 0; sound && id < static_cast<int>(eCrowdSoundIds::NUM); ++id)
        sound->LoopSwell(static_cast<eCrowdSoundIds>(id), id, 0);
}

// Kept apart from JoinMatch so that neither wait holds up the other.
Engine::Routine CrowdManager::ListenToHud() {
    while (!KW::Frontend::FEScreenManager::Instance()->IsScreenRegistered("GameScreen")) co_await Engine::NextFrame();
    const auto hud = GameScreen::Instance();
    while (!hud->HasAwoken()) co_await Engine::NextFrame();
    hud->m_onActiveYardsGained.Add(this, &CrowdManager::OnYardsGained);
    hud->KickControls()->m_onGoalKick.Add(
        this, [this](bool isGood) { React(isGood ? m_levels.m_successfulKick : m_levels.m_unsuccessfulKick); });
}

// Only the target is moved, and without a limit; the next UpdateMood clamps it. Changes may be
// negative, which is the only way m_prepReduction can lower the mood.
void CrowdManager::React(Mood change) {
    m_target.excitement += change.excitement;
    m_target.disappointment += change.disappointment;
}

void CrowdManager::OnPlayStateChanged(ePlayState, ePlayState state) {
    switch (state) {
        case Prep:
        // Starting again from 0 lets the first ten yards of the new play be rewarded.
        case KickOffPrep: m_lastYardsGained = 0; return React(m_levels.m_prepReduction);
        case Snap:
        case Thrown:
        case Runner:
        case KickOffKicked:
        case KickOffRunner: return React(m_levels.m_startPlay);
        case Intercept:
        case Incomplete:
        case InterceptionEndOfPlay:
        case Safety: return React(m_levels.m_interceptIncomplete);
        case OnePointConversionFail:
        case TwoPointConversionFail:
        case FieldGoalFail: return React(m_levels.m_conversionFail);
        case InterceptionTouchdown: return React(m_levels.m_simEarnPoints);
        default:
            if (IsOurScore(state)) React(m_levels.m_gainPoints);
    }
}

bool CrowdManager::ShouldStand() const {
    if (!m_game->IsPlayActive()) return false;
    // Once up, the crowd stays standing until the play is no longer active, even if the runner is
    // driven back behind the standing yard line.
    if (m_standing.isSet) return true;
    const ePlayState state = m_game->PlayState();
    if (state == Runner) return YardLineOf(m_game->m_ball->Position(), *m_game) > STANDING_YARD_LINE;
    // These states bring the crowd up only in the first Update that sees them, when the state
    // differs from the one stored last time.
    return state != m_lastPlayState && (state == GoalKicked || (state == Snap && m_game->IsConversion()));
}

bool CrowdManager::ShouldBeExcited() const {
    const ePlayState state = m_game->PlayState();
    if (m_game->HasSubmittedResults || state == None || state == Touchdown || state == ConversionChoice) return true;
    // A good conversion is cheered for a limited time: 3.9 seconds after the state began still
    // counts, 4 does not.
    return (state == OnePointConversionSuccess || state == TwoPointConversionSuccess) &&
           Engine::Time::LevelNow() - m_game->StateTime() < CONVERSION_CHEER_TIME;
}

void CrowdManager::SetFlag(Flag& flag, bool isSet) {
    // Update calls this in each frame, so an unchanged flag must return here, or the spread would
    // begin again every time.
    if (std::exchange(flag.isSet, isSet) == isSet) return;
    // Withdraws the idle reports so that the cameras start drawing again and nobody is seated on
    // an old report.
    for (Member& member : m_members) member.isIdle = false;
    // An unfinished spread would go on setting the old value behind the new one. The new spread
    // visits every member, so those the old one had not reached are covered.
    flag.spreading.Stop();
    flag.spreading = StartRoutine(ChangeFlag(flag.parameter, isSet, isSet ? 1 : 2));
}

// Sets the parameter on one member after another in random order, so that the change ripples
// through the stand. With 50 members and a duration of 1, one follows every 0.02 seconds. The name
// is taken by value because the routine outlives the call that starts it.
Engine::Routine CrowdManager::ChangeFlag(std::string paramName, bool isTrue, float duration) {
    std::vector<Engine::Handle<Engine::Animator>> order = KW::ListExtensions::ConvertList(m_members, &Member::animator);
    KW::ListExtensions::Reshuffle(order, [] { return Engine::Random::Cosmetic().NextFloat(); });
    for (const auto& animator : order) {
        // Must be enabled before the parameter is set, as SeatIdleMembers may have switched the
        // animator off.
        animator->SetEnabled(true);
        animator->SetBool(paramName, isTrue);
        // He may have reported that he was idle while he waited for his turn.
        std::ranges::find(m_members, animator, &Member::animator)->isIdle = false;
        co_await Engine::WaitSeconds(duration / static_cast<float>(order.size()));
    }
}

void CrowdManager::UpdateMood(float dt) {
    const bool isExciting = IsExciting(m_game->PlayState());
    const float step = m_moveTime * dt;
    // Outside the exciting states the target is cut to the limit: with a limit of 0.6, a 0.9
    // reached after a score drops to 0.6 at once, while the shown value glides down to it.
    m_target.excitement = Engine::Clamp(m_target.excitement, 0, isExciting ? 1 : m_excitementLimit);
    m_target.disappointment = Engine::Clamp01(m_target.disappointment);
    m_shown.excitement =
        Engine::MoveTowards(m_shown.excitement, m_target.excitement, isExciting ? SCORE_RESPONSE * step : step);
    m_shown.disappointment = Engine::MoveTowards(m_shown.disappointment, m_target.disappointment, step);

    const float fall = m_excitementDissipationRate * dt;
    // Only the targets fade, and the shown values follow from the next frame. Excitement is also
    // scaled by the time scale, so at 0.5 it falls half as far for the same dt. A target that
    // slips just below 0 is clamped in the next call.
    if (!isExciting && m_target.excitement > 0) m_target.excitement -= fall * Engine::Time::TimeScale();
    if (!IsDisappointing(m_game->PlayState()) && m_target.disappointment > 0) m_target.disappointment -= fall;
}

void CrowdManager::SetVolumes() const {
    const auto sound = CrowdSoundManager2D::Instance();
    if (!sound) return;
    // The modifier scales the mood before the curves are read, so a modifier of 0 gives each
    // curve's value at 0, which is silence only if the curve starts there.
    const float excitement = CrowdLevelOverrideModifier * m_shown.excitement;
    const float disappointment = CrowdLevelOverrideModifier * m_shown.disappointment;
    sound->SetVolumeOfAudioSource(eCrowdSoundIds::CrowdSwell, m_swellCurve.Evaluate(excitement));
    sound->SetVolumeOfAudioSource(eCrowdSoundIds::CrowdBedHighExcite, m_excitedCurve.Evaluate(excitement));
    sound->SetVolumeOfAudioSource(eCrowdSoundIds::CrowdBedDisappointment, m_disappointedCurve.Evaluate(disappointment));
    sound->SetVolumeOfAudioSource(eCrowdSoundIds::CrowdBoo, m_booingCurve.Evaluate(disappointment));
}

}  // namespace Brim
