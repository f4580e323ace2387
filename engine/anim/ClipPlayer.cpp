/*
 * Plays one clip at a time by name, on a pose that is made when first needed. Play, Skip and Stop
 * share the playing clip and its time, and both Sample and Skip put their result on the objects
 * through Show. Advance turns the frame's time into a step for Skip.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/Animated.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace Engine {
namespace {

const FrameSystem g_system(ePhase::Animation, &Animated<ClipPlayer>::AdvanceAll, ClipPlayerOrder);

}  // namespace

ENGINE_REGISTER(ClipPlayer);

void ClipPlayer::Describe(Type<ClipPlayer>& type) {
    type.Field("clips", &ClipPlayer::clips)
        .Field("playOnEnable", &ClipPlayer::playOnEnable)
        .Field("unscaledTime", &ClipPlayer::unscaledTime)
        .Field("speed", &ClipPlayer::speed)
        .Handler("Play", &ClipPlayer::Play)
        .Handler("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::Awake() { Animated<ClipPlayer>::Add(*this); }

void ClipPlayer::OnEnable() {
    if (playOnEnable && !clips.empty()) Play(clips.front()->name);
}

Ref<AnimationClip> ClipPlayer::FindClip(std::string_view name) const {
    for (const Ref<AnimationClip>& clip : clips) {
        if (clip->name == name) return clip;
    }
    return nullptr;
}

bool ClipPlayer::Play(const std::string& name) {
    // An unknown name leaves nothing playing, even if another clip was.
    m_playing = FindClip(name);
    m_time = 0;
    return Sample(name, 0);
}

bool ClipPlayer::Sample(std::string_view name, float seconds) {
    const Ref<AnimationClip> clip = FindClip(name);
    if (clip) Show(*clip, seconds);
    return static_cast<bool>(clip);
}

void ClipPlayer::Advance() { Skip(speed * (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime())); }

void ClipPlayer::Skip(float seconds) {
    // Keeps a reference of its own, since Stop clears m_playing while the clip is still needed
    // below.
    const Ref<AnimationClip> clip = m_playing;
    if (!clip) return;
    const float before = m_time;
    const float now = m_time += seconds;
    // Stops before the events go out, so that a handler that calls Play is not undone. The end
    // pose is still shown.
    if (!clip->loop && now > clip->length) Stop();
    Show(*clip, now);
    clip->SendEventsBetween(before, now, *GetSceneObject());
}

void ClipPlayer::Show(const AnimationClip& clip, float seconds) {
    if (!m_pose) m_pose.emplace(GetTransform(), Pose::eRelease::Keep);
    const ClipSample sample{&clip, seconds};
    m_pose->AddLayer({&sample, 1});
    m_pose->Apply();
}

}  // namespace Engine
