// The graph actions of the audio layer.

#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/presentation/audio/AudioMixerManager.h"
#include "framework/presentation/audio/AudioSourceControl.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/PlayMusicAlbum.h"
#include "framework/presentation/audio/SoundManager2D.h"

namespace KW::Audio::FsmActions {

using namespace Engine;

// Wraps the audio managers and AudioSourceControl as steps of a graph: each action makes one
// request in OnEnter and calls Finish to let the graph move on. The fades and the controlled play
// can instead stay active and poll the control in OnUpdate until its routine ends. The others
// finish at once, even when what they started goes on sounding. Both fades share one base, which
// runs the sequence and leaves the volume or pitch call to its subclasses.
class PlaySound final : public GraphAction {
public:
    static void Describe(Type<PlaySound>& type) {
        type.Field("m_soundId", &PlaySound::m_soundId).Names("sound").Field("m_loop", &PlaySound::m_loop);
    }

private:
    void OnEnter() override {
        SoundManager2D::Instance()->PlaySound(m_soundId, false, m_loop);
        Finish();
    }

    std::string m_soundId;
    bool m_loop = false;
};

class StopSound final : public GraphAction {
public:
    static void Describe(Type<StopSound>& type) { type.Field("m_soundId", &StopSound::m_soundId).Names("sound"); }

private:
    void OnEnter() override {
        SoundManager2D::Instance()->StopSound(m_soundId);
        Finish();
    }

    std::string m_soundId;
};

void PlayMusicAlbum::Describe(Type<PlayMusicAlbum>& type) {
    type.Field("m_albumName", &PlayMusicAlbum::m_albumName)
        .Field("m_transition", &PlayMusicAlbum::m_transition)
        .Field("m_ignoreSameAlbumChange", &PlayMusicAlbum::m_ignoreSameAlbumChange);
}

void PlayMusicAlbum::OnEnter() {
    MusicManager& music = *MusicManager::Instance();
    // m_ignoreSameAlbumChange counts only on the transition path. Without a transition, PlayMusic
    // makes its own check and returns early if the album is already sounding.
    m_transition.empty() ? music.PlayMusic(m_albumName)
                         : music.TransitionMusic(m_albumName, m_transition, m_ignoreSameAlbumChange);
    Finish();
}

class StopMusic final : public GraphAction {
public:
    static void Describe(Type<StopMusic>& type) { type.Field("m_transition", &StopMusic::m_transition); }

private:
    void OnEnter() override {
        // This only starts the fade-out: the action finishes now, while MusicManager stops the
        // source later, when the out curve has run its course.
        MusicManager::Instance()->StopMusic(m_transition);
        Finish();
    }

    std::string m_transition;
};

class TransitionToSnapshot final : public GraphAction {
public:
    static void Describe(Type<TransitionToSnapshot>& type) {
        type.Field("m_soundId", &TransitionToSnapshot::m_soundId).Field("m_time", &TransitionToSnapshot::m_time);
    }

private:
    void OnEnter() override {
        AudioMixerManager::Instance()->TransitionToSnapshot(m_soundId, m_time);
        Finish();
    }

    std::string m_soundId;  ///< The snapshot's name.
    float m_time = 0.5f;
};

/// What fading the volume and fading the pitch share.
class FadeAudioSourceAction : public GraphAction {
public:
    static void Describe(Type<FadeAudioSourceAction>& type) {
        type.Field("m_source", &FadeAudioSourceAction::m_source)
            .Field("m_time", &FadeAudioSourceAction::m_time)
            .Field("m_transitionType", &FadeAudioSourceAction::m_transitionType)
            .Field("m_waitForFinish", &FadeAudioSourceAction::m_waitForFinish);
    }

protected:
    virtual void StartFade(AudioSourceControl& control) = 0;
    virtual bool IsFading(const AudioSourceControl& control) const = 0;

