/*
 * Runs the sound, music, mixer and listener components in small XML scenes and checks what reaches
 * their audio sources. The fixtures build a manager over test assets, and each test then plays,
 * fades or stops something and reads the result back from the source or the mixer. Fades,
 * debounces and timelines advance with the stepped frames, so the steps between two checks are
 * part of what is tested. Several checks depend on a source being reused, so the number of sources
 * and the order of plays matter.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/graph/StateMachine.h"
#include "framework/presentation/audio/AudioMixerManager.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/SceneAudioListener.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace KW::Audio;

// The pool has just two sources, so one looping and one fading sound are enough to fill it. Pair
// has two clips to alternate between, and Bed has one clip and a debounce of half a second.
struct SoundTest : FrameworkTest {
    SoundTest() {
        // The catalogue has to be written before the manager is made, as the manager reads its
        // sounds while it is instantiated.
        WriteAsset("Audio/Sounds/Test.xml", R"(<SoundGroup><sounds>
            <Sound id="Pair" clips="Audio/Clips/Confirm, Audio/Clips/Reward"/>
            <Sound id="Bed" clips="Music/Floodlights" debounceTime="0.5"/>
        </sounds></SoundGroup>)");
        sounds =
            InstantiateXml(R"(<Object><SoundManager2D sourceCount="2"/></Object>)")->GetComponent<SoundManager2D>();
        StepSeconds(1);
    }

    Handle<SoundManager2D> sounds;
};

TEST_F(SoundTest, AlternatesClipsAndRefusesWhatIsTooSoonOrUnknown) {
    // Two clips and three plays: the third wraps round to the first clip. No frame passes between
    // the calls, so the choice moves on with each play and not with time.
    for (const char* clip : {"Confirm", "Reward", "Confirm"})
        EXPECT_EQ(sounds->PlaySound("Pair")->Clip()->Name(), clip);
    // With the last argument set, a repeat in the same frame is refused and gives an empty handle.
    // The three plays above, made without it, were all accepted.
    EXPECT_FALSE(sounds->PlaySound("Pair", false, false, true));
    // The plays fall at about 0, 0.3 and 0.6 s against a debounce of 0.5 s. The third is accepted
    // only because the refused one did not restart the wait.
    for (const bool accepted : {true, false, true}) {
        EXPECT_EQ(static_cast<bool>(sounds->PlaySound("Bed")), accepted);
        StepSeconds(0.3);
    }
    EXPECT_FALSE(sounds->PlaySound("Nope"));
    EXPECT_EQ(TakeErrors("Sound not found Nope"), 1);
    // An unknown id is only logged when code plays it, but in an asset it stops the object from
    // being made.
    EXPECT_THROW(InstantiateXml(R"(<Object><PlaySoundOnClick soundId="Nope"/></Object>)"), AssetError);
}

TEST_F(SoundTest, SparesLoopsWhenItTakesASourceOverAndAFadeThenLeavesTheNewSoundAlone) {
    const Handle<SceneObject> loop =
        InstantiateXml(R"(<Object><PlaySoundOnEnable soundId="Bed" loop="true"/></Object>)");
    // Waits out Bed's debounce of 0.5 s, or the play below would be refused.
    StepSeconds(1);
    const Handle<AudioSource> faded = sounds->PlaySound("Bed");
    sounds->StartRoutine(sounds->FadeSoundOut("", 0.2f, faded));
    // Two frames leave the fade of 0.2 s still running when the next sound needs a source.
    Step(2);
    // Both sources are in use now, one by the loop and one by the fade, and the fading one is
    // given up.
    EXPECT_TRUE(sounds->PlaySound("Pair") == faded);
    // Runs past the end of the old fade. Had the fade kept its hold on the source, Pair would by
    // now be silenced or stopped.
    StepSeconds(0.3);
    EXPECT_TRUE(sounds->IsPlaying("Pair") && sounds->IsPlaying("Bed"));
    EXPECT_EQ(faded->Volume(), 1);
    loop->SetActive(false);
    // Bed's other source went to Pair, so the loop was the last one that sounded it.
    EXPECT_FALSE(sounds->IsPlaying("Bed"));
}

TEST_F(SoundTest, AGraphWaitsForAFade) {
    const auto machine = InstantiateXml(R"(<Object><AudioSource/><Graph>
        <State name="Fade"><FadeAudioSourceVolume source="." volume="0.25" time="1"/><On event="FINISHED" to="Done"/></State>
        <State name="Done"/></Graph></Object>)")
                             ->GetComponent<StateMachine>();
    StepSeconds(0.9);
    EXPECT_EQ(machine->ActiveStateName(), "Fade");
    // The two steps add up to 1.2 s, past the fade's one second, so the state may finish only now.
    StepSeconds(0.3);
    EXPECT_EQ(machine->ActiveStateName(), "Done");
    EXPECT_EQ(machine->GetComponent<AudioSource>()->Volume(), 0.25f);
}

TEST_F(SoundTest, ASequenceTrackPlaysEachClipsSoundWhenTheClipStarts) {
    InstantiateXml(R"(<Object><TimelineDirector playOnEnable="true"><tracks><PlaySoundTrack><clips>
        <PlaySoundBehaviour soundId="Pair" start="0.5" duration="0.2"/>
        <PlaySoundBehaviour soundId="Bed" clip="Audio/Clips/Reward" start="1" duration="0.2"/>
        </clips></PlaySoundTrack></tracks></TimelineDirector></Object>)");
    StepSeconds(0.4);
    EXPECT_FALSE(sounds->IsPlaying("Pair"));
    StepSeconds(0.2);
    EXPECT_TRUE(sounds->IsPlaying("Pair"));
    // At 1.1 s the second behaviour has started, with Reward in place of Bed's own clip. IsPlaying
    // goes by the clip and not by the id that was asked for: Reward is one of Pair's clips, so
    // Pair counts as playing and Bed does not.
    StepSeconds(0.5);
    EXPECT_TRUE(sounds->IsPlaying("Pair"));
    // The clip of its own, with the sound's settings; the sound's own clips are not its.
    EXPECT_FALSE(sounds->IsPlaying("Bed"));
}

using SoundCatalogueTest = FrameworkTest;

TEST_F(SoundCatalogueTest, ADuplicateIdIsReportedAndTheSoundsAfterItStillRegister) {
    WriteAsset("Audio/Sounds/Twice.xml", R"(<SoundGroup><sounds>
        <Sound id="Once" clips="Audio/Clips/Confirm"/><Sound id="Once" clips="Audio/Clips/Reward"/>
        <Sound id="After" clips="Audio/Clips/Reward"/></sounds></SoundGroup>)");
    const auto sounds = InstantiateXml("<Object><SoundManager2D/></Object>")->GetComponent<SoundManager2D>();
    EXPECT_EQ(TakeErrors("Sound listed twice Once"), 1);
    EXPECT_TRUE(sounds->DoesSoundExist("After"));
    StepSeconds(1);
    // The first entry with the id is the one kept, so the clip is Confirm and not Reward.
    EXPECT_EQ(sounds->PlaySound("Once")->Clip()->Name(), "Confirm");
}

TEST_F(SoundCatalogueTest, ASoundTakesItsGroupsFlagsAsWellAsItsOwnToTheSource) {
    WriteAsset("Audio/Sounds/Dry.xml", R"(<SoundGroup bypassReverbZones="true"><sounds>
        <Sound id="Dry" clips="Audio/Clips/Confirm"/>
        <Sound id="Clear" clips="Audio/Clips/Reward" bypassEffects="true"/></sounds></SoundGroup>)");
    const auto sounds = InstantiateXml("<Object><SoundManager2D/></Object>")->GetComponent<SoundManager2D>();
    StepSeconds(1);
    // A flag is on when either the group or the sound sets it. Dry sets none and gets just the
    // group's reverb flag, while Clear adds its own and ends up with both.
    const Handle<AudioSource> dry = sounds->PlaySound("Dry");
    EXPECT_TRUE(dry->bypassReverbZones);
    EXPECT_FALSE(dry->bypassEffects);
    // The same source, taken for another sound, carries that sound's flags and not the last one's.
    sounds->StopSound("Dry");
    const Handle<AudioSource> clear = sounds->PlaySound("Clear");
    EXPECT_TRUE(clear == dry);
    EXPECT_TRUE(clear->bypassEffects && clear->bypassReverbZones);
}

TEST(SoundGroupTidying, DropsSoundsWithoutAnIdAndEmptyClipSlots) {
    SoundGroup group;
    group.m_sounds = {
        Sound{.m_id = ""},
        Sound{.m_id = "A",
              .m_clips = {nullptr, Make<AudioClip>("Tone", std::vector<std::int16_t>(8), 1, 8000), nullptr}},
        Sound{.m_id = "B", .m_clips = {nullptr}}};
    EXPECT_EQ(group.ClearEmptyIds(), 1);
    // Two empty slots go from A and one from B.
    EXPECT_EQ(group.ClearNullClips(), 3);
    // B stays although it has no clip left, since only a missing id removes a sound.
    ASSERT_EQ(group.m_sounds.size(), 2);
    EXPECT_EQ(group.m_sounds[0].m_clips.size(), 1);
    EXPECT_TRUE(group.m_sounds[1].m_clips.empty());
    EXPECT_EQ(group.ClearEmptyIds() + group.ClearNullClips(), 0);
}

/// The sounds that the templates of screens and controls make, on the game's own catalogue.
struct InterfaceSounds : FrontendTest {
    void SetUp() override {
        sounds = InstantiateXml(R"(<Object><SoundManager2D/></Object>)")->GetComponent<SoundManager2D>();
        StepSeconds(1);
    }

    Handle<SoundManager2D> sounds;
};

TEST_F(InterfaceSounds, PagesSlideInAndDialogsOpenAndCloseWithASound) {
    AddScreen("A", "<Screen/>");
    AddScreen("Cover", "<Dialog/>");
    StartFrontend();
    Screens().SetScreenStack({"A"});
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("UI_PageSlide"); }, 0.5));
    SettleScreens();
    // Lets the slide die away, so that the checks after it hear only what the dialog causes.
    StepSeconds(1);
    Screens().SetScreenStack({"A", "Cover"});
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("UI_DialogOpen"); }, 0.5));
    EXPECT_FALSE(sounds->IsPlaying("UI_DialogClose"));
    SettleScreens();
    StepSeconds(1);
    Screens().SetScreenStack({"A"});
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("UI_DialogClose"); }, 0.5));
    // Page A is uncovered here, not brought in, so it must not slide again.
    EXPECT_FALSE(sounds->IsPlaying("UI_PageSlide"));
}

TEST_F(InterfaceSounds, AButtonTicksUnderThePointerAndASliderClicksWhenLetGo) {
    AddScreen("A", R"(<BareScreen><Column><Button name="Go" text="Go"/>
        <Slider name="Level" width="300"><PlaySoundOnPointerUp soundId="Click"/></Slider>
        </Column></BareScreen>)");
    StartFrontend();
    Screens().SetScreenStack({"A"});
    SettleScreens();
    StepSeconds(1);
    // The tap is played out over the following frames: the pointer arrives first and gives the
    // hover sound, and the click comes after it.
    QueueTap(PointOn("Go"));
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("UI_Hover"); }, 0.5));
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("Click"); }, 0.5));
    // The button's Click has to end first, or it would pass for the slider's.
    StepSeconds(1);
    QueueTap(PointOn("Level"));
    EXPECT_TRUE(StepUntil([&] { return sounds->IsPlaying("Click"); }, 0.5));
}

struct MusicTest : FrameworkTest {
    MusicTest() {
        // This body runs after the music member has been initialised, so the manager exists before
        // tracks A, B and C do. It must therefore look for a track only when one is wanted.
        const std::string halfSecond = *ReadFile(*Assets::FindFile("Audio/Clips/Confirm", {".wav"}));
        for (const char* track : {"Music/A.wav", "Music/B.wav", "Music/C.wav"}) WriteAsset(track, halfSecond);
    }

    // A crossfade needs both sources, one for the old music and one for the new. The default
    // transition's curves run for 2 s, the old music falling from 1 to 0 and the new rising from 0
    // to 1, and the album's volume scales them.
    Handle<MusicManager> music = InstantiateXml(R"(<Object><AudioSource/><AudioSource/><MusicManager>
        <albums>
          <Album id="Loop" tracks="Floodlights" volume="0.5"/>
          <Album id="Short" tracks="A, B, C"/>
        </albums>
        <transitions><Transition id="default" out="0 1, 2 0" in="0 0, 2 1"/></transitions>
    </MusicManager></Object>)")
                                     ->GetComponent<MusicManager>();
};

TEST_F(MusicTest, APassPlaysEveryTrackOnceWithThePreloadedOneFirst) {
    music->PreloadSpecificTrack("Short", "B");
    music->PlayMusic("Short");
    std::vector<std::string> heard{music->GetTrackName()};
    while (heard.size() < 3) {
        ASSERT_TRUE(StepUntil([&] { return music->GetTrackName() != heard.back(); }, 2));
        heard.push_back(music->GetTrackName());
    }
    EXPECT_EQ(heard.front(), "B");
    // Only the first track is fixed by the preload; the other two may come in either order.
    EXPECT_THAT(heard, testing::UnorderedElementsAre("A", "B", "C"));
}

TEST_F(MusicTest, AnInterruptedCrossfadeDoesNotLeaveTheOldMusicPlaying) {
    music->PlayMusic("Loop");
    // Taken now, because MusicSource gives the other source once the transition has begun.
    const Handle<AudioSource> old = music->MusicSource();
    // No transition has this name, so the default one is used.
    music->TransitionMusic("Short", "unknown", true);
    StepSeconds(1);
    // Halfway along the curves both stand at 0.5. Loop's own volume of 0.5 brings the old source
    // to 0.25, and Short, which sets none, stays at 0.5.
    EXPECT_NEAR(old->Volume(), 0.25f, 0.01f);
    EXPECT_NEAR(music->MusicSource()->Volume(), 0.5f, 0.01f);

    music->StopMusic("");
    StepSeconds(2.1);
    // Both sources must be stopped, including the one the broken-off crossfade was still fading.
    EXPECT_FALSE(old->IsPlaying() || music->MusicSource()->IsPlaying());
    EXPECT_EQ(music->GetAlbumName(), "");
}

using AudioManagersTest = FrameworkTest;

TEST_F(AudioManagersTest, TheVolumesReachTheMixerAndOutlastTheManager) {
    const char* managers = R"(<Object><Instance of="Audio/AudioManagers"/></Object>)";
    const Handle<SceneObject> first = InstantiateXml(managers);
    AudioMixerManager::Instance()->SetSFXVolume(0.5f);
    first->DestroyImmediate();
    const Ref<AudioMixer> mixer = Assets::Require<AudioMixer>("Audio/Mixer");
    // Overwrites the level by hand, so that the value read below can only have been put back by
    // the second manager.
    mixer->SetFloat("SFXVolume", 0);

    EXPECT_EQ(InstantiateXml(managers)->GetComponentInChildren<MusicManager>()->GetComponents<AudioSource>().size(),
              2u);
    // The mixer holds decibels: half volume is 20 * log10(0.5), about -6.02, and the untouched
    // music volume is 0.
    EXPECT_NEAR(*mixer->GetFloat("SFXVolume"), -6.02f, 0.01f);
    EXPECT_EQ(*mixer->GetFloat("MusicVolume"), 0);
}

using ListenerTest = FrameworkTest;

TEST_F(ListenerTest, TheListeningPointKeepsToItsTargetLevelWhileADeviceCanSoundTheMatch) {
    const Handle<SceneObject> root = InstantiateXml(R"(<Object>
        <Object name="Eye" position="1 2 3" rotation="0 90 0"/>
        <Object name="Rig" position="10 0 0"><Object name="Ear"><SceneAudioListener target="Eye"/></Object></Object>
    </Object>)");
    const Handle<Engine::Transform> target = root->GetTransform()->Find("Eye");
    const Handle<SceneAudioListener> listener = root->GetComponentInChildren<SceneAudioListener>();
    const Engine::Transform& ear = *listener->GetTransform();
    EXPECT_TRUE(SceneAudioListener::Instance() == listener);
    // Silent, it stays where it was until asked.
    Step();
    EXPECT_EQ(ear.Position(), Vector3(10, 0, 0));
    listener->ForceUpdate();
    EXPECT_NEAR(Engine::Distance(ear.Position(), Vector3(1, 2, 3)), 0, 1e-5f);

    // With an output open the listener follows its target on every step, and ForceUpdate is no
    // longer needed.
    ASSERT_TRUE(AudioOutput::OpenLoopback());
    target->SetPosition({4, 5, 6});
    Step();
    EXPECT_NEAR(Engine::Distance(ear.Position(), Vector3(4, 5, 6)), 0, 1e-5f);
    EXPECT_EQ(ear.Rotation(), Engine::Quaternion(1, 0, 0, 0)) << "it does not turn with its target";
}

}  // namespace
}  // namespace Tests
