// The game's own graph actions and switch for sound and music. Only assets name them.

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/PlayMusicAlbum.h"
#include "framework/presentation/audio/SoundManager2D.h"

namespace Brim {

using namespace Engine;
using namespace KW::Audio;

/// Starts the fade, and does not wait for it.
class FadeSoundOut final : public GraphAction {
public:
    static void Describe(Type<FadeSoundOut>& type) {
        type.Field("m_soundId", &FadeSoundOut::m_soundId)
            .Names("sound")
            .Field("m_fadeOutDuration", &FadeSoundOut::m_fadeOutDuration);
    }

private:
    void OnEnter() override {
        // The routine belongs to the machine rather than to this action, which finishes in the
        // same call.
        Machine()->StartRoutine(SoundManager2D::Instance()->FadeSoundOut(m_soundId, m_fadeOutDuration));
        Finish();
    }

    std::string m_soundId;
    float m_fadeOutDuration = 0.25f;
};

// Adds one step to the base action: the named track is preloaded for the album before the base
// starts on it.
class PlaySpecificTrackFromAlbum final : public FsmActions::PlayMusicAlbum {
public:
    static void Describe(Type<PlaySpecificTrackFromAlbum>& type) {
        type.Base<PlayMusicAlbum>().Field("m_trackName", &PlaySpecificTrackFromAlbum::m_trackName);
    }

private:
    void OnEnter() override {
        // With m_ignoreSameAlbumChange set and the album already current, neither the preload nor
        // the base runs. The action must then finish itself, as the base's OnEnter is skipped.
        if (m_ignoreSameAlbumChange && m_albumName == MusicManager::Instance()->GetAlbumName()) return Finish();
        // Comes before the base's OnEnter, so that the preload is already requested when the base
        // handles the album.
        MusicManager::Instance()->PreloadSpecificTrack(m_albumName, m_trackName);
        PlayMusicAlbum::OnEnter();
    }

    std::string m_trackName;
};

// This action and the one below have no fields: both pass the same fixed name, and neither waits
// for its fade.
class FadeMasterVolumeIn final : public GraphAction {
    void OnEnter() override {
        MusicManager::Instance()->FadeInMasterVolume("default");
        Finish();
    }
};

class FadeMasterVolumeOut final : public GraphAction {
    void OnEnter() override {
        MusicManager::Instance()->FadeOutMasterVolume("default");
        Finish();
    }
};

// The flag stays on the music source after the state is left, since no exit step restores it. An
// asset that sets no value turns looping on.
class LoopTrackInMusicAlbum final : public GraphAction {
public:
    static void Describe(Type<LoopTrackInMusicAlbum>& type) {
        type.Field("m_setLooping", &LoopTrackInMusicAlbum::m_setLooping);
    }

private:
    void OnEnter() override {
        MusicManager::Instance()->MusicSource()->loop = m_setLooping;
        Finish();
    }

    bool m_setLooping = true;
};

/// Never finishes: its state is left by an event.
class SetMusicMixerGroupFSM final : public GraphAction {
public:
    static void Describe(Type<SetMusicMixerGroupFSM>& type) { type.Field("m_group", &SetMusicMixerGroupFSM::m_group); }

private:
    void OnEnter() override {
        // With no music source on entry nothing is assigned, and the group is not kept for a
        // source that appears later.
        if (const auto source = MusicManager::Instance()->MusicSource()) source->outputGroup = m_group;
    }

    Ref<AudioMixerGroup> m_group;
};

/// Moves the music between its usual mixer group and one that keeps it in the background.
class SetMusicMixerGroup final : public Component {
public:
    static void Describe(Type<SetMusicMixerGroup>& type) {
        type.Field("m_music", &SetMusicMixerGroup::m_music)
            .Field("m_passive", &SetMusicMixerGroup::m_passive)
            .Handler("IsPassiveAudio", &SetMusicMixerGroup::IsPassiveAudio);
    }

private:
    // The argument alone decides the group: true gives m_passive, false gives m_music. No state is
    // kept, so a call made while there is no music source has no later effect.
    void IsPassiveAudio(bool isPassive) const {
        if (const auto source = MusicManager::Instance()->MusicSource())
            source->outputGroup = isPassive ? m_passive : m_music;
    }

    Ref<AudioMixerGroup> m_music;
    Ref<AudioMixerGroup> m_passive;
};

// Assets find these classes and their fields by name, so a rename here or in a Describe has to be
// carried into the assets too.
ENGINE_REGISTER(FadeSoundOut);
ENGINE_REGISTER(PlaySpecificTrackFromAlbum);
ENGINE_REGISTER(FadeMasterVolumeIn);
ENGINE_REGISTER(FadeMasterVolumeOut);
ENGINE_REGISTER(LoopTrackInMusicAlbum);
ENGINE_REGISTER(SetMusicMixerGroupFSM);
ENGINE_REGISTER(SetMusicMixerGroup);

}  // namespace Brim
