/*
 * Turns match events into sounds, music and mixer snapshots. Start subscribes to the game, the
 * ball, the slow motion and, when they exist, the screens; after that the handlers react to
 * events, and the routines look at the game once a frame until something is due. Aiming and diving
 * both switch to the slow-motion mix and start a routine that later switches back. Mix changes go
 * through TransitionToSnapshot, which remembers the current and the previous name, and unpausing
 * relies on that pair.
 */
#include "game/match/audio/GameplayAudioHooks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "framework/presentation/audio/AudioMixerManager.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/match/audio/CrowdSoundManager2D.h"
#include "game/match/ball/Ball.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/PauseDialog.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/stadium/CrowdManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Audio;

constexpr const char* kMainMix = "Main_Snapshot";
constexpr const char* kSlowMotionMix = "LowPassCrowd_Snapshot";
constexpr const char* kPauseMix = "Pause_Snapshot";

// Seconds.
constexpr float kAimFade = 0.5f;
// Short enough to be heard as a cut; leaving the match uses it too.
constexpr float kPauseFade = 0.001f;
constexpr float kDiveFadeIn = 0.2f;
constexpr float kDiveSoundsFade = 0.4f;
constexpr float kDiveFadeOut = 0.1f;

void Play(std::string_view soundId) { SoundManager2D::Play(soundId); }

bool IsPlaying(std::string_view soundId) { return SoundManager2D::Instance()->IsPlaying(soundId); }

// The text of the event selects the sound, and a text other than these two is silent.
void OnPlayerCatch(const std::string& text) {
    if (text == "Catch") Play("Catch");
    if (text == "Swat") Play("BallHit");
}

// One yardage sound at a time: a change that comes while either is playing is dropped, not queued.
void ActiveYardImprovement(bool gained) {
    if (!IsPlaying("YardagePositive") && !IsPlaying("YardageNegative"))
        Play(gained ? "YardagePositive" : "YardageNegative");
}

}  // namespace

void GameplayAudioHooks::Describe(Type<GameplayAudioHooks>& type) {
    type.Field("m_touchdownFadeoutTime", &GameplayAudioHooks::m_touchdownFadeoutTime);
}
ENGINE_REGISTER(GameplayAudioHooks);

// Needs the game to exist already, with its ball set and an InGameSlowMo on the same object, as
// none of them is checked here.
void GameplayAudioHooks::Start() {
    m_currentSnapshot = kMainMix;
    m_game = Game::Instance();
    m_slowMo = m_game->GetComponent<InGameSlowMo>();
    m_game->m_onPlayStateChanged.Add(this, &GameplayAudioHooks::OnPlayStateChanged);
    m_game->m_onPlayerCatch.Add(this, [](const std::string& text) { OnPlayerCatch(text); });
    m_game->m_onStartAim.Add(this, &GameplayAudioHooks::ActivateSlowMotion);
    m_game->m_ball->m_onJumpCatchEffect.Add(this, [] { Play("GreatCatch"); });
    m_game->m_ball->m_onShockwave.Add(this, [] { Play("Nice"); });
    m_slowMo->m_slowmoDive.Add(this, &GameplayAudioHooks::OnDiveSlowMo);
    ListenToScreens();
}

void GameplayAudioHooks::OnDestroy() {
    // The mixer outlives the match, which can be left while it is paused.
    if (m_game && m_currentSnapshot != kMainMix && AudioMixerManager::Instance())
        TransitionToSnapshot(kMainMix, kPauseFade);
}

// Both screens are needed. If either is absent, none of these handlers is added, including the
// pause mix, while the match handlers from Start still work.
void GameplayAudioHooks::ListenToScreens() {
    if (!GameScreen::Instance() || !PauseDialog::Instance()) return;
    GameScreen& screen = *GameScreen::Instance();
    screen.m_onActiveYardImprovement.Add(this, [](bool gained) { ActiveYardImprovement(gained); });
    screen.KickControls()->m_onKickArrowLocked.Add(this, [] { Play("KickArrowSelect"); });
    screen.KickControls()->m_onGoalKick.Add(this, [](bool good) { Play(good ? "GoodKick" : "BadKick"); });
    // A pause during an aim makes the slow-motion mix the previous one, so unpausing returns to
    // that and not to the main mix.
    screen.m_onGamePaused.Add(this, [this] { TransitionToSnapshot(kPauseMix, kPauseFade); });
    PauseDialog::Instance()->m_onGameUnpaused.Add(this, [this] { TransitionToPreviousSnapshot(kPauseFade); });
}

