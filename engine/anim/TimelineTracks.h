#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"

namespace Engine {

class AnimationTimelineClip final : public TimelineClip {
public:
    static void Describe(Type<AnimationTimelineClip>& type);

    Ref<AnimationClip> clip;
};

/// Lays its clips over whatever an animator is playing. Without an animator it does nothing.
class AnimationTrack final : public TimelineTrack {
public:
    static void Describe(Type<AnimationTrack>& type);

    Handle<Animator> animator;

private:
    void Mix(float previousTime, float time) override;
};

/// Keeps an object active for its length.
class ControlClip final : public TimelineClip {
public:
    static void Describe(Type<ControlClip>& type);

    Handle<SceneObject> object;

private:
    void OnClipStart() override;
    void OnClipEnd() override;
};

/// Calls handlers as it starts and ends.
class CallClip final : public TimelineClip {
public:
    static void Describe(Type<CallClip>& type);

private:
    void OnClipStart() override { m_onStart.Raise(); }
    void OnClipEnd() override { m_onEnd.Raise(); }

    Event<> m_onStart;
    Event<> m_onEnd;
};

}  // namespace Engine
