/*
 * Runs a clock through a delay and then through passes of a set length, and hands the curve's
 * output to the subclass's Show. Play rewinds the clock and Resume enables the component, which
 * lets Update run. Update spends time on the delay first and gives the rest to Advance, which
 * handles the end of a pass and draws through Sample.
 */
#include "framework/frontend/tweeners/BaseTweener.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(BaseTweener);

void BaseTweener::Describe(Type<BaseTweener>& type) {
    type.Field("m_delay", &BaseTweener::m_delay)
        .Field("m_duration", &BaseTweener::m_duration)
        .Field("m_curve", &BaseTweener::m_curve)
        .Field("m_endBehaviour", &BaseTweener::m_endBehaviour)
        .Field("m_isRealtime", &BaseTweener::m_isRealtime)
        .Field("m_onFinish", &BaseTweener::m_onFinish)
        .Field("m_onLoop", &BaseTweener::m_onLoop)
        .Handler("Play", &BaseTweener::Play)
        .Handler("Resume", &BaseTweener::Resume)
        .Handler("Stop", &BaseTweener::Stop);
}

void BaseTweener::Play(bool forward) {
    m_delayT = 0;
    m_t = forward ? 0 : m_duration;
    Resume(forward);
}

// Keeps the position and the delay already passed, and changes only the direction.
void BaseTweener::Resume(bool forward) {
    m_forward = forward;
    SetEnabled(true);
}

void BaseTweener::Sample(float t, bool isNormalised) {
    Cache(false);
    // A pass of no length is over at once, in whichever direction it goes.
    if (!isNormalised) t = m_duration != 0 ? t / m_duration : m_forward ? 1 : 0;
    Show(m_curve.Evaluate(Wrapped(t)));
}

void BaseTweener::Cache(bool force) {
    if (force || !m_cached) CacheReferences();
    m_cached = true;
}

void BaseTweener::Update() {
    float seconds = m_isRealtime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (m_delayT < m_delay) {
        m_delayT += seconds;
        if (m_delayT < m_delay) return;
        // Only the time beyond the delay counts: with a delay of 0.5, 0.48 passed and a frame of
        // 0.05, 0.03 goes to the pass.
        seconds = m_delayT - m_delay;
    }
    Advance(seconds);
}

void BaseTweener::Advance(float seconds) {
    const float target = m_forward ? m_duration : 0;
    const float remaining = m_duration > 0 ? std::abs(target - m_t) : 0;
    if (seconds > remaining) {
        seconds -= remaining;
        m_t = target;
        switch (m_endBehaviour) {
            case eEndBehaviour::Stop:
                // Stops before raising the event, so that a listener can call Play again without
                // being switched off afterwards.
                Stop();
                Sample(m_t, false);
                m_onFinish.Raise();
                return;
            case eEndBehaviour::PingPong: m_forward = !m_forward; break;
            case eEndBehaviour::Loop:
                m_t = m_forward ? 0 : m_duration;
                m_onLoop.Raise();
                break;
        }
    }
    // With a duration of 1, m_t at 0.9 and a step of 0.3, 0.2 is left over: Loop lands on 0.2 and
    // PingPong on 0.8.
    m_t = Clamp(m_forward ? m_t + seconds : m_t - seconds, 0, m_duration);
    Sample(m_t, false);
}

float BaseTweener::Wrapped(float t) const {
    // Exactly 1 is not wrapped, so it still shows the end of the pass.
    if (t <= 1 || m_endBehaviour == eEndBehaviour::Stop) return t;
    return m_endBehaviour == eEndBehaviour::Loop ? Repeat(t, 1) : PingPong(t, 1);
}

}  // namespace KW::Frontend
