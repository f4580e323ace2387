#include "engine/anim/Timeline.h"

#include <algorithm>

#include "engine/anim/Animated.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace Engine {
namespace {

const FrameSystem g_system(ePhase::Animation, &Animated<TimelineDirector>::AdvanceAll, TimelineOrder);

}  // namespace

ENGINE_REGISTER(TimelineClip);
ENGINE_REGISTER(TimelineTrack);
ENGINE_REGISTER(TimelineDirector);

void TimelineClip::Describe(Type<TimelineClip>& type) {
    type.Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("blendIn", &TimelineClip::blendIn)
        .Field("blendOut", &TimelineClip::blendOut);
}

float TimelineClip::WeightAt(float time) const {
    if (time < start || time > End()) return 0;
    return std::min({1.0f, blendIn > 0 ? (time - start) / blendIn : 1, blendOut > 0 ? (End() - time) / blendOut : 1});
}

void TimelineTrack::Describe(Type<TimelineTrack>& type) {
    type.Field("name", &TimelineTrack::name).Field("clips", &TimelineTrack::clips);
}

void TimelineTrack::Evaluate(float previousTime, float time) {
    for (const Ref<TimelineClip>& clip : clips) {
        const bool isInside = clip->WeightAt(time) > 0;
        const bool isSteppedOver = previousTime <= clip->start && clip->End() < time;
        if ((isInside || isSteppedOver) && !std::exchange(clip->m_isInside, true)) clip->OnClipStart();
        if (!isInside && std::exchange(clip->m_isInside, false)) clip->OnClipEnd();
    }
    Mix(previousTime, time);
}

void TimelineTrack::EndClips() {
    for (const Ref<TimelineClip>& clip : clips) {
        if (std::exchange(clip->m_isInside, false)) clip->OnClipEnd();
    }
}

void TimelineDirector::Describe(Type<TimelineDirector>& type) {
    type.Field("tracks", &TimelineDirector::tracks)
        .Field("wrap", &TimelineDirector::wrap)
        .Field("playOnEnable", &TimelineDirector::playOnEnable)
        .Field("onPlayed", &TimelineDirector::onPlayed)
        .Field("onStopped", &TimelineDirector::onStopped)
        .Handler("Play", &TimelineDirector::Play)
        .Handler("Stop", &TimelineDirector::Stop);
}

void TimelineDirector::Awake() { Animated<TimelineDirector>::Add(*this); }

void TimelineDirector::OnEnable() {
    if (playOnEnable) Play();
}

void TimelineDirector::Play() {
    Stop();
    m_state = eState::Playing;
    for (const Ref<TimelineTrack>& track : tracks) track->OnPlay();
    onPlayed.Raise();
}

void TimelineDirector::Stop() {
    m_time = 0;
    if (std::exchange(m_state, eState::Stopped) == eState::Stopped) return;
    for (const Ref<TimelineTrack>& track : tracks) track->EndClips();
    onStopped.Raise();
}

float TimelineDirector::Duration() const {
    float duration = 0;
    for (const Ref<TimelineTrack>& track : tracks) {
        for (const Ref<TimelineClip>& clip : track->clips) duration = std::max(duration, clip->End());
    }
    return duration;
}

Ref<TimelineTrack> TimelineDirector::FindTrack(std::string_view name) const {
    const auto track = std::ranges::find_if(tracks, [name](const auto& candidate) { return candidate->name == name; });
    return track != tracks.end() ? *track : nullptr;
}

void TimelineDirector::Advance() {
    if (m_state == eState::Stopped) return;
    const float duration = Duration();
    const bool reachesEnd = m_time + Time::DeltaTime() >= duration;
    EvaluateTo(reachesEnd ? duration : m_time + Time::DeltaTime());
    if (!reachesEnd || m_state != eState::Playing) return;
    switch (wrap) {
        case eTimelineWrap::Hold: m_state = eState::Holding; break;
        case eTimelineWrap::None: Stop(); break;
        case eTimelineWrap::Loop:
            for (const Ref<TimelineTrack>& track : tracks) track->EndClips();
            m_time = 0;
    }
}

void TimelineDirector::EvaluateTo(float time) {
    const float previousTime = std::exchange(m_time, time);
    for (const Ref<TimelineTrack>& track : tracks) {
        if (m_state != eState::Stopped) Guarded(this, [&] { track->Evaluate(previousTime, time); });
    }
}

}  // namespace Engine
