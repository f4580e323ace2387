/*
 * Checks which sounds are heard and how far the crowd is muffled as a match goes from one event to
 * the next. Most tests start a match, raise its events directly or play a short stretch, and then
 * ask the shared sound managers by sound id. The mix is read back as the low-pass cut-off of the
 * crowd's mixer group, which takes time to change and is therefore polled. The last two tests need
 * no match and build a crowd manager from XML.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/effects/ParticleSystem.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/match/audio/CrowdSoundManager2D.h"
#include "game/match/audio/EnvironmentalSounds.h"
#include "game/match/ball/Ball.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/PauseDialog.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/stadium/CrowdManager.h"
#include "tests/support/client/MatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class MatchAudio : public MatchTest {
protected:
    MatchAudio() { StartMatch(); }

    static bool IsPlaying(const char* soundId) { return KW::Audio::SoundManager2D::Instance()->IsPlaying(soundId); }
    // Raises the event alone, as a change from Runner; unlike ChangeState it leaves the match's
    // own state as it was.
    static void Announce(ePlayState state) { Match().m_onPlayStateChanged.Raise(ePlayState::Runner, state); }
    /// Each snapshot muffles the crowd by its own amount: not at all in the main mix.
    static float CrowdCutOff() { return Assets::Load<AudioMixerGroup>("Audio/Mixer/Crowd")->Output().lowPass; }
    // Compares exactly, so a cut-off that is still gliding past nearby values does not count as
    // reached.
    [[nodiscard]] bool StepUntilCrowdCutOff(float hertz) {
        return StepUntil([hertz] { return CrowdCutOff() == hertz; }, 2);
    }
};

// These must agree with the cut-offs that the mixer's slow-motion and pause snapshots set.
constexpr float kSlowMotionCutOff = 700;
constexpr float kPauseCutOff = 500;

TEST_F(MatchAudio, ATouchdownSilencesTheSwellsAndFadesAtTheNextPlay) {
    SetDown({});
    CrowdSoundManager2D& crowd = *CrowdSoundManager2D::Instance();
    crowd.LoopSwell(eCrowdSoundIds::CrowdBoo, 3, 1);
    ASSERT_TRUE(crowd.IsPlaying("CrowdBoo"));

    Announce(ePlayState::Touchdown);
    EXPECT_TRUE(IsPlaying("Touchdown"));
    EXPECT_FALSE(crowd.IsPlaying("CrowdBoo"));
    // The touchdown sound fades instead of stopping dead, so its silence is waited for, whereas
    // the swell above is gone at once.
    Announce(ePlayState::Prep);
    EXPECT_TRUE(StepUntil([] { return !IsPlaying("Touchdown"); }, 1));
}

TEST_F(MatchAudio, OnlyAStopOnTheLastDownSoundsLikeATurnover) {
    // Downs count from zero here, so 3 is the last: a tackle on it adds the turnover sound to the
    // whistle, and one on 2 does not.
    for (int down : {2, 3}) {
        SetDown({.down = down});
        Announce(ePlayState::Tackled);
        EXPECT_TRUE(IsPlaying("Whistle"));
        EXPECT_EQ(IsPlaying("Turnover"), down == 3);
    }
}

TEST_F(MatchAudio, EachMomentOfPlayHasItsCueAndTwoRunsOfTenYardsCloseTogetherOne) {
    SetDown({});
    KW::Audio::SoundManager2D& sounds = *KW::Audio::SoundManager2D::Instance();
    GameScreen& screen = *GameScreen::Instance();
    const std::pair<std::function<void()>, const char*> moments[] = {
        {[] { Match().m_onPlayerCatch.Raise("Catch"); }, "Catch"},
        {[] { Match().m_onPlayerCatch.Raise("Swat"); }, "BallHit"},
        {[] { Match().m_ball->m_onJumpCatchEffect.Raise(); }, "GreatCatch"},
        {[] { Match().m_ball->m_onShockwave.Raise(); }, "Nice"},
        {[&screen] { screen.KickControls()->m_onKickArrowLocked.Raise(); }, "KickArrowSelect"},
        {[&screen] { screen.KickControls()->m_onGoalKick.Raise(true); }, "GoodKick"},
        {[&screen] { screen.KickControls()->m_onGoalKick.Raise(false); }, "BadKick"},
        {[&screen] { screen.m_onActiveYardImprovement.Raise(false); }, "YardageNegative"},
    };
    for (const auto& [moment, cue] : moments) {
        moment();
        EXPECT_TRUE(IsPlaying(cue)) << cue;
        // Clears the cue before the next moment. The last row's YardageNegative in particular must
        // be silent for the yardage check below, which expects not to hear it.
        sounds.StopSound(cue);
    }
    Match().m_onPlayerCatch.Raise("Drop");
    EXPECT_FALSE(IsPlaying("Catch") || IsPlaying("BallHit"));

    screen.m_onActiveYardImprovement.Raise(true);
    screen.m_onActiveYardImprovement.Raise(false);
    EXPECT_TRUE(IsPlaying("YardagePositive"));
    EXPECT_FALSE(IsPlaying("YardageNegative")) << "one yardage cue at a time";
}

TEST_F(MatchAudio, APauseDuringTheAimGoesBackToTheSlowMotionMixWhichTheThrowEnds) {
    SetDown({.scrimmage = -20, .target = -10});
    // Without the handoff the receiver of the snap keeps the ball and can aim.
    Match().RunningPlayHandoff = false;
    Match().StartSnap();
    ASSERT_TRUE(StepUntil([] { return Match().BallHolder() == Match().SnapReceiver(); }, 3));
    const Vector3 target = Match().SnapReceiver()->CurrentPos + Match().PlayDirection * 15.0f;
    Match().SetAim({.player = Match().SnapReceiver(), .targetPos = target, .aimCentre = target});
    EXPECT_TRUE(IsPlaying("SloMo"));
    ASSERT_TRUE(StepUntilCrowdCutOff(kSlowMotionCutOff));

    GameScreen::Instance()->m_onGamePaused.Raise();
    ASSERT_TRUE(StepUntilCrowdCutOff(kPauseCutOff));
    PauseDialog::Instance()->m_onGameUnpaused.Raise();
    ASSERT_TRUE(StepUntilCrowdCutOff(kSlowMotionCutOff));
    // The mix could pass through this value on its way back to the main one, so ten more steps
    // show that it stays.
    Step(10);
    EXPECT_EQ(CrowdCutOff(), kSlowMotionCutOff) << "the passer still holds the ball";

    Match().PassToAngle(Match().AimPos, 0.6f, Match().m_gravity, false, eSpecialPlayerType::None);
    EXPECT_TRUE(StepUntilCrowdCutOff(MixLevels::NoLowPass));
    EXPECT_TRUE(StepUntil([] { return !IsPlaying("SloMo"); }, 2));
}

TEST_F(MatchAudio, ADiveMuffledUntilThePlayEndsLeavesTheCrowdAsItWas) {
    SetDown({});
    // Raised before any snap, so no play is running that could end the muffling until StartSnap
    // below.
    Match().GetComponent<InGameSlowMo>()->m_slowmoDive.Raise();
    ASSERT_TRUE(StepUntilCrowdCutOff(kSlowMotionCutOff));
    Step(10);
    EXPECT_EQ(CrowdCutOff(), kSlowMotionCutOff) << "nothing has happened yet";

    Match().StartSnap();
    EXPECT_TRUE(StepUntilCrowdCutOff(MixLevels::NoLowPass));
    EXPECT_EQ(CrowdManager::Instance()->CrowdLevelOverrideModifier, 1);
}

TEST_F(MatchAudio, TheBreaksMusicWaitsForTheTouchdownToFallSilentAndOnlyForABreakThatGoesOn) {
    SetDown({});
    const KW::Audio::MusicManager& music = *KW::Audio::MusicManager::Instance();
    const auto silenceTouchdown = [] { KW::Audio::SoundManager2D::Instance()->StopSound("Touchdown"); };

    Announce(ePlayState::Touchdown);
    // The match's state is untouched by these announcements, so once the touchdown sound is gone
    // the music finds no break to play for.
    Announce(ePlayState::EndOfQuarter);
    Step(5);
    silenceTouchdown();
    Step(5);
    EXPECT_FALSE(music.IsPlaying("Passive_Gameplay")) << "the match itself never stopped";

    Announce(ePlayState::Touchdown);
    // This time the state really changes. The music still holds back while the touchdown sound
    // plays, and starts once that is silenced.
    Match().ChangeState(ePlayState::EndOfQuarter);
    Step(5);
    ASSERT_TRUE(IsPlaying("Touchdown"));
    EXPECT_FALSE(music.IsPlaying("Passive_Gameplay"));
    silenceTouchdown();
    EXPECT_TRUE(StepUntil([&music] { return music.IsPlaying("Passive_Gameplay"); }, 1));
    EXPECT_TRUE(music.MusicSource()->loop);
}

TEST_F(MatchAudio, TheSprintLoopEndsWhenItsPlayerLeavesTheField) {
    SetDown({});
    Step();
    Match().GetPlayer(eRole::qb)->BoostRun();
    ASSERT_TRUE(IsPlaying("SprintLoop"));
    Match().HidePlayers();
    EXPECT_FALSE(IsPlaying("SprintLoop"));
}

TEST_F(MatchAudio, AnEffectSoundsWhenItsParticlesStartAndNotWhileTheyGoOn) {
    InstantiateXml(R"(<Object><ParticleSystem/><PlayEnvironmentalEffect soundId="Flames"/></Object>)");
    const auto isAudible = [] { return EnvironmentalSoundManager::Instance()->IsPlaying("Flames"); };
    EXPECT_TRUE(StepUntil(isAudible, 1));
    // The particles run on, so a sound heard again after this would mean that it is tied to their
    // playing, not to their start.
    EnvironmentalSoundManager::Instance()->StopSound("Flames");
    EXPECT_FALSE(StepUntil(isAudible, 1));
}

using CrowdBed = EngineTest;

TEST_F(CrowdBed, NeverFallsSilentEvenWithClipsShorterThanTheCrossfade) {
    for (int crossfade : {2, 60}) {
        const auto crowd = InstantiateXml(fmt::format(
            R"(<Object><CrowdSoundManager2D group="Audio/CrowdSounds" crossfadeTriggerTime="{}"/>
                 <AudioSource/><AudioSource/><AudioSource/><AudioSource/><AudioSource/><AudioSource/></Object>)",
            crossfade));
        Step();
        // Looks for a moment of silence and must not find one within the limit. With a crossfade
        // time of 60 the clips are the shorter, so the next one has to start early enough
        // regardless.
        EXPECT_FALSE(StepUntil([] { return !CrowdSoundManager2D::Instance()->IsPlaying("CrowdBed"); }, 20));
        // The old manager must be gone before the next round asks for the instance.
        crowd->Destroy();
        Step();
    }
}

TEST_F(CrowdBed, ASoundListedTwiceIsReportedAndTheFirstPlays) {
    WriteAsset("Audio/TwiceCrowd.xml", R"(<SoundGroup mixerGroup="Audio/Mixer/Crowd"><sounds>
        <Sound id="CrowdBed" clips="Audio/Clips/CrowdBed1"/><Sound id="CrowdBed" clips="Audio/Clips/CrowdBoo"/>
      </sounds></SoundGroup>)");
    InstantiateXml(R"(<Object><CrowdSoundManager2D group="Audio/TwiceCrowd"/>
        <AudioSource/><AudioSource/><AudioSource/><AudioSource/><AudioSource/><AudioSource/></Object>)");
    EXPECT_EQ(TakeErrors("Sound listed twice CrowdBed"), 1);
    Step();
    // The bed is expected on the object's first audio source, where its clip shows which of the
    // two entries won.
    const auto bed = CrowdSoundManager2D::Instance()->GetComponents<AudioSource>().at(0);
    ASSERT_TRUE(bed->IsPlaying());
    EXPECT_EQ(bed->Clip(), Assets::Load<AudioClip>("Audio/Clips/CrowdBed1"));
}

}  // namespace
}  // namespace Tests
