#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/OwnedPart.h"

namespace Engine {

class TimelineDirector;

/// A stretch of a track. A subclass adds what plays in it, and its Describe begins with `.Base<TimelineClip>()`.
class TimelineClip : public OwnedPart {
public:
    static void Describe(Type<TimelineClip>& type);

    float End() const { return start + duration; }
    /// 0 outside the clip, rising and falling in straight lines through its blends.
    float WeightAt(float time) const;

    float start = 0;
    float duration = 1;
    float blendIn = 0;
    float blendOut = 0;

protected:
    friend class TimelineTrack;

    /// The weight rose above 0, or the timeline stepped right over the clip.
    virtual void OnClipStart() {}
    /// The weight fell back to 0, or the timeline stopped.
    virtual void OnClipEnd() {}

private:
    bool m_isInside = false;
};

/// A row of clips. As it is, it only starts and ends them; a subclass can mix them by their weights.
class TimelineTrack : public OwnedPart {
public:
    static void Describe(Type<TimelineTrack>& type);

    std::string name;
    std::vector<Ref<TimelineClip>> clips;

protected:
    /// The timeline begins to play.
    virtual void OnPlay() {}
    /// Every frame while the timeline plays or holds its end.
    virtual void Mix(float /*previousTime*/, float /*time*/) {}

private:
    friend class TimelineDirector;

    void Evaluate(float previousTime, float time);
    void EndClips();
};

ENGINE_ENUM(eTimelineWrap, Hold, Loop, None);

/// Plays its tracks on game time.
class TimelineDirector final : public Component {
public:
    static void Describe(Type<TimelineDirector>& type);

    /// Plays from the start.
    void Play();
    void Stop();
    /// False once the end is reached, even while it is held.
    bool IsPlaying() const { return m_state == eState::Playing; }
    /// Stopped: advancing does nothing.
    bool IsIdle() const { return m_state == eState::Stopped; }
    float CurrentTime() const { return m_time; }
    float Duration() const;

    Ref<TimelineTrack> FindTrack(std::string_view name) const;

    void Advance();
    /// Advances every enabled director that plays or holds its end, in the order in which they woke. Every frame does
    /// this.
    static void AdvanceAll();

    std::vector<Ref<TimelineTrack>> tracks;
    eTimelineWrap wrap = eTimelineWrap::None;
    bool playOnEnable = false;
    Event<> onPlayed;
    Event<> onStopped;

private:
    enum class eState { Stopped, Playing, Holding };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void EvaluateTo(float time);
    /// Joins the directors that the frame advances, in the order of waking, once it has woken.
    void Join();

    eState m_state = eState::Stopped;
    float m_time = 0;
    std::uint64_t m_wokenAs = 0;  ///< Counts the wakings of all directors; 0 before this one's.
    bool m_listed = false;        ///< Among those that the frame advances.
};

}  // namespace Engine
