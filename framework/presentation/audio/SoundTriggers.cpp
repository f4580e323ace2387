// Components and a timeline clip that play a sound when something happens. Only assets name them.

#include "engine/anim/Timeline.h"
#include "engine/assets/Shorthands.h"
#include "engine/core/Type.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/audio/SoundManager2D.h"

namespace KW::Audio {

using namespace Engine;

// Base of the components that play one sound by id; a subclass decides which event calls Play.
class SoundTrigger : public Component {
public:
    static void Describe(Type<SoundTrigger>& type) { type.Field("m_soundId", &SoundTrigger::m_soundId).Names("sound"); }

protected:
    // Goes through the static Play, which returns none when there is no manager, so a trigger can
    // sit in a scene without one.
    void Play() const { SoundManager2D::Play(m_soundId); }

    std::string m_soundId;
};

class PlaySoundOnClick final : public SoundTrigger, public IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { Play(); }
};

class PlaySoundOnPointerUp final : public SoundTrigger, public IPointerDownHandler, public IPointerUpHandler {
    /// Only the object that takes a press is told of its release.
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override { Play(); }
};

/// Its own pointer's coming and going call OnHover; a scene may call it from other events too.
class PlaySoundOnHover final : public SoundTrigger, public IPointerEnterHandler, public IPointerExitHandler {
public:
    static void Describe(Type<PlaySoundOnHover>& type) {
        type.Base<SoundTrigger>()
            .Field("m_onHoverIn", &PlaySoundOnHover::m_onHoverIn)
            .Handler("OnHover", &PlaySoundOnHover::OnHover);
    }

private:
    void OnPointerEnter(PointerEventData&) override { OnHover(true); }
    void OnPointerExit(PointerEventData&) override { OnHover(false); }
    // Plays on one of the two edges only: with m_onHoverIn true, OnHover(true) sounds and
    // OnHover(false) is ignored; with it false, the reverse.
    void OnHover(bool on) const {
        if (on == m_onHoverIn) Play();
    }

    // By default the sound comes as the pointer leaves; the hoverSound shorthand sets this to
    // true.
    bool m_onHoverIn = false;
};

// Nothing in the class calls OnPlay. It is offered by name as a handler, so the name in Describe
// is what a caller depends on.
class PlaySoundOnPlay final : public SoundTrigger {
public:
    static void Describe(Type<PlaySoundOnPlay>& type) {
        type.Base<SoundTrigger>().Handler("OnPlay", &PlaySoundOnPlay::OnPlay);
    }

private:
    void OnPlay() const { Play(); }
};

class DelayedSoundTrigger : public SoundTrigger {
public:
    static void Describe(Type<DelayedSoundTrigger>& type) {
        type.Base<SoundTrigger>().Field("m_delay", &DelayedSoundTrigger::m_delay);
    }

protected:
    Routine PlayAfterDelay() {
        // Zero or a negative delay, such as the default of -1, skips the wait.
        if (m_delay > 0) co_await WaitSeconds(m_delay);
        Play();
    }
    // A trigger on an object that is inactive in the hierarchy is dropped, not kept until the
    // object becomes active.
    void Trigger() {
        if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(PlayAfterDelay());
    }

    float m_delay = -1;
};

class PlaySoundOnTransitionIn final : public DelayedSoundTrigger, public Frontend::IScreenActivatedHandler {
    void OnScreenActivated() override { Trigger(); }
};

class PlaySoundOnTransitionOut final : public DelayedSoundTrigger, public Frontend::ITransitionOutStartHandler {
    void OnTransitionOutStart() override { Trigger(); }
};

/// A looping sound lasts until the component is disabled.
class PlaySoundOnEnable final : public DelayedSoundTrigger, public IAudioSourceProxy {
public:
    static void Describe(Type<PlaySoundOnEnable>& type) {
        type.Base<DelayedSoundTrigger>()
            .Field("m_clip", &PlaySoundOnEnable::m_clip)
            .Field("m_loop", &PlaySoundOnEnable::m_loop);
    }

    // Holds a source only while a looping sound is on; it is none before the delay has passed and
    // for a sound that plays once.
    Handle<AudioSource> GetAudioSource() const override { return m_source; }

private:
    void OnEnable() override { StartRoutine(PlayWhenDue()); }
    // Routines are stopped first, so a sound still waiting for its delay does not start after the
    // disable. The exchange clears the handle, so a second disable has nothing to stop. A sound
    // that plays once was not kept in m_source and is left to run out.
    void OnDisable() override {
        StopAllRoutines();
        if (m_source) std::exchange(m_source, nullptr)->Stop();
    }

    // Does its own waiting instead of using PlayAfterDelay, because it needs the source that Play
    // returns.
    Routine PlayWhenDue() {
        // Even without a delay it waits for the end of the frame, so an object enabled and
        // disabled within one frame makes no sound.
        co_await (m_delay > 0 ? WaitSeconds(m_delay) : EndOfFrame());
        const Handle<AudioSource> source = SoundManager2D::Play(m_soundId, m_clip);
        if (!source || !m_loop) co_return;
        // The static Play has no looping argument, so the loop is switched on once the source has
        // been handed back.
        source->loop = true;
        m_source = source;
    }

    Ref<AudioClip> m_clip;
    bool m_loop = false;
    Handle<AudioSource> m_source;
};

/// A clip for a PlaySoundTrack, or for any other track.
class PlaySoundBehaviour final : public TimelineClip {
public:
    static void Describe(Type<PlaySoundBehaviour>& type) {
        type.Base<TimelineClip>()
            .Field("m_soundId", &PlaySoundBehaviour::m_soundId)
            .Names("sound")
            .Field("m_clip", &PlaySoundBehaviour::m_clip);
    }

private:
    // The returned source is not kept, so the end of the clip does not cut the sound off.
    void OnClipStart() override { SoundManager2D::Play(m_soundId, m_clip); }

    std::string m_soundId;
    Ref<AudioClip> m_clip;
};

/// The row of a timeline that holds its sounds. The clips play themselves.
class PlaySoundTrack final : public TimelineTrack {
public:
    static void Describe(Type<PlaySoundTrack>& type) { type.Base<TimelineTrack>(); }
};

ENGINE_REGISTER(PlaySoundOnClick);
ENGINE_REGISTER(PlaySoundOnPointerUp);
ENGINE_REGISTER(PlaySoundOnHover);
ENGINE_REGISTER(PlaySoundOnPlay);
ENGINE_REGISTER(PlaySoundOnTransitionIn);
ENGINE_REGISTER(PlaySoundOnTransitionOut);
ENGINE_REGISTER(PlaySoundOnEnable);
ENGINE_REGISTER(PlaySoundBehaviour);
ENGINE_REGISTER(PlaySoundTrack);

// Lets an object's XML ask for a click sound in one attribute: clickSound="tap" merges in a
// PlaySoundOnClick whose m_soundId is "tap". Both shorthands name their component and its fields
// as strings, so a rename has to be repeated here.
const AttributeShorthand g_clickSound("clickSound", [](const XmlAttribute& sound, ObjectDraft& object) {
    object.Merge(XmlNode{"PlaySoundOnClick", sound.location}.Set("m_soundId", sound.value));
    return true;
});

/// A tick as the pointer comes over the control.
const AttributeShorthand g_hoverSound("hoverSound", [](const XmlAttribute& sound, ObjectDraft& object) {
    object.Merge(XmlNode{"PlaySoundOnHover", sound.location}.Set("m_soundId", sound.value).Set("m_onHoverIn", "true"));
    return true;
});

}  // namespace KW::Audio