void GameplayAudioHooks::OnPlayStateChanged(ePlayState, ePlayState newState) {
    using enum ePlayState;
    switch (newState) {
        case Prep:
        case GoalPrep:
        case SimulationKickoff:
            if (IsPlaying("Touchdown")) FadeOut("Touchdown", m_touchdownFadeoutTime);
            return;
        case Thrown: return Play("ThrowFlames");
        case Touchdown:
        case FieldGoalSuccess:
        case InterceptionTouchdown: CrowdSoundManager2D::Instance()->ResetAllSwells(); return Play("Touchdown");
        case Tackled:
        case Incomplete:
        case Sacked:
        case Punt4thDownChoice:
            Play("Whistle");
            // On the last down the same tackle gives two sounds, the whistle and the turnover; on
            // an earlier down it gives the whistle alone.
            if (m_game->Down() == Game::LAST_DOWN) Play("Turnover");
            return;
        case Intercept:
        case SimulationHandover:
        case SimulationInterception: return Play("Turnover");
        case OutOfBounds:
        case OnePointConversionFail:
        case TwoPointConversionFail:
        case FieldGoalFail:
        case EndOfPlay:
        case InterceptionEndOfPlay: return Play("Whistle");
        case OnePointConversionSuccess:
        case TwoPointConversionSuccess: return CrowdSoundManager2D::Instance()->ResetAllSwells();
        case KickOffPrep: return Play("Siren");
        case KickOffKicked: return Play("Kick");
        case EndOfQuarter:
        // The music has a routine of its own because it may have to wait for the touchdown sound,
        // and the whistle must not wait with it.
        case EndOfGame: StartRoutine(PlayPassiveGameplayAfterTouchdown()); return Play("Whistle");
        default: return;
    }
}

void GameplayAudioHooks::FadeOut(const std::string& soundId, float time) {
    StartRoutine(SoundManager2D::Instance()->FadeSoundOut(soundId, time));
}

Routine GameplayAudioHooks::PlayPassiveGameplayAfterTouchdown() {
    while (IsPlaying("Touchdown")) co_await NextFrame();
    // The touchdown sound can outlast the break. The state is read again after the wait, so that
    // the music does not start over play that has resumed.
    if (m_game->PlayState() != ePlayState::EndOfQuarter && m_game->PlayState() != ePlayState::EndOfGame) co_return;
    MusicManager::Instance()->PlayMusic("Passive_Gameplay");
    MusicManager::Instance()->MusicSource()->loop = true;
}

void GameplayAudioHooks::ActivateSlowMotion() {
    Play("SloMo");
    TransitionToSnapshot(kSlowMotionMix, kAimFade);
    StartRoutine(WaitForThrow());
}

// First waits until somebody holds the ball, then until nobody does or the state is no longer
// Snap. The last wait keeps the pause mix in place: a switch to the main mix during a pause would
// make the pause mix the previous one, and unpausing would then go back to it.
Routine GameplayAudioHooks::WaitForThrow() {
    while (!m_game->BallHolder()) co_await NextFrame();
    // A sacked or scrambling passer never lets go of the ball.
    while (m_game->BallHolder() && m_game->PlayState() == ePlayState::Snap) co_await NextFrame();
    while (m_slowMo->MenuPause) co_await NextFrame();
    TransitionToSnapshot(kMainMix, kAimFade);
    FadeOut("SloMo", kAimFade);
}

void GameplayAudioHooks::OnDiveSlowMo() {
    TransitionToSnapshot(kSlowMotionMix, kDiveFadeIn);
    SoundManager2D::Instance()->FadeAllActiveSounds(kDiveSoundsFade);
    // A fade from an earlier dive may still be running; stopping it first leaves a single fade at
    // work on the crowd.
    m_fadeCrowd.Stop();
    if (const auto crowd = CrowdManager::Instance()) m_fadeCrowd = StartRoutine(crowd->FadeCrowd());
    StartRoutine(WaitForEndOfDive());
}

Routine GameplayAudioHooks::WaitForEndOfDive() {
    // Kept from the start of the dive, so that the wait ends on a change to whatever other state.
    // A ball holder who is knocked down ends it sooner.
    const ePlayState state = m_game->PlayState();
    while (m_game->PlayState() == state && !(m_game->BallHolder() && m_game->BallHolder()->IsKnockedDown()))
        co_await NextFrame();
    // Stopped before the modifier goes back to 1, so that the fade does not run on after the
    // reset.
    m_fadeCrowd.Stop();
    if (const auto crowd = CrowdManager::Instance()) crowd->CrowdLevelOverrideModifier = 1;
    TransitionToSnapshot(kMainMix, kDiveFadeOut);
}

void GameplayAudioHooks::TransitionToSnapshot(std::string name, float time) {
    // With the main mix current, a call for the pause mix leaves the main mix as the previous name
    // and the pause mix as the current one.
    m_lastSnapshot = std::exchange(m_currentSnapshot, std::move(name));
    AudioMixerManager::Instance()->TransitionToSnapshot(m_currentSnapshot, time);
}

// Goes back one step, not through a history: two calls in a row swap between the same two mixes.
// The name is passed by value because TransitionToSnapshot overwrites m_lastSnapshot while it
// works. Before the first transition there is no name and nothing happens.
void GameplayAudioHooks::TransitionToPreviousSnapshot(float time) {
    if (!m_lastSnapshot.empty()) TransitionToSnapshot(m_lastSnapshot, time);
}

}  // namespace Brim
