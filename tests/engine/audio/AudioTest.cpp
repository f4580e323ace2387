/*
 * Checks audio playback, mixing and reverb by stepping the engine and, where sound itself matters,
 * measuring samples rendered through a loopback output. The fixture routes one source, holding a
 * one-second tone, through the Crowd group nested in SFX. Tests that read clip time or decibels
 * need no device; those that call Loudness open the loopback first.
 */
#include <cmath>
#include <stdexcept>

#include "engine/assets/Xml.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Engine;

constexpr int Rate = AudioOutput::LoopbackSampleRate;

/// One second long.
Ref<AudioClip> Tone(float hertz) {
    std::vector<std::int16_t> samples(Rate);
    // A whole number of hertz fits whole cycles into the second, so a looping clip has no jump at
    // its seam.
    for (int i = 0; i < Rate; ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * Pi * hertz * i / Rate));
    return Make<AudioClip>("tone", samples, 1, Rate);
}

struct AudioTest : EngineTest {
    AudioTest() {
        source->SetClip(Tone(8000));
        const std::optional<int> crowd = mixer->FindGroup("Crowd");
        if (!crowd) throw std::logic_error("The mixer has no Crowd group");
        source->outputGroup = Make<AudioMixerGroup>(mixer, *crowd);
    }

    // Steps the engine, discards a tenth of a second, then measures the next tenth. The result is
    // the root of the summed squares, not a mean, so it depends on the block length and suits
    // ratios between calls.
    float Loudness() {
        Step();
        AudioOutput::Render(Rate / 10);  // Lets a change of level settle.
        float energy = 0;
        for (const float sample : AudioOutput::Render(Rate / 10)) energy += sample * sample;
        return std::sqrt(energy);
    }

    Ref<AudioMixer> mixer = Make<AudioMixer>(ParseXml(R"(<AudioMixer>
        <Group name="SFX" exposedVolume="SFXVolume"><Group name="Crowd" volume="-2"/></Group>
        <Snapshot name="Quiet"><Set group="Crowd" volume="-12"/><Set group="SFX" volume="-50"/></Snapshot>
        <Snapshot name="Muffled"><Set group="Crowd" lowPass="800"/></Snapshot>
    </AudioMixer>)",
                                                      "Mixer.xml"));
    Handle<AudioSource> source = Spawn<AudioSource>();
};

TEST_F(AudioTest, PlaybackFollowsTheUnscaledClockWithoutADevice) {
    Time::SetTimeScale(0);
    source->pitch = 2;
    source->loop = true;
    source->Play();
    // At pitch 2, 0.6 s covers 1.2 s of clip, which wraps to 0.2; without looping, the next 0.5 s
    // runs past the end.
    StepSeconds(0.6);
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 0.01f);
    source->loop = false;
    StepSeconds(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ASnapshotBlendsInButLeavesAnExposedVolumeAlone) {
    mixer->SetFloat("SFXVolume", -1);
    EXPECT_FALSE(mixer->TransitionToSnapshot("Loud", 1));
    mixer->TransitionToSnapshot("Quiet", 1);
    StepSeconds(0.5);
    // Halfway, Crowd is between -2 and -12, at -7, and SFX adds its exposed -1, giving -8. The
    // snapshot's -50 for SFX never counts, so the end is -12 - 1 = -13.
    EXPECT_NEAR(source->outputGroup->Output().decibels, -8, 0.01f);
    StepSeconds(1);
    EXPECT_EQ(source->outputGroup->Output().decibels, -13);
}

TEST_F(AudioTest, ASourceThatPlaysBeforeTheDeviceOpensIsHeardOnceItDoes) {
    source->loop = true;
    source->Play();
    StepSeconds(0.2);
    ASSERT_TRUE(AudioOutput::OpenLoopback());
    EXPECT_GT(Loudness(), 1);
}

TEST_F(AudioTest, TheDeviceHearsVolumeLowPassAndStop) {
    ASSERT_TRUE(AudioOutput::OpenLoopback());
    source->loop = true;
    source->Play();
    const float full = Loudness();
    ASSERT_GT(full, 1);

    mixer->SetFloat("SFXVolume", -6.02f);
    // -6.02 dB is a factor of 10^(-6.02/20), about 0.5.
    EXPECT_NEAR(Loudness() / full, 0.5f, 0.02f);
    mixer->TransitionToSnapshot("Muffled", 0);
    // The 8000 Hz tone lies a decade above the 800 Hz cutoff.
    EXPECT_LT(Loudness() / full, 0.1f);
    // Past the filter, but not past the group's volume.
    source->bypassEffects = true;
    EXPECT_NEAR(Loudness() / full, 0.5f, 0.02f);
    source->GetSceneObject()->SetActive(false);
    EXPECT_LT(Loudness() / full, 0.001f);
}

TEST_F(AudioTest, AReverbZoneLeavesAnEchoAfterASoundUnlessTheSourceBypassesIt) {
    ASSERT_TRUE(AudioOutput::OpenLoopback());
    const auto echoAfterStop = [&](bool bypass) {
        AudioOutput::Render(Rate * 4);  // Lets the echo of an earlier sound die away.
        source->bypassReverbZones = bypass;
        source->loop = true;
        source->Play();
        EXPECT_GT(Loudness(), 1);
        source->Stop();
        // Loudness skips the first tenth of a second after the stop, so what it measures is the
        // lingering echo.
        return Loudness();
    };
    EXPECT_LT(echoAfterStop(false), 0.01f) << "a dry place";
    const Handle<AudioReverbZone> zone = Spawn<AudioReverbZone>();
    EXPECT_GT(echoAfterStop(false), 0.1f);
    EXPECT_LT(echoAfterStop(true), 0.01f);
    zone->GetSceneObject()->SetActive(false);
    EXPECT_LT(echoAfterStop(false), 0.01f) << "the zone gone";
}

}  // namespace
}  // namespace Tests
