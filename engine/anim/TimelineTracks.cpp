/*
 * Gives timelines clips that play animations, switch objects on and off or raise events. The
 * animation track works in Mix, every frame, while the other two act only as a clip starts or
 * ends.
 */
#include "engine/anim/TimelineTracks.h"

#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(AnimationTimelineClip);
ENGINE_REGISTER(AnimationTrack);
ENGINE_REGISTER(ControlClip);
ENGINE_REGISTER(CallClip);

void AnimationTimelineClip::Describe(Type<AnimationTimelineClip>& type) {
    type.Base<TimelineClip>().Field("clip", &AnimationTimelineClip::clip);
}

void AnimationTrack::Describe(Type<AnimationTrack>& type) {
    type.Base<TimelineTrack>().Field("animator", &AnimationTrack::animator);
}

void AnimationTrack::Mix(float previousTime, float time) {
    for (const Ref<TimelineClip>& entry : clips) {
        const Ref<AnimationTimelineClip> animation = entry.As<AnimationTimelineClip>();
        const float weight = entry->WeightAt(time);
        if (!animator || !animation || !animation->clip || weight <= 0) continue;
        // Times are handed over relative to the clip's start. For a clip at 2 and a step from 1.9
        // to 2.1, that is about 0.1, with the previous time raised from -0.1 to 0.
        animator->Override({animation->clip.Get(), time - entry->start, weight},
                           std::max(previousTime - entry->start, 0.0f));
    }
}

void ControlClip::Describe(Type<ControlClip>& type) { type.Base<TimelineClip>().Field("object", &ControlClip::object); }

void ControlClip::OnClipStart() {
    if (object) object->SetActive(true);
}

// The object is switched off even if it was active before the clip started.
void ControlClip::OnClipEnd() {
    if (object) object->SetActive(false);
}

void CallClip::Describe(Type<CallClip>& type) {
    type.Base<TimelineClip>().Field("onStart", &CallClip::m_onStart).Field("onEnd", &CallClip::m_onEnd);
}

}  // namespace Engine