    float m_time = 0;
    CurveUtils::CurveType m_transitionType = CurveUtils::CurveType::kSineInOut;

private:
    void OnEnter() override {
        // Adds the control if the object has none, since OnUpdate later fetches it with
        // GetComponent and dereferences it directly.
        AudioSourceControl& control = *m_source->GetOrAddComponent<AudioSourceControl>();
        Assert::Test(m_time > 0 || control.GetAudioSource(), "Failed to find audio source");
        StartFade(control);
        // With a time of 0 or less the routine sets the target in its first step, so there is
        // nothing to wait for.
        if (m_time <= 0 || !m_waitForFinish) Finish();
    }
    void OnUpdate() override {
        // The control keeps one handle per property, so this waits for whichever fade is current:
        // a newer volume fade started elsewhere replaces the handle and prolongs a volume wait.
        if (!IsFading(*m_source->GetComponent<AudioSourceControl>())) Finish();
    }

    Handle<SceneObject> m_source;
    bool m_waitForFinish = true;
};

class FadeAudioSourceVolume final : public FadeAudioSourceAction {
public:
    static void Describe(Type<FadeAudioSourceVolume>& type) {
        type.Base<FadeAudioSourceAction>().Field("m_volume", &FadeAudioSourceVolume::m_volume);
    }

private:
    void StartFade(AudioSourceControl& control) override { control.FadeToVolume(m_volume, m_time, m_transitionType); }
    bool IsFading(const AudioSourceControl& control) const override { return control.IsVolumeBusy(); }

    float m_volume = 0;
};

class FadeAudioSourcePitch final : public FadeAudioSourceAction {
public:
    static void Describe(Type<FadeAudioSourcePitch>& type) {
        type.Base<FadeAudioSourceAction>().Field("m_pitch", &FadeAudioSourcePitch::m_pitch);
    }

private:
    void StartFade(AudioSourceControl& control) override { control.FadeToPitch(m_pitch, m_time, m_transitionType); }
    bool IsFading(const AudioSourceControl& control) const override { return control.IsPitchBusy(); }

    float m_pitch = 0;
};

class PlayControlledAudioSource final : public GraphAction {
public:
    static void Describe(Type<PlayControlledAudioSource>& type) {
        type.Field("m_source", &PlayControlledAudioSource::m_source)
            .Field("m_id", &PlayControlledAudioSource::m_id)
            .Field("m_waitForFinish", &PlayControlledAudioSource::m_waitForFinish);
    }

private:
    void OnEnter() override {
        // Here a missing control is not added, because the curves are stored on the control itself
        // and a new one would have none to play.
        const Handle<AudioSourceControl> control = m_source->GetComponent<AudioSourceControl>();
        if (control) control->ControlledPlay(m_id);
        // Finishing without a control also keeps OnUpdate from dereferencing a null handle.
        if (!control || !m_waitForFinish) Finish();
    }
    void OnUpdate() override {
        // ControlledPlay puts one routine behind both the volume and the pitch handle, so the
        // pitch handle alone tells when the play ends. An m_id with no match starts nothing, and
        // the wait ends on the first update.
        if (!m_source->GetComponent<AudioSourceControl>()->IsPitchBusy()) Finish();
    }

    Handle<SceneObject> m_source;
    std::string m_id;
    bool m_waitForFinish = false;
};

class StopControlledAudioSource final : public GraphAction {
public:
    static void Describe(Type<StopControlledAudioSource>& type) {
        type.Field("m_source", &StopControlledAudioSource::m_source);
    }

private:
    void OnEnter() override {
        // Works on an object without a control too: a new one finds the source through
        // GetAudioSource and stops it.
        m_source->GetOrAddComponent<AudioSourceControl>()->Stop();
        Finish();
    }

    Handle<SceneObject> m_source;
};

ENGINE_REGISTER(PlaySound);
ENGINE_REGISTER(StopSound);
ENGINE_REGISTER(PlayMusicAlbum);
ENGINE_REGISTER(StopMusic);
ENGINE_REGISTER(TransitionToSnapshot);
ENGINE_REGISTER(FadeAudioSourceVolume);
ENGINE_REGISTER(FadeAudioSourcePitch);
ENGINE_REGISTER(PlayControlledAudioSource);
ENGINE_REGISTER(StopControlledAudioSource);

}  // namespace KW::Audio::FsmActions
