/*
 * Runs timelines: each frame the directors in g_playing move their time on and pass the step to
 * their tracks, which start and end clips and then mix them. Play puts a director into that shared
 * list through Join, and the sweep at the end of AdvanceAll takes it out once it is idle. Clip and
 * event handlers run in the middle of this and may play or stop directors, so state is changed
 * before handlers are called, and the list is walked by an index that Join can correct.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/anim/Animated.h"
#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace Engine {
namespace {

/// The directors that play or hold their end, in the order in which they woke. Most of a match's timelines stand
/// stopped at any time, so that one joins the list as it plays and leaves it once the frame finds it stopped.
struct PlayingDirectors {
    struct Listed {
        Handle<TimelineDirector> director;
        std::uint64_t wokenAs = 0;
    };
    std::vector<Listed> listed;
    std::uint64_t wokenSoFar = 0;
    /// The place of the director being advanced, while the frame advances them.
    std::optional<std::size_t> advancing;
};

Global<PlayingDirectors> g_playing;

const FrameSystem g_system(ePhase::Animation, &TimelineDirector::AdvanceAll, TimelineOrder);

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
    // The lowest of full weight and the two ramps wins. With start 2, duration 4, blendIn 1 and
    // blendOut 2, time 2.5 gives 0.5 and time 5 gives 0.5. A blend of 0 counts as 1, which also
    // avoids dividing by it.
    return std::min({1.0f, blendIn > 0 ? (time - start) / blendIn : 1, blendOut > 0 ? (End() - time) / blendOut : 1});
}

void TimelineTrack::Describe(Type<TimelineTrack>& type) {
    type.Field("name", &TimelineTrack::name).Field("clips", &TimelineTrack::clips);
}

void TimelineTrack::Evaluate(float previousTime, float time) {
    for (const Ref<TimelineClip>& clip : clips) {
        const bool isInside = clip->WeightAt(time) > 0;
        // A long frame can jump a short clip: from 0.9 to 1.2 over a clip from 1 to 1.1, the
        // weight at 1.2 is 0, yet the clip is started and ended in this one call.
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

void TimelineDirector::Awake() {
    // Counting starts at 1, since Join takes 0 to mean not yet woken.
    m_wokenAs = ++g_playing->wokenSoFar;
    // A Play before waking set the state but could not join, so that is made up for here.
    if (!IsIdle()) Join();
}

void TimelineDirector::OnEnable() {
    if (playOnEnable) Play();
}

void TimelineDirector::Play() {
    Stop();
    m_state = eState::Playing;
    Join();
    for (const Ref<TimelineTrack>& track : tracks) track->OnPlay();
    onPlayed.Raise();
}

void TimelineDirector::Stop() {
    m_time = 0;
    // The state changes before any handler runs, so a Stop called from one returns here instead of
    // ending the clips again.
    if (std::exchange(m_state, eState::Stopped) == eState::Stopped) return;
    for (const Ref<TimelineTrack>& track : tracks) track->EndClips();
    onStopped.Raise();
}

float TimelineDirector::Duration() const {
    float duration = 0;
    for (const Ref<TimelineTrack>& track : tracks) {
        // The latest end counts, wherever its clip stands in the track; without clips the duration
        // is 0 and the first advance reaches the end.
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
    // The last step is cut to the duration: at 1.9 of 2 with a frame of 0.3, the tracks see 2, not
    // 2.2.
    EvaluateTo(reachesEnd ? duration : m_time + Time::DeltaTime());
    // A handler may have stopped the director during the step, and one that holds its end comes by
    // here every frame; neither may wrap again.
    if (!reachesEnd || m_state != eState::Playing) return;
    switch (wrap) {
        case eTimelineWrap::Hold: m_state = eState::Holding; break;
        case eTimelineWrap::None: Stop(); break;
        case eTimelineWrap::Loop:
            // Clips that are still inside at the end are ended, so that they start anew in the
            // next round, which begins at 0 without the time left over.
            for (const Ref<TimelineTrack>& track : tracks) track->EndClips();
            m_time = 0;
    }
}

void TimelineDirector::AdvanceAll() {
    PlayingDirectors& playing = *g_playing;
    std::vector<PlayingDirectors::Listed>& listed = playing.listed;
    {
        // A director that plays as another advances is advanced in the same frame only if its place is still to come.
        playing.advancing = 0;
        const ScopeGuard done([&] { playing.advancing.reset(); });
        // A reference, so that Join can shift the place while a director is being advanced.
        for (std::size_t& at = *playing.advancing; at < listed.size(); ++at) {
            TimelineDirector* director = listed[at].director.Get();
            if (director && director->IsActiveAndEnabled() && !director->IsIdle())
                Guarded(director, [&] { director->Advance(); });
        }
    }
    // Entries leave only after the walk, which keeps the places steady during it. One stopped and
    // played again within the frame keeps its entry.
    std::erase_if(listed, [](const PlayingDirectors::Listed& entry) {
        TimelineDirector* director = entry.director.Get();
        if (director && !director->IsIdle()) return false;
        if (director) director->m_listed = false;
        return true;
    });
}

void TimelineDirector::Join() {
    if (m_wokenAs == 0 || std::exchange(m_listed, true)) return;
    PlayingDirectors& playing = *g_playing;
    std::vector<PlayingDirectors::Listed>& listed = playing.listed;
    const auto later = std::ranges::upper_bound(listed, m_wokenAs, {}, &PlayingDirectors::Listed::wokenAs);
    const auto place = static_cast<std::size_t>(later - listed.begin());
    listed.insert(later, {this, m_wokenAs});
    // An entry put in at or before the current place pushes the current director one up; without
    // this step it would be advanced twice.
    if (playing.advancing && place <= *playing.advancing) ++*playing.advancing;
}

void TimelineDirector::EvaluateTo(float time) {
    const float previousTime = std::exchange(m_time, time);
    for (const Ref<TimelineTrack>& track : tracks) {
        // Asked anew for each track, since a handler of an earlier one may have stopped the
        // director.
        if (m_state != eState::Stopped) Guarded(this, [&] { track->Evaluate(previousTime, time); });
    }
}

}  // namespace Engine
